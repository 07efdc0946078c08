/*
 * Turns the raw command line into options and at most one problem text, and builds the help list
 * from the same switch table. The text is first split into arguments; each is then looked up in
 * the table, its value is checked and the options are filled in. A problem does not stop the
 * parsing, but only one is reported. Rules that involve two switches wait until the last argument
 * is read, so the order of the switches does not matter.
 */
#include "core/command_line.h"

#include "core/file_name.h"
#include "core/format.h"
#include "core/text.h"

namespace core {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// One switch as written: its name without the leading "/" or "-", and the
// value after the first "=", if any.
struct Switch {
    std::wstring written;
    std::wstring name;
    // Holds nothing when no "=" was written; "/SILENT=" holds an empty text and is still refused
    // as a value.
    std::optional<std::wstring> value;
};

// The link choice of /SHORTCUTS, or a problem.
struct LinkChoice {
    bool desktop = false;
    bool startMenu = false;
    std::wstring problem;
};

// Reads the list item by item and ignores white space around each. An empty item, as in
// "desktop,", matches no word and makes the whole value bad, while a repeated word changes
// nothing.
LinkChoice ParseLinkChoice(std::wstring_view value) {
    const std::wstring bad =
        Format("/SHORTCUTS has the bad value \"{}\"; give desktop, startmenu or both separated by a comma, or none",
               {value});
    LinkChoice choice;
    bool none = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(L',', start);
        // For "desktop,startmenu" the first comma is at 7, so the item is the 7 characters from 0;
        // the next starts at 8 and, with no comma left, takes the rest.
        std::wstring_view item = value.substr(start, comma == std::wstring_view::npos ? value.npos : comma - start);
        while (!item.empty() && IsSpace(item.front())) item.remove_prefix(1);
        while (!item.empty() && IsSpace(item.back())) item.remove_suffix(1);
        if (EqualsIgnoringCase(item, L"desktop"))
            choice.desktop = true;
        else if (EqualsIgnoringCase(item, L"startmenu"))
            choice.startMenu = true;
        else if (EqualsIgnoringCase(item, L"none"))
            none = true;
        else
            return {.problem = bad};
        if (comma == std::wstring_view::npos) break;
        start = comma + 1;
    }
    // Checked after the loop, so "none,desktop" and "desktop,none" are both refused; "none" alone
    // leaves both flags false.
    if (none && (choice.desktop || choice.startMenu)) return {.problem = bad};
    return choice;
}

