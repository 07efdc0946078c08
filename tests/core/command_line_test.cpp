/*
 * Follows a command line from raw text to options. SplitCommandLine cuts it into arguments and
 * drops the program's name, and ParseCommandLine turns such a line into a set of options plus a
 * problem text that is empty when the line is accepted. The tables cover accepted lines, refused
 * lines with their exact messages, and the removal's restart. The last two tests check the help
 * text, first its layout against the switch table and then its full wording.
 */
#include "core/command_line.h"
#include "core/file_name.h"
#include "core/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <string>

namespace {

using core::Visibility;

// Gives wide text in gtest's printable form, for use in failure messages.
std::string Narrow(const std::wstring& text) { return testing::PrintToString(text); }

// The program's name comes first, as Windows hands the command line over.
core::ParsedCommandLine Parse(const std::wstring& arguments) {
    // The first argument is dropped as the program's name, so without this prefix the first switch
    // of each case would vanish. The space after the closing quote keeps the name apart from what
    // follows.
    return core::ParseCommandLine(L"\"C:\\Users\\x\\Downloads\\setup.exe\" " + arguments);
}

// Quotes only switch grouping on and off, wherever they stand in an argument. A backslash before a
// quote is an ordinary character, so /DIR="C:\Program Files\Morvik\" ends in its backslash and
// /LOG remains an argument of its own. Under the usual Windows C runtime rule, \" would be a
// literal quote and the folder would swallow the text after it.
TEST(SplitCommandLine, QuotesGroupAndVanishBackslashesStay) {
    const struct {
        const wchar_t* line;
        // The expected arguments without the program's name. A run of spaces and tabs separates
        // only once and a trailing one adds nothing, but a quoted empty string still counts as an
        // argument.
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"setup.exe", {}},
        {L"\"C:\\a b\\setup.exe\"", {}},
        {L"\"C:\\a b\\setup.exe\"   /SILENT\t-dir=x ", {L"/SILENT", L"-dir=x"}},
        {L"setup.exe /DIR=\"C:\\Program Files\\Morvik\\\" /LOG=\"C:\\l.txt\"",
         {L"/DIR=C:\\Program Files\\Morvik\\", L"/LOG=C:\\l.txt"}},
        {L"setup.exe \"/DIR=C:\\a b\"", {L"/DIR=C:\\a b"}},
        {L"setup.exe /DIR=\"C:\\100% & \x00C6bler\"", {L"/DIR=C:\\100% & \x00C6bler"}},
        {L"setup.exe /DIR=\"C:\\open", {L"/DIR=C:\\open"}},  // an unclosed quote runs to the end
        {L"setup.exe \"\"", {L""}},
    };
    for (const auto& c : cases) EXPECT_EQ(core::SplitCommandLine(c.line), c.arguments) << Narrow(c.line);
}

TEST(ParseCommandLine, NoArgumentsIsTheWizardAsAlways) {
    const core::ParsedCommandLine parsed = core::ParseCommandLine(L"setup.exe");
    EXPECT_EQ(parsed.problem, L"");
    EXPECT_EQ(parsed.options.visibility, Visibility::Interactive);
    // Joined with ||, so a single flag set by default is enough to fail.
    EXPECT_FALSE(parsed.options.help || parsed.options.acceptLicence || parsed.options.allUsers);
    EXPECT_FALSE(parsed.options.folder || parsed.options.log);
    // The links are the options that start out true: leaving out /SHORTCUTS means both, and it
    // takes /SHORTCUTS=none to have neither.
    EXPECT_TRUE(parsed.options.desktopLink && parsed.options.startMenuLink);
}

TEST(ParseCommandLine, AllowDowngradeOnlyWhenGiven) {
    const struct {
        const wchar_t* arguments;
        bool allowDowngrade;
    } cases[] = {
        {L"/SILENT /ACCEPTLICENCE", false},
        {L"/SILENT /ACCEPTLICENCE /ALLOWDOWNGRADE", true},
        {L"-verysilent -acceptlicence -allowdowngrade", true},
    };
    for (const auto& c : cases) {
        const core::ParsedCommandLine parsed = Parse(c.arguments);
        // A refused line would make the flag below meaningless, so acceptance is checked as well.
        EXPECT_EQ(parsed.problem, L"") << Narrow(c.arguments);
        EXPECT_EQ(parsed.options.allowDowngrade, c.allowDowngrade) << Narrow(c.arguments);
    }
}

