/*
 * Checks how the text of a catalogue is taken apart and how its lines relate to files on disk. One
 * path works on lines already split: the last is the version and those before it name files. The
 * other finds the version's bytes in the raw text. The remaining tests cover names that the run
 * itself deletes or renames, which a line must not claim, and the name a line ends up under once
 * installed.
 */
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include "core/entry_name.h"

namespace {

TEST(Catalogue, TheLastLineIsTheVersionAndTheRestNameFiles) {
    const struct {
        std::vector<std::wstring> lines;
        std::vector<std::wstring> files;
    } cases[] = {
        {{L"a.txt", L"b.txt", L"1.0"}, {L"a.txt", L"b.txt"}},
        {{L"1.0"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // A span owns no strings, so they are read while c.lines is alive. It has no operator== of
        // its own, hence the copy into a vector below.
        const std::span<const std::wstring> files = core::FileLines(c.lines);
        EXPECT_EQ(std::vector<std::wstring>(files.begin(), files.end()), c.files);
        // An empty list has no last line to return, so VersionLine is called only when there is
        // one.
        if (!c.lines.empty()) {
            // Comparing addresses demands a reference to the caller's own element; an equal copy
            // would fail.
            EXPECT_EQ(&core::VersionLine(c.lines), &c.lines.back());
        }
    }
}

// A final line break closes the last line instead of opening an empty one, so "a.txt\r\n1.05\r\n"
// gives "1.05". Blanks around the version stay, and a byte above 0x7F passes through undecoded.
TEST(Catalogue, TheVersionLineBytesEndBeforeTheirLineBreak) {
    const struct {
        std::string_view catalogue;
        std::string_view version;
    } cases[] = {
        {"a.txt\r\n1.05\r\n", "1.05"},      {"a.txt\n1.05\n", "1.05"}, {"a.txt\r1.05\r", "1.05"},
        {"a.txt\r\n1.05", "1.05"},          {"1.05", "1.05"},          {"a.txt\r\nm\xE6rke 2\r\n", "m\xE6rke 2"},
        {"a.txt\r\n 1.0\t\r\n", " 1.0\t"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::VersionLineBytes(c.catalogue), c.version) << c.catalogue;
}

// The program looks the catalogue up by the entry the packer stores it under.
TEST(Catalogue, ItsEntryIsTheEntryOfItsFile) {
    EXPECT_EQ(core::ResourceNameOf(core::kCatalogueFile), core::kCatalogueEntry);
}

TEST(Catalogue, NamesTheRunDeletesOrRenamesOntoAreTaken) {
    const struct {
        const wchar_t* line;
        // Empty when the line may be listed. Otherwise the message spells the file as the program
        // does, so VIMSEL.DLL is reported as Vimsel.dll.
        const wchar_t* problem;
    } cases[] = {
        {L"Kesto.dll", L"the setup deletes Kesto.dll from the target folder after unpacking, as a file of an earlier "
                       L"version"},
        {L"VIMSEL.DLL", L"the setup deletes Vimsel.dll from the target folder after unpacking, as a file of an earlier "
                        L"version"},
        {L"kesto.cnt", L"the setup deletes Kesto.cnt from the target folder after unpacking, as a file of an earlier "
                       L"version"},
        {L"Kesto.HLP", L"the setup deletes Kesto.hlp from the target folder after unpacking, as a file of an earlier "
                       L"version"},
        {L"Tarvo.dll", L"the setup deletes tarvo.dll and renames tarvo.dk to it after unpacking; list the module as "
                       L"tarvo.dk"},
        {L"sekvo.dll", L"the setup deletes Sekvo.dll and renames Sekvo.dk to it after unpacking; list the module as "
                       L"Sekvo.DK"},
        // Only the target folder itself is the run's.
        {L"old\\Kesto.dll", L""},
        {L"tarvo.dk", L""},
        {L"Kesto.dl", L""},
        {L"Kesto.dllx", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::RunNameProblem(c.line), c.problem) << testing::PrintToString(std::wstring(c.line));
}

// What the removal looks for: a language module under the name the run
// renames it to, whatever the letter case of its line; only a line of the
// target folder itself is one.
TEST(Catalogue, InstalledNameOfALine) {
    // The result has a fixed spelling: TARVO.DK gives tarvo.dll, which swapping the line's
    // extension would not.
    const struct {
        const wchar_t* line;
        const wchar_t* installed;
    } cases[] = {
        {L"tarvo.dk", L"tarvo.dll"},   {L"TARVO.DK", L"tarvo.dll"},       {L"Sekvo.DK", L"Sekvo.dll"},
        {L"Tarvo.exe", L"Tarvo.exe"},  {L"sub\\tarvo.dk", L"sub\\tarvo.dk"}, {L"tarvo.dkx", L"tarvo.dkx"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::InstalledNameOf(c.line), c.installed) << testing::PrintToString(std::wstring(c.line));
}

}  // namespace
