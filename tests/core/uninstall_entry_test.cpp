/*
 * Checks the values that describe an installed program: the uninstall command, the icon location,
 * the size in kilobytes and the install date. The command is compared as text and then split again
 * by the program's own command line reader, so that quoting and parsing are held to each other.
 */
#include "core/uninstall_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_line.h"

namespace {

std::string Narrow(const std::wstring& text) { return testing::PrintToString(text); }

// Windows starts the command without a command interpreter; read back as the
// program reads its own command line, it must name the uninstaller in the
// folder whatever the folder's name holds.
TEST(UninstallCommand, ReadsBackAsTheUninstallerAndItsSwitches) {
    // The drive root already ends in a backslash and must not get a second. The literal with
    // \x00C6 is split because the "b" after it would be read as another hexadecimal digit.
    const struct {
        const wchar_t* folder;
        const wchar_t* command;
    } cases[] = {
        {L"C:\\Program Files (x86)\\Morvik\\ORBANT",
         L"\"C:\\Program Files (x86)\\Morvik\\ORBANT\\uninstall.exe\" /UNINSTALL"},
        {L"C:\\", L"\"C:\\uninstall.exe\" /UNINSTALL"},
        {L"\\\\server\\share\\Tarvo", L"\"\\\\server\\share\\Tarvo\\uninstall.exe\" /UNINSTALL"},
        {L"D:\\100% & \x00C6" L"bler, 2", L"\"D:\\100% & \x00C6" L"bler, 2\\uninstall.exe\" /UNINSTALL"},
    };
    for (const auto& c : cases) {
        // Built apart from the function under test, to compare with the quoted part of the
        // command.
        const std::wstring path = std::wstring(c.folder) + (std::wstring(c.folder).ends_with(L"\\") ? L"" : L"\\") +
                                  L"uninstall.exe";
        EXPECT_EQ(core::UninstallCommand(c.folder, false), c.command) << Narrow(c.folder);
        EXPECT_EQ(core::UninstallCommand(c.folder, true), std::wstring(c.command) + L" /VERYSILENT")
            << Narrow(c.folder);
        // Windows takes the program up to the closing quote; the program
        // reads the switches after it.
        const std::wstring quiet = core::UninstallCommand(c.folder, true);
        EXPECT_TRUE(quiet.starts_with(L"\"" + path + L"\" ")) << Narrow(c.folder);
        // The program's own path is not among the results; just the switches come back.
        EXPECT_EQ(core::SplitCommandLine(quiet), (std::vector<std::wstring>{L"/UNINSTALL", L"/VERYSILENT"}))
            << Narrow(c.folder);
    }
}

TEST(DisplayIconOf, TheServiceApplicationsFirstIcon) {
    EXPECT_EQ(core::DisplayIconOf(L"C:\\Program Files\\Morvik\\ORBANT"),
              L"C:\\Program Files\\Morvik\\ORBANT\\Tarvo.exe,0");
    EXPECT_EQ(core::DisplayIconOf(L"E:\\"), L"E:\\Tarvo.exe,0");
}

TEST(KilobytesRoundedUp, APartCountsWholeAndThe32BitsSaturate) {
    // Exactly 0xFFFFFFFF KB still fits, and one byte more would round up to 2^32, so it stays at
    // the maximum. With UINT64_MAX, adding 1023 before dividing would wrap round to 1022 and give
    // 0.
    const struct {
        std::uint64_t bytes;
        std::uint32_t kilobytes;
    } cases[] = {
        {0, 0},
        {1, 1},
        {1023, 1},
        {1024, 1},
        {1025, 2},
        {2'936'012, 2868},  // 2867.199... KB
        {0xFFFFFFFFull * 1024, 0xFFFFFFFFu},
        {0xFFFFFFFFull * 1024 + 1, 0xFFFFFFFFu},
        {UINT64_MAX, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) EXPECT_EQ(core::KilobytesRoundedUp(c.bytes), c.kilobytes) << c.bytes;
}

// The year is padded to four digits, month and day to two: 999 becomes "0999" and January "01".
// Without the padding the fields would lose their fixed places.
TEST(InstallDateText, EightDigitsWithLeadingZeros) {
    EXPECT_EQ(core::InstallDateText(2026, 12, 17), L"20261217");
    EXPECT_EQ(core::InstallDateText(2027, 1, 5), L"20270105");
    EXPECT_EQ(core::InstallDateText(999, 10, 31), L"09991031");
}

}  // namespace