TEST(ParseCommandLine, GoodCommandLines) {
    const struct {
        const wchar_t* arguments;
        // The last two cases show that Interactive needs no switch and still allows /DIR and /LOG.
        Visibility visibility;
        // Help does not reset the other options: /VERYSILENT /ACCEPTLICENCE /? leaves visibility
        // and acceptance as given and sets help beside them.
        bool accept, allUsers, help;
        const wchar_t* folder;  // nullptr: not given
        // A list turns off whatever it does not name, so /SHORTCUTS=Desktop gives true and false.
        // Order, letter case and a space after the comma make no difference.
        bool desktop, startMenu;
        const wchar_t* log;
    } cases[] = {
        {L"/SILENT /ACCEPTLICENCE", Visibility::Silent, true, false, false, nullptr, true, true, nullptr},
        {L"-verysilent -AcceptLicence", Visibility::VerySilent, true, false, false, nullptr, true, true, nullptr},
        {L"/ACCEPTLICENCE /DIR=\"D:\\Tarvo x\" /VERYSILENT", Visibility::VerySilent, true, false, false,
         L"D:\\Tarvo x", true, true, nullptr},
        {L"/silent /acceptlicence /shortcuts=none", Visibility::Silent, true, false, false, nullptr, false, false,
         nullptr},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=Desktop", Visibility::Silent, true, false, false, nullptr, true, false,
         nullptr},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=\"startmenu, desktop\"", Visibility::Silent, true, false, false, nullptr,
         true, true, nullptr},
        {L"/SILENT /ACCEPTLICENCE /ALLUSERS /LOG=\"C:\\logs\\tarvo.log\"", Visibility::Silent, true, true, false,
         nullptr, true, true, L"C:\\logs\\tarvo.log"},
        // The same switch twice with the same value, or the same choice in
        // another order, is one wish.
        {L"/SILENT /SILENT /ACCEPTLICENCE /DIR=C:\\x /dir=C:\\x /SHORTCUTS=desktop,startmenu "
         L"/SHORTCUTS=startmenu,desktop",
         Visibility::Silent, true, false, false, L"C:\\x", true, true, nullptr},
        {L"/?", Visibility::Interactive, false, false, true, nullptr, true, true, nullptr},
        {L"-HELP", Visibility::Interactive, false, false, true, nullptr, true, true, nullptr},
        // Asking for the list wins over anything wrong beside it.
        {L"/? /NOSUCH", Visibility::Interactive, false, false, true, nullptr, true, true, nullptr},
        {L"/VERYSILENT /ACCEPTLICENCE /?", Visibility::VerySilent, true, false, true, nullptr, true, true, nullptr},
        // The wizard takes the folder for its field and logs its run, as
        // winget passes both in its interactive mode.
        {L"/DIR=C:\\x /LOG=C:\\l.log", Visibility::Interactive, false, false, false, L"C:\\x", true, true,
         L"C:\\l.log"},
    };
    for (const auto& c : cases) {
        const core::ParsedCommandLine parsed = Parse(c.arguments);
        const core::SetupOptions& o = parsed.options;
        SCOPED_TRACE(Narrow(c.arguments));
        EXPECT_EQ(parsed.problem, L"");
        EXPECT_EQ(o.visibility, c.visibility);
        EXPECT_EQ(o.acceptLicence, c.accept);
        EXPECT_EQ(o.allUsers, c.allUsers);
        EXPECT_EQ(o.help, c.help);
        // The option is an optional and the expected value a pointer that may be null. Mapping
        // both absences to one marker lets a single comparison cover given and not given. A
        // Windows path cannot hold < or >, so the marker cannot pass for a real folder.
        EXPECT_EQ(o.folder.value_or(L"<none>"), c.folder ? c.folder : L"<none>");
        EXPECT_EQ(o.desktopLink, c.desktop);
        EXPECT_EQ(o.startMenuLink, c.startMenu);
        EXPECT_EQ(o.log.value_or(L"<none>"), c.log ? c.log : L"<none>");
    }
}

