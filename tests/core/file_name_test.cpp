#include "core/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractFileBaseName, DropsFolderAndLastExtension) {
    const struct {
        const wchar_t* path;
        const wchar_t* base;
    } cases[] = {
        {L"C:\\Setup\\install.exe", L"install"},
        {L"C:\\x\\a.b.c", L"a.b"},
        {L"C:\\x\\README", L"README"},
        {L"C:\\x\\.cfg", L""},
        {L"setup.exe", L"setup"},
        {L"C:setup.exe", L"setup"},
        {L"C:\\dir.d\\noext", L"noext"},
        {L"C:\\dir\\", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ExtractFileBaseName(c.path), c.base) << testing::PrintToString(std::wstring(c.path));
}

TEST(ExtractFolderPart, KeepsTheLastSeparator) {
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {L"Tarvo.exe", L""},
        {L"sub\\x.dat", L"sub\\"},
        {L"a\\b\\c.txt", L"a\\b\\"},
        {L"C:x.txt", L"C:"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::ExtractFolderPart(c.path), c.folder) << testing::PrintToString(std::wstring(c.path));
}

TEST(NamePartProblem, NamesWhatWindowsWouldRefuseOrAlter) {
    const struct {
        const wchar_t* part;
        const wchar_t* problem;
    } cases[] = {
        {L"Tarvo.exe", L""},
        {L"..x.txt", L""},
        {L" lead", L""},
        {L"CONSOLE", L""},
        {L"COM", L""},
        {L"COM10", L""},
        {L"LPTX", L""},
        {L"nul_txt", L""},
        {L"CON", L"\"CON\" is a device name"},
        {L"nul.txt", L"\"nul.txt\" is a device name"},
        {L"Com1", L"\"Com1\" is a device name"},
        {L"LPT1.def", L"\"LPT1.def\" is a device name"},
        {L"aux.tar.gz", L"\"aux.tar.gz\" is a device name"},
        {L"PRN .log", L"\"PRN .log\" is a device name"},
        {L"conout$", L"\"conout$\" is a device name"},
        {L"trail.", L"\"trail.\" ends in a full stop, which Windows drops"},
        {L"...", L"\"...\" ends in a full stop, which Windows drops"},
        {L"space ", L"\"space \" ends in a space, which Windows drops"},
        {L"a<b", L"\"a<b\" has the character <, which Windows does not allow in names"},
        {L"a>b", L"\"a>b\" has the character >, which Windows does not allow in names"},
        {L"a:b", L"\"a:b\" has the character :, which Windows does not allow in names"},
        {L"say\"hi\"", L"\"say\"hi\"\" has the character \", which Windows does not allow in names"},
        {L"a|b", L"\"a|b\" has the character |, which Windows does not allow in names"},
        {L"what?", L"\"what?\" has the character ?, which Windows does not allow in names"},
        {L"*.txt", L"\"*.txt\" has the character *, which Windows does not allow in names"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::NamePartProblem(c.part), c.problem) << testing::PrintToString(std::wstring(c.part));
}

}  // namespace