// Keeps the first value of a switch that takes one; a second, different value
// is a problem. Values are compared exactly: the command line is one person's
// text, and two spellings of one folder are a mistake worth naming.
std::wstring Remember(std::optional<std::wstring>& slot, const wchar_t* canonical, const std::wstring& value) {
    if (slot && *slot != value) {
        return Format("{} is given twice with different values: \"{}\" and \"{}\"", {canonical, *slot, value});
    }
    slot = value;
    return {};
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
    std::vector<std::wstring> arguments;
    std::size_t i = 0;
    // The program's name: quoted, or up to the first white space, as Windows
    // itself reads it.
    while (i < commandLine.size() && IsSpace(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == L'"') {
        const std::size_t close = commandLine.find(L'"', i + 1);
        // An opening quote that never closes takes the whole text, which leaves no arguments.
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !IsSpace(commandLine[i])) ++i;

    while (true) {
        while (i < commandLine.size() && IsSpace(commandLine[i])) ++i;
        if (i >= commandLine.size()) break;
        std::wstring argument;
        bool quoted = false;
        // Quotes may open in the middle of an argument: /DIR="C:\My Files" arrives as the one
        // argument /DIR=C:\My Files. An unclosed quote runs to the end of the text.
        for (; i < commandLine.size() && (quoted || !IsSpace(commandLine[i])); ++i) {
            if (commandLine[i] == L'"')
                quoted = !quoted;
            else
                argument += commandLine[i];
        }
        // Added even when empty: a bare "" is an argument, which ParseCommandLine then reports as
        // unknown.
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

namespace {

// Indexes both kSwitches and the given flags, so the order here must match the table's rows. A
// missing row would still compile and leave a null name at the end, which Names cannot read.
enum SwitchIndex {
    kHelp,
    kSilent,
    kVerySilent,
    kAcceptLicence,
    kDir,
    kShortcuts,
    kAllUsers,
    kAllowDowngrade,
    kLog,
    kUninstall,
    kRemoving,
    kElevated,
    kSwitchCount
};

constexpr SwitchForm kSwitches[kSwitchCount] = {
    {L"/?", L"/HELP", nullptr, false, "this list"},
    {L"/SILENT", nullptr, nullptr, false, "no question; the window shows the progress and closes itself"},
    {L"/VERYSILENT", nullptr, nullptr, false, "no window at all"},
    {L"/ACCEPTLICENCE", nullptr, nullptr, true,
     "you accept the licence agreement for its users (needed with the above)"},
    {L"/DIR", nullptr, "\"folder\"", false, "the target folder (default "},
    {L"/SHORTCUTS", nullptr, "desktop,startmenu", true,
     "desktop, startmenu, both separated by a comma (the default), or none"},
    {L"/ALLUSERS", nullptr, nullptr, true, "for every user of the PC; needs an elevated administrator"},
    {L"/ALLOWDOWNGRADE", nullptr, nullptr, true, "installs also over a newer version (otherwise: exit code 1638)"},
    {L"/LOG", nullptr, "\"file\"", false, "a log in UTF-8, appended to; its folder is made when missing"},
    {L"/UNINSTALL", nullptr, nullptr, false, "removes the installation (as Apps & features starts it)"},
    {L"/REMOVING", nullptr, "pipe,process", true, nullptr},
    {L"/ELEVATED", nullptr, nullptr, false, nullptr},
};

bool Names(const SwitchForm& form, std::wstring_view name) {
    // The table's names carry their "/"; the given name has lost its "/" or "-".
    return EqualsIgnoringCase(std::wstring_view(form.name).substr(1), name) ||
           (form.alias && EqualsIgnoringCase(std::wstring_view(form.alias).substr(1), name));
}

}  // namespace

std::span<const SwitchForm> Switches() { return kSwitches; }

ParsedCommandLine ParseCommandLine(std::wstring_view commandLine) {
    ParsedCommandLine parsed;
    SetupOptions& options = parsed.options;
    std::wstring problem;
    std::wstring helpProblem;
    // Keeps the first problem only. An empty text changes nothing, so the result of Remember can
    // be passed in unchecked.
    const auto note = [&problem](std::wstring text) {
        if (problem.empty()) problem = std::move(text);
    };
    bool given[kSwitchCount] = {};
    std::optional<std::wstring> links;
    // The first switch given that means something only without a person.
    const SwitchForm* unattendedOnly = nullptr;

    for (const std::wstring& argument : SplitCommandLine(commandLine)) {
        // A lone "/" or "-" has no name and is refused here as well.
        if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) {
            note(Format("Unknown argument \"{}\"; switches start with / or -", {argument}));
            continue;
        }
        Switch written{argument, argument.substr(1), std::nullopt};
        // Only the first "=" separates, so /DIR=C:\a=b has the value C:\a=b. The value is copied
        // before the name is cut, since the cut drops it.
        if (const std::size_t equals = written.name.find(L'='); equals != std::wstring::npos) {
            written.value = written.name.substr(equals + 1);
            written.name.resize(equals);
        }
        int index = 0;
        while (index < kSwitchCount && !Names(kSwitches[index], written.name)) ++index;
        if (index == kSwitchCount) {
            note(L"Unknown switch " + written.written);
            continue;
        }
        const SwitchForm& form = kSwitches[index];
        // Set before the value is checked, so a switch with a bad value still counts for the rules
        // after the loop.
        given[index] = true;
        if (form.unattendedOnly && !unattendedOnly) unattendedOnly = &form;
        if (!form.valueForm) {
            if (written.value) {
                std::wstring text = Format("{} takes no value: \"{}\"", {form.name, written.written});
                // Kept apart from problem, because a request for help drops the other problems.
                // The text is copied here since note then takes it by move.
                if (index == kHelp && helpProblem.empty()) helpProblem = text;
                note(std::move(text));
            }
            continue;
        }
        // /DIR, /DIR= and /DIR="" all end here.
        if (!written.value || written.value->empty()) {
            note(Format(index == kShortcuts ? "{} needs a value: {}={} or /SHORTCUTS=none" : "{} needs a value: {}={}",
                        {form.name, form.name, form.valueForm}));
            continue;
        }
        const std::wstring& value = *written.value;
        switch (index) {
            case kDir: note(Remember(options.folder, form.name, value)); break;
            case kLog: note(Remember(options.log, form.name, value)); break;
            case kRemoving: note(Remember(options.removing, form.name, value)); break;
            case kShortcuts: {
                const LinkChoice choice = ParseLinkChoice(value);
                if (!choice.problem.empty()) {
                    // The break leaves only the switch statement: links and both link options stay
                    // as they were, and the next argument is read.
                    note(choice.problem);
                    break;
                }
                // Compared by what they choose: "desktop,startmenu" and
                // "startmenu,desktop" are one value.
                const std::wstring chosen = choice.desktop && choice.startMenu ? L"desktop,startmenu"
                                            : choice.desktop                   ? L"desktop"
                                            : choice.startMenu                 ? L"startmenu"
                                                                               : L"none";
                // links holds the choice in one fixed spelling solely for this comparison; the
                // options take the two flags.
                note(Remember(links, form.name, chosen));
                options.desktopLink = choice.desktop;
                options.startMenuLink = choice.startMenu;
                break;
            }
            default: break;
        }
    }

    options.help = given[kHelp];
    options.acceptLicence = given[kAcceptLicence];
    options.allUsers = given[kAllUsers];
    options.allowDowngrade = given[kAllowDowngrade];
    options.uninstall = given[kUninstall];
    options.elevated = given[kElevated];
    if (given[kRemoving] && !given[kUninstall]) note(L"/REMOVING needs /UNINSTALL");
    if (given[kElevated] && !given[kUninstall]) note(L"/ELEVATED needs /UNINSTALL");
    if (given[kSilent] && given[kVerySilent])
        note(Format("/SILENT and /VERYSILENT exclude each other; give one of them"));
    // /VERYSILENT wins when both are given, so visibility has a definite value even beside a
    // problem.
    options.visibility = given[kVerySilent] ? Visibility::VerySilent
                         : given[kSilent]   ? Visibility::Silent
                                            : Visibility::Interactive;
    // Must follow the setting of visibility, which Unattended reads. /ALLUSERS alone is a problem;
    // with /SILENT, before or after it, it is not.
    if (!options.Unattended() && unattendedOnly)
        note(Format("{} needs /SILENT or /VERYSILENT; the wizard asks for it itself", {unattendedOnly->name}));
    // With /HELP /FOO the unknown switch is dropped and the problem is empty; with /HELP=x the
    // complaint about the value remains.
    parsed.problem = options.help ? std::move(helpProblem) : std::move(problem);
    return parsed;
}

std::wstring CommandLineHelpText() {
    std::wstring text = Format("setup.exe [/SILENT | /VERYSILENT] [switch ...]\r");
    for (const SwitchForm& form : kSwitches) {
        if (!form.help) continue;
        text += L'\r';
        text += form.name;
        if (form.valueForm) {
            text += L'=';
            AppendUtf8(text, form.valueForm);
        }
        if (form.alias) {
            text += L" or ";
            text += form.alias;
        }
        text += L"\r\t";
        AppendUtf8(text, form.help);
        // Compares addresses, so the loop must take form by reference. The table's text for /DIR
        // stops after "(default " and is completed here from the constant.
        if (&form == &kSwitches[kDir]) {
            text += kDefaultTargetFolder;
            text += L')';
        }
    }
    AppendUtf8(text,
               "\r\r"
               "Switches start with / or -, in any letter case.\r"
               "The exit code says what happened: 0 installed, 87 bad\r"
               "command line, 1602 cancelled; the README lists the others.");
    return text;
}

}  // namespace core
