/*
 * Runs the path and name functions of core over tables of Windows paths and compares the results
 * with the texts written beside them. The checks inside the loops are EXPECT_EQ, so a failing row
 * is reported and the rows after it still run. The functions that look for problems answer with an
 * empty text when they accept the input and with a finished sentence otherwise, so a change of
 * wording fails here as well. The tests share no state and can run in any order.
 */
#include "core/file_name.h"

#include <gtest/gtest.h>

namespace {

// The name starts after the last backslash or drive colon and ends before the last full stop that
// follows. "C:\dir.d\noext" therefore gives "noext": the stop in the folder does not count. In
// ".cfg" the only stop comes first, so nothing is left.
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
    // PrintToString puts quotes round the text and escapes it, so that the row with the empty path
    // can be recognised in a failure message.
    for (const auto& c : cases) EXPECT_EQ(core::ExtractFileBaseName(c.path), c.base) << testing::PrintToString(std::wstring(c.path));
}

// Folder part and file name put end to end give the path again: "a\b\" and "c.txt". For "C:x.txt"
// the part is "C:" without a backslash, since "C:\" would turn a path relative to the drive's
// current folder into one from its root.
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

// The device check takes the text before the first full stop, drops spaces at its end and ignores
// case: "aux.tar.gz" is judged as "aux", "PRN .log" as "PRN". COM and LPT count only with a single
// digit after them, so "COM", "COM10" and "LPTX" pass. Stops and spaces matter at the end of a
// name, not at its start.
TEST(NamePartProblem, NamesWhatWindowsWouldRefuseOrAlter) {
    const struct {
        const wchar_t* part;
        // Empty for an accepted name. Otherwise the sentence quotes the part as it was given, and
        // a quotation mark inside it is not escaped.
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
        // Windows reads the superscript digits as 1 to 3 in device names.
        {L"COM\u00B9", L"\"COM\u00B9\" is a device name"},
        {L"com\u00B2.txt", L"\"com\u00B2.txt\" is a device name"},
        {L"Com\u00B3", L"\"Com\u00B3\" is a device name"},
        {L"LPT\u00B9", L"\"LPT\u00B9\" is a device name"},
        {L"lpt\u00B2.a.b", L"\"lpt\u00B2.a.b\" is a device name"},
        {L"LPT\u00B3 .log", L"\"LPT\u00B3 .log\" is a device name"},
        {L"COM\u2074", L""},
        {L"LPT\u00B9\u00B9", L""},
        {L"AUX\u00B9", L""},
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

// When both sides bring a backslash, one is dropped: "C:\" and "\tarvo.exe" give "C:\tarvo.exe".
// An empty folder adds none, because "\Tarvo.exe" would mean the root of the current drive instead
// of a relative name.
TEST(JoinPath, PutsExactlyOneBackslashBetween) {
    const struct {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* path;
    } cases[] = {
        {L"C:\\Program Files\\Morvik\\ORBANT", L"tarvo.exe", L"C:\\Program Files\\Morvik\\ORBANT\\tarvo.exe"},
        {L"C:\\", L"tarvo.exe", L"C:\\tarvo.exe"},
        {L"C:\\", L"\\tarvo.exe", L"C:\\tarvo.exe"},
        {L"C:\\x", L"\\Kesto.dll", L"C:\\x\\Kesto.dll"},
        {L"\\\\server\\share\\", L"Tarvo.exe", L"\\\\server\\share\\Tarvo.exe"},
        {L"", L"Tarvo.exe", L"Tarvo.exe"},
    };
    // Two rows have the folder "C:\", so the message alone does not tell them apart; the path in
    // the failed comparison does not either, but the name given differs.
    for (const auto& c : cases) EXPECT_EQ(core::JoinPath(c.folder, c.name), c.path) << testing::PrintToString(std::wstring(c.folder));
}

// A missing backslash is added, since "c:" alone means the current folder of that drive and not
// its root. For a network path both server and share belong to the root. A relative path comes
// back unchanged, so a result that is not empty does not prove that there was a root.
TEST(RootOf, TheDriveOrTheShareWithItsBackslash) {
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\Program Files\\Morvik", L"C:\\"},
        {L"c:", L"c:\\"},
        {L"C:\\", L"C:\\"},
        {L"\\\\server\\share\\Morvik\\ORBANT", L"\\\\server\\share\\"},
        {L"\\\\server\\share", L"\\\\server\\share\\"},
        {L"\\\\server", L"\\\\server\\"},
        {L"Morvik\\ORBANT", L"Morvik\\ORBANT"},  // relative: no root of its own
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(core::RootOf(c.path), c.root) << testing::PrintToString(std::wstring(c.path));
}

// The prefix goes only where the rest can stand alone: a drive with a backslash or nothing after
// it, or UNC in either case, which becomes two backslashes. "\\?\C:x" keeps it, because "C:x"
// would be read relative to the drive's current folder.
TEST(NormalisedFolderText, DropsTheLongPathPrefix) {
    const struct {
        const wchar_t* text;
        const wchar_t* folder;
    } cases[] = {
        {L"\\\\?\\C:\\x\\CON", L"C:\\x\\CON"},
        {L"\\\\?\\d:\\Morvik", L"d:\\Morvik"},
        {L"\\\\?\\C:\\", L"C:\\"},
        {L"\\\\?\\C:", L"C:\\"},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\server\\share\\x"},
        {L"\\\\?\\unc\\server\\share", L"\\\\server\\share"},
        {L"C:\\Program Files\\Morvik\\ORBANT", L"C:\\Program Files\\Morvik\\ORBANT"},
        {L"\\\\server\\share", L"\\\\server\\share"},
        {L"\\\\?\\Volume{1}\\x", L"\\\\?\\Volume{1}\\x"},
        {L"\\\\?\\C:x", L"\\\\?\\C:x"},
        // A forward slash separates folders as a backslash does; the program's
        // own form, which names the locale value, has backslashes only.
        {L"C:/Program Files/Morvik", L"C:\\Program Files\\Morvik"},
        {L"C:\\Program Files/Morvik\\ORBANT", L"C:\\Program Files\\Morvik\\ORBANT"},
        {L"//server/share/x", L"\\\\server\\share\\x"},
        {L"\\\\?\\C:\\a/b", L"C:\\a\\b"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::NormalisedFolderText(c.text), c.folder) << testing::PrintToString(std::wstring(c.text));
}

// The drive or share is left out and the parts after it are judged from left to right by the rules
// of NamePartProblem. A climb needs no rule of its own, as ".." already ends in a full stop.
// Device paths are refused as a whole and quoted with their slashes as given, even before a drive
// as in "/\?/C:\x"; taking a prefix off is the work of NormalisedFolderText.
TEST(FolderTextProblem, NamesTheFirstFolderWindowsWouldRefuseOrAlter) {
    const struct {
        const wchar_t* folder;
        const wchar_t* problem;
    } cases[] = {
        {L"c:\\Program Files\\Morvik\\ORBANT", L""},
        {L"C:\\", L""},
        {L"C:\\x\\", L""},
        {L"\\\\server\\share\\Morvik", L""},
        {L"\\\\server\\share", L""},
        {L"C:\\q\\CON", L"\"CON\" is a device name"},
        {L"C:\\q\\COM1.txt\\x", L"\"COM1.txt\" is a device name"},
        {L"C:\\q\\trail.", L"\"trail.\" ends in a full stop, which Windows drops"},
        {L"C:\\q. \\x", L"\"q. \" ends in a space, which Windows drops"},
        {L"C:\\a:b", L"\"a:b\" has the character :, which Windows does not allow in names"},
        {L"\\\\server\\share\\nul", L"\"nul\" is a device name"},
        {L"\\\\?\\Volume{1}\\x", L"\"\\\\?\\Volume{1}\\x\" is a device path, not a folder"},
        {L"\\\\.\\C:\\x", L"\"\\\\.\\C:\\x\" is a device path, not a folder"},
        // A forward slash is a separator to Windows: the climb and the device
        // are found as in their backslash forms.
        {L"C:\\Program Files\\..\\Windows\\climb", L"\"..\" ends in a full stop, which Windows drops"},
        {L"C:\\Program Files/../Windows/climb", L"\"..\" ends in a full stop, which Windows drops"},
        {L"C:/q/./x", L"\".\" ends in a full stop, which Windows drops"},
        {L"C:\\x/NUL", L"\"NUL\" is a device name"},
        {L"C:\\x/COM\u00B9.txt", L"\"COM\u00B9.txt\" is a device name"},
        {L"C:/Program Files/Morvik", L""},
        {L"//server/share/Morvik", L""},
        {L"//./C:/x", L"\"//./C:/x\" is a device path, not a folder"},
        {L"/\\?/C:\\x", L"\"/\\?/C:\\x\" is a device path, not a folder"},
    };
    for (const auto& c : cases) EXPECT_EQ(core::FolderTextProblem(c.folder), c.problem) << testing::PrintToString(std::wstring(c.folder));
}

// Trailing backslashes go, however many there are, except the one of a drive root: "C:\Tarvo\\"
// becomes "C:\Tarvo" but "C:\" stays.
TEST(TargetFolderText, FullPathsAndTheirTrailingBackslashes) {
    const struct {
        const wchar_t* given;
        const wchar_t* held;
        // False where the meaning depends on the current drive or folder, which includes "C:Tarvo"
        // and "\Tarvo".
        bool full;
    } cases[] = {
        {L"C:\\Tarvo\\", L"C:\\Tarvo", true},
        {L"C:\\Tarvo\\\\", L"C:\\Tarvo", true},
        {L"C:\\", L"C:\\", true},
        {L"\\\\?\\C:\\Tarvo\\", L"C:\\Tarvo", true},
        {L"\\\\server\\share\\Tarvo\\", L"\\\\server\\share\\Tarvo", true},
        {L"Tarvo", L"Tarvo", false},
        {L"C:Tarvo", L"C:Tarvo", false},
        {L"\\Tarvo", L"\\Tarvo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.given)));
        EXPECT_EQ(core::TargetFolderText(c.given), c.held);
        // The question is put to the held text, not the given one, so "\\?\C:\Tarvo\" is judged as
        // "C:\Tarvo".
        EXPECT_EQ(core::IsFullPath(core::TargetFolderText(c.given)), c.full);
    }
}

// A bad name is reported with the whole path in front of the sentence from NamePartProblem.
// "C:\logs\NUL" has to be refused because Windows would take the writes and keep nothing.
TEST(LogPathProblem, RefusesWhatCannotBeALogFile) {
    const struct {
        const wchar_t* path;
        const wchar_t* problem;  // empty: accepted
    } cases[] = {
        {L"C:\\ProgramData\\Morvik\\tarvo-setup.log", L""},
        {L"\\\\server\\logs\\pc1.log", L""},
        {L"tarvo.log", L"\"tarvo.log\" is not a full path"},
        {L"\\\\.\\COM1", L"\"\\\\.\\COM1\" is a device path, not a file"},
        {L"C:\\logs\\NUL", L"\"C:\\logs\\NUL\": \"NUL\" is a device name"},
        {L"C:\\logs\\con.log", L"\"C:\\logs\\con.log\": \"con.log\" is a device name"},
        {L"C:\\logs\\", L"\"C:\\logs\\\" names a folder, not a file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::LogPathProblem(c.path), c.problem) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
