// The one list of names an installation writes, which the checks before a
// run, the /LOG check and the removal all read: a name missing here is a file
// a removal leaves behind, or a log that lands on a file the run replaces.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/installation.h"
#include "test_support.h"

namespace {

using MyTools::EntryScope;
using MyTools::FolderRelation;
using MyTools::LinkOwner;
using MyTools::NameRole;
using test_support::TempFolder;
using test_support::WriteBytes;
namespace fs = std::filesystem;

std::string Narrow(const std::wstring& text) { return testing::PrintToString(text); }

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

// The rule of whose an installation is, and where a removal of each scope
// looks for its links: an elevated run's links are the person's own, so a
// removal of the machine's installation must look there as well as in the
// common places.
TEST(InstallationOfRun, EntryAndLinksByRun) {
    const struct {
        bool allUsers, elevated;
        EntryScope scope;
        LinkOwner links;
        bool activeSetup;
    } cases[] = {
        {false, false, EntryScope::User, LinkOwner::Person, false},
        {false, true, EntryScope::Machine, LinkOwner::Person, false},
        {true, true, EntryScope::Machine, LinkOwner::Everyone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "allUsers " << c.allUsers << ", elevated " << c.elevated);
        const MyTools::Installation run = MyTools::InstallationOfRun(L"C:\\T", L"1.05.001", c.allUsers, c.elevated);
        EXPECT_EQ(run.folder, L"C:\\T");
        EXPECT_EQ(run.version, L"1.05.001");
        EXPECT_EQ(run.scope, c.scope);
        EXPECT_EQ(run.links, c.links);
        EXPECT_EQ(run.ForEveryUser(), c.activeSetup);
        const std::vector<MyTools::LinkLocation> places = run.LinkPlaces();
        ASSERT_EQ(places.size(), 2u);
        EXPECT_TRUE(places[0].onDesktop && !places[1].onDesktop);
        EXPECT_EQ(places[0].common, c.links == LinkOwner::Everyone);
        EXPECT_EQ(places[1].common, c.links == LinkOwner::Everyone);
    }
}

TEST(LinkPlacesOf, EveryPlaceARunOfTheScopeMayHaveUsed) {
    const auto flatten = [](const std::vector<MyTools::LinkLocation>& places) {
        std::vector<std::pair<bool, bool>> flat;
        for (const MyTools::LinkLocation& place : places) flat.emplace_back(place.common, place.onDesktop);
        return flat;
    };
    EXPECT_EQ(flatten(MyTools::LinkPlacesOf(EntryScope::User)),
              (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
    EXPECT_EQ(flatten(MyTools::LinkPlacesOf(EntryScope::Machine)),
              (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {false, true}, {false, false}}));
}

// The target against the earlier installation's folder, by identity: every
// spelling of the earlier folder is that folder, so an upgrade never removes
// the files it has just written. A link (junction) to the folder is the same
// folder on Windows too, by the same identity; this Wine's
// CreateSymbolicLinkW makes no link, so the acceptance suite has none either.
TEST(RelationOf, ByTheFoldersIdentity) {
    TempFolder place;
    const fs::path earlier = place.Path() / L"Morvik Tarvo Installation";
    fs::create_directories(earlier / L"sub");
    fs::create_directories(place.Path() / L"\u00c6bler");
    fs::create_directories(place.Path() / L"Other");
    const std::wstring e = earlier.wstring();
    wchar_t shortName[MAX_PATH] = {};
    const DWORD shortLength = ::GetShortPathNameW(e.c_str(), shortName, MAX_PATH);
    const struct {
        const char* name;
        std::wstring target;
        std::wstring earlier;
        FolderRelation relation;
    } cases[] = {
        {"the same text", e, e, FolderRelation::Same},
        {"a trailing backslash", e + L"\\", e, FolderRelation::Same},
        {"\\\\?\\", L"\\\\?\\" + e, e, FolderRelation::Same},
        {"another letter case", place.Text() + L"\\MORVIK TARVO INSTALLATION", e, FolderRelation::Same},
        {"\u00e6 for \u00c6", place.Text() + L"\\\u00e6bler", place.Text() + L"\\\u00c6bler", FolderRelation::Same},
        {"the short name", shortLength ? std::wstring(shortName, shortLength) : e, e, FolderRelation::Same},
        {"a sibling", place.Text() + L"\\Other", e, FolderRelation::Apart},
        {"a sibling not made yet", place.Text() + L"\\New", e, FolderRelation::Apart},
        {"the earlier folder gone", place.Text() + L"\\Other", place.Text() + L"\\Gone", FolderRelation::EarlierGone},
        {"inside the earlier folder", e + L"\\sub", e, FolderRelation::Nested},
        {"deep inside it, not made yet", e + L"\\new\\deeper", e, FolderRelation::Nested},
        {"around the earlier folder", place.Text(), e, FolderRelation::Nested},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + Narrow(c.target));
        const win::Result<FolderRelation> relation = MyTools::RelationOf(c.target, c.earlier);
        ASSERT_TRUE(relation) << Narrow(relation.Why().text);
        EXPECT_EQ(*relation, c.relation);
    }
    // This Wine makes a short name for a long one, as Windows does where
    // short names are on.
    EXPECT_GT(shortLength, 0u);
    EXPECT_NE(std::wstring(shortName, shortLength), e);
}

}  // namespace
