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

}  // namespace