// Each refusal names what is wrong; the first problem is the one reported.
TEST(ParseCommandLine, BadCommandLinesNameTheProblem) {
    // A switch without its value and one with an empty value get the same message, as /DIR and
    // /DIR= show. A lone / is an argument, not a switch. Repeated switches are refused only when
    // their values differ in meaning.
    const struct {
        const wchar_t* arguments;
        // The message names a switch as the program does but quotes what was typed, so -help=yes
        // is reported under /?. When several things could be refused, as in /SHORTCUTS=none
        // /DIR=C:\x, only one is named; /DIR alone would have been fine in the wizard.
        const wchar_t* problem;
    } cases[] = {
        {L"/SILENT /ACCEPTLICENCE /QUIET", L"Unknown switch /QUIET"},
        {L"/SILENT /ACCEPTLICENCE /DIRECTORY=C:\\x", L"Unknown switch /DIRECTORY=C:\\x"},
        {L"/SILENT /ACCEPTLICENCE C:\\x", L"Unknown argument \"C:\\x\"; switches start with / or -"},
        {L"/SILENT /ACCEPTLICENCE /", L"Unknown argument \"/\"; switches start with / or -"},
        {L"/SILENT /ACCEPTLICENCE /DIR=C:\\a /DIR=C:\\b",
         L"/DIR is given twice with different values: \"C:\\a\" and \"C:\\b\""},
        {L"/SILENT /ACCEPTLICENCE /LOG=a.log /LOG=b.log",
         L"/LOG is given twice with different values: \"a.log\" and \"b.log\""},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=none /SHORTCUTS=desktop",
         L"/SHORTCUTS is given twice with different values: \"none\" and \"desktop\""},
        {L"/SILENT /ACCEPTLICENCE /DIR", L"/DIR needs a value: /DIR=\"folder\""},
        {L"/SILENT /ACCEPTLICENCE /DIR=", L"/DIR needs a value: /DIR=\"folder\""},
        {L"/SILENT /ACCEPTLICENCE /LOG=\"\"", L"/LOG needs a value: /LOG=\"file\""},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS",
         L"/SHORTCUTS needs a value: /SHORTCUTS=desktop,startmenu or /SHORTCUTS=none"},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=desk",
         L"/SHORTCUTS has the bad value \"desk\"; give desktop, startmenu or both separated by a comma, or none"},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=desktop,",
         L"/SHORTCUTS has the bad value \"desktop,\"; give desktop, startmenu or both separated by a comma, or "
         L"none"},
        {L"/SILENT /ACCEPTLICENCE /SHORTCUTS=none,desktop",
         L"/SHORTCUTS has the bad value \"none,desktop\"; give desktop, startmenu or both separated by a comma, "
         L"or none"},
        {L"/SILENT=yes /ACCEPTLICENCE", L"/SILENT takes no value: \"/SILENT=yes\""},
        {L"/SILENT /ACCEPTLICENCE=1", L"/ACCEPTLICENCE takes no value: \"/ACCEPTLICENCE=1\""},
        {L"/SILENT /VERYSILENT /ACCEPTLICENCE", L"/SILENT and /VERYSILENT exclude each other; give one of them"},
        // Without /SILENT or /VERYSILENT a person answers the wizard's questions.
        {L"/SHORTCUTS=none /DIR=C:\\x", L"/SHORTCUTS needs /SILENT or /VERYSILENT; the wizard asks for it itself"},
        // A bad help switch is no request for help; with /SILENT it must not
        // end as one either.
        {L"/HELP=x", L"/? takes no value: \"/HELP=x\""},
        {L"/VERYSILENT /ACCEPTLICENCE -help=yes", L"/? takes no value: \"-help=yes\""},
        {L"/ALLUSERS /LOG=x", L"/ALLUSERS needs /SILENT or /VERYSILENT; the wizard asks for it itself"},
        {L"/ACCEPTLICENCE", L"/ACCEPTLICENCE needs /SILENT or /VERYSILENT; the wizard asks for it itself"},
        // The wizard asks before a downgrade instead.
        {L"/ALLOWDOWNGRADE", L"/ALLOWDOWNGRADE needs /SILENT or /VERYSILENT; the wizard asks for it itself"},
        {L"/SILENT /ACCEPTLICENCE /ALLOWDOWNGRADE=yes",
         L"/ALLOWDOWNGRADE takes no value: \"/ALLOWDOWNGRADE=yes\""},
        {L"/QUIET /DIR=C:\\x", L"Unknown switch /QUIET"},
        {L"/ELEVATED", L"/ELEVATED needs /UNINSTALL"},
    };
    // Only the problem is compared; these cases promise nothing about the options of a refused
    // line.
    for (const auto& c : cases) EXPECT_EQ(Parse(c.arguments).problem, c.problem) << Narrow(c.arguments);
}

// The removal's restart through the administrator prompt carries /ELEVATED
// beside the person's own switches, in the wizard as without a window.
TEST(ParseCommandLine, TheRemovalsRestartAsAnAdministrator) {
    // One line with a window and one without. The second also shows that a silent removal is
    // accepted without /ACCEPTLICENCE.
    for (const wchar_t* arguments : {L"/UNINSTALL /ELEVATED", L"/UNINSTALL /VERYSILENT /LOG=x.log /ELEVATED"}) {
        const core::ParsedCommandLine parsed = Parse(arguments);
        EXPECT_EQ(parsed.problem, L"") << Narrow(arguments);
        EXPECT_TRUE(parsed.options.elevated) << Narrow(arguments);
        EXPECT_TRUE(parsed.options.uninstall) << Narrow(arguments);
    }
    // /UNINSTALL must not imply the flag, or a removal started by the person would look like its
    // own restart.
    EXPECT_FALSE(Parse(L"/UNINSTALL").options.elevated);
}

}  // namespace

