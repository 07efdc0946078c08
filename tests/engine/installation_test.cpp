// The one list of names an installation writes, which the checks before a
// run, the /LOG check and the removal all read: a name missing here is a file
// a removal leaves behind, or a log that lands on a file the run replaces.
#include <gtest/gtest.h>

#include "engine/installation.h"

namespace {

using MyTools::NameRole;

TEST(Installation, NamesEveryFileItWritesOrRemoves) {
    const MyTools::Installation installation{.folder = L"C:\\Tarvo"};
    // As a catalogue lists them: written names, one module in another case,
    // the catalogue itself among the lines.
    const std::vector<MyTools::InstalledName> names =
        installation.Names({L"Tarvo.exe", L"tarvo.dk", L"SEKVO.DK", L"file.lst", L"PA.def"});
    const std::vector<std::pair<std::wstring, NameRole>> expected = {
        {L"C:\\Tarvo\\Tarvo.exe", NameRole::Installed},   {L"C:\\Tarvo\\tarvo.dll", NameRole::Installed},
        {L"C:\\Tarvo\\tarvo.dk", NameRole::Unrenamed},    {L"C:\\Tarvo\\Sekvo.dll", NameRole::Installed},
        {L"C:\\Tarvo\\SEKVO.DK", NameRole::Unrenamed},    {L"C:\\Tarvo\\PA.def", NameRole::Installed},
        {L"C:\\Tarvo\\file.lst", NameRole::Catalogue},    {L"C:\\Tarvo\\Kesto.dll", NameRole::Obsolete},
        {L"C:\\Tarvo\\Vimsel.dll", NameRole::Obsolete},   {L"C:\\Tarvo\\Kesto.cnt", NameRole::Obsolete},
        {L"C:\\Tarvo\\Kesto.hlp", NameRole::Obsolete},    {L"C:\\Tarvo\\uninstall.exe", NameRole::Uninstaller},
    };
    std::vector<std::pair<std::wstring, NameRole>> got;
    for (const MyTools::InstalledName& name : names) got.emplace_back(name.path, name.role);
    EXPECT_EQ(got, expected);
}

TEST(Installation, ADriveRootTakesOneBackslash) {
    const MyTools::Installation installation{.folder = L"D:\\"};
    EXPECT_EQ(installation.Uninstaller(), L"D:\\uninstall.exe");
    EXPECT_EQ(installation.Application(), L"D:\\Tarvo.exe");
    EXPECT_EQ(MyTools::PathsOf(installation.Names({}), {NameRole::Catalogue}), std::vector<std::wstring>{L"D:\\file.lst"});
}

}  // namespace