// The /? box: every switch of the table on a line of its own, its help on the
// next after exactly one tab, so the column lines up in any font, and no line
// long enough for the box to break it.
TEST(CommandLineHelpText, OneLinePerSwitchAndAnAlignedColumn) {
    const std::wstring text = core::CommandLineHelpText();
    std::vector<std::wstring> lines;
    // The bound is <= so that a text ending in a break yields a last, empty line. For "a\rb" the
    // starts are 0 and 2; after the second line start becomes 4, past the size of 3, and the loop
    // ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(L'\r', start);
        // Left at npos, end + 1 would wrap round to 0 and the loop would begin again without end.
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (const std::wstring& line : lines) {
        // The count includes the leading tab of a help line, which takes one character here
        // however wide the box draws it.
        EXPECT_LE(line.size(), 72u) << Narrow(line);
        // The search starts at index 1, so a tab in first place is allowed. On an empty line it
        // finds nothing.
        EXPECT_EQ(line.find(L'\t', 1), std::wstring::npos) << "a tab inside a line: " << Narrow(line);
    }
    for (const core::SwitchForm& form : core::Switches()) {
        // A null help marks a switch that people are not meant to see. Its name must then be
        // absent from the whole text, the help of other switches included.
        if (!form.help) {
            EXPECT_EQ(text.find(form.name), std::wstring::npos) << "a switch for the program itself in the help";
            continue;
        }
        SCOPED_TRACE(Narrow(form.name));
        // Matching by prefix is needed because a line may go on after the name, as in
        // /DIR="folder". Help lines begin with a tab and so cannot match.
        const auto at = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::wstring& line) { return line.starts_with(form.name); });
        // These two are ASSERTs because at[1] below would read past the end if the switch, or the
        // line after it, were missing. A failure ends the whole test, leaving later switches
        // unchecked.
        ASSERT_NE(at, lines.end());
        ASSERT_NE(at + 1, lines.end());
        // The help of /DIR stops just before the default folder, so its pattern appends the folder
        // and the closing bracket: "the target folder (default " becomes "the target folder
        // (default c:\Program Files\Morvik\ORBANT)". The other switches use a single placeholder
        // and leave the second value unused.
        EXPECT_EQ(at[1], core::Format(std::wstring(form.name) == L"/DIR" ? "\t{}{})" : "\t{}",
                                      {form.help, core::kDefaultTargetFolder}));
    }
}

// The box's whole text, character for character: the help lines are kept
// narrow and decoded when the box is built, and the test above reads them
// through the same table.
TEST(CommandLineHelpText, ExactText) {
    // A wrong letter in the table would pass the layout test, since both sides there come from the
    // table; here the wording is written out independently. Breaks are single \r characters, two
    // in a row make an empty line, and the text ends without one. Changing the default folder or
    // any help line means changing this literal too.
    EXPECT_EQ(core::CommandLineHelpText(),
              L"setup.exe [/SILENT | /VERYSILENT] [switch ...]\r"
              L"\r/? or /HELP\r\tthis list"
              L"\r/SILENT\r\tno question; the window shows the progress and closes itself"
              L"\r/VERYSILENT\r\tno window at all"
              L"\r/ACCEPTLICENCE\r\tyou accept the licence agreement for its users (needed with the above)"
              L"\r/DIR=\"folder\"\r\tthe target folder (default c:\\Program Files\\Morvik\\ORBANT)"
              L"\r/SHORTCUTS=desktop,startmenu\r\tdesktop, startmenu, both separated by a comma (the default), or none"
              L"\r/ALLUSERS\r\tfor every user of the PC; needs an elevated administrator"
              L"\r/ALLOWDOWNGRADE\r\tinstalls also over a newer version (otherwise: exit code 1638)"
              L"\r/LOG=\"file\"\r\ta log in UTF-8, appended to; its folder is made when missing"
              L"\r/UNINSTALL\r\tremoves the installation (as Apps & features starts it)"
              L"\r\rSwitches start with / or -, in any letter case.\r"
              L"The exit code says what happened: 0 installed, 87 bad\r"
              L"command line, 1602 cancelled; the README lists the others.");
}
