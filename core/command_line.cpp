#include "core/command_line.h"

#include "core/text.h"

namespace core {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// One switch as written: its name without the leading "/" or "-", and the
// value after the first "=", if any.
struct Switch {
    std::wstring written;
    std::wstring name;
    std::optional<std::wstring> value;
};

// The link choice of /SHORTCUTS, or a problem.
struct LinkChoice {
    bool desktop = false;
    bool startMenu = false;
    std::wstring problem;
};

LinkChoice ParseLinkChoice(std::wstring_view value) {
    const std::wstring bad = L"/SHORTCUTS has the bad value " + Quoted(value) +
                             L"; give desktop, startmenu or both separated by a comma, or none";
    LinkChoice choice;
    bool none = false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(L',', start);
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
    if (none && (choice.desktop || choice.startMenu)) return {.problem = bad};
    return choice;
}

// Keeps the first value of a switch that takes one; a second, different value
// is a problem. Values are compared exactly: the command line is one person's
// text, and two spellings of one folder are a mistake worth naming.
std::wstring Remember(std::optional<std::wstring>& slot, const std::wstring& canonical, const std::wstring& value) {
    if (slot && *slot != value) {
        return canonical + L" is given twice with different values: " + Quoted(*slot) + L" and " + Quoted(value);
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
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !IsSpace(commandLine[i])) ++i;

    while (true) {
        while (i < commandLine.size() && IsSpace(commandLine[i])) ++i;
        if (i >= commandLine.size()) break;
        std::wstring argument;
        bool quoted = false;
        for (; i < commandLine.size() && (quoted || !IsSpace(commandLine[i])); ++i) {
            if (commandLine[i] == L'"')
                quoted = !quoted;
            else
                argument += commandLine[i];
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

ParsedCommandLine ParseCommandLine(std::wstring_view commandLine) {
    ParsedCommandLine parsed;
    SetupOptions& options = parsed.options;
    std::wstring problem;
    const auto note = [&problem](std::wstring text) {
        if (problem.empty()) problem = std::move(text);
    };
    bool silent = false, verySilent = false;
    std::optional<std::wstring> links;
    // Switches that mean something only without a person.
    std::wstring unattendedOnly;

    for (const std::wstring& argument : SplitCommandLine(commandLine)) {
        if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) {
            note(L"Unknown argument " + Quoted(argument) + L"; switches start with / or -");
            continue;
        }
        Switch given{argument, argument.substr(1), std::nullopt};
        if (const std::size_t equals = given.name.find(L'='); equals != std::wstring::npos) {
            given.value = given.name.substr(equals + 1);
            given.name.resize(equals);
        }
        const auto is = [&given](const wchar_t* name) { return EqualsIgnoringCase(given.name, name); };
        const auto noValue = [&](const wchar_t* canonical) {
            if (given.value) note(std::wstring(canonical) + L" takes no value: " + Quoted(given.written));
        };
        const auto needsValue = [&](const wchar_t* canonical, const wchar_t* form) {
            if (given.value && !given.value->empty()) return true;
            note(std::wstring(canonical) + L" needs a value: " + form);
            return false;
        };

        if (is(L"?") || is(L"HELP")) {
            options.help = true;
        } else if (is(L"SILENT")) {
            noValue(L"/SILENT");
            silent = true;
        } else if (is(L"VERYSILENT")) {
            noValue(L"/VERYSILENT");
            verySilent = true;
        } else if (is(L"ACCEPTLICENCE")) {
            noValue(L"/ACCEPTLICENCE");
            options.acceptLicence = true;
            if (unattendedOnly.empty()) unattendedOnly = L"/ACCEPTLICENCE";
        } else if (is(L"ALLUSERS")) {
            noValue(L"/ALLUSERS");
            options.allUsers = true;
            if (unattendedOnly.empty()) unattendedOnly = L"/ALLUSERS";
        } else if (is(L"DIR")) {
            if (needsValue(L"/DIR", L"/DIR=\"folder\"")) note(Remember(options.folder, L"/DIR", *given.value));
            if (unattendedOnly.empty()) unattendedOnly = L"/DIR";
        } else if (is(L"LOG")) {
            if (needsValue(L"/LOG", L"/LOG=\"file\"")) note(Remember(options.log, L"/LOG", *given.value));
            if (unattendedOnly.empty()) unattendedOnly = L"/LOG";
        } else if (is(L"SHORTCUTS")) {
            if (needsValue(L"/SHORTCUTS", L"/SHORTCUTS=desktop,startmenu or /SHORTCUTS=none")) {
                const LinkChoice choice = ParseLinkChoice(*given.value);
                if (!choice.problem.empty()) {
                    note(choice.problem);
                } else {
                    // Compared by what they choose: "desktop,startmenu" and
                    // "startmenu,desktop" are one value.
                    const std::wstring chosen = choice.desktop && choice.startMenu ? L"desktop,startmenu"
                                                : choice.desktop                   ? L"desktop"
                                                : choice.startMenu                 ? L"startmenu"
                                                                                   : L"none";
                    if (links && *links != chosen) {
                        note(L"/SHORTCUTS is given twice with different values: " + Quoted(*links) + L" and " +
                             Quoted(chosen));
                    }
                    links = chosen;
                    options.desktopLink = choice.desktop;
                    options.startMenuLink = choice.startMenu;
                }
            }
            if (unattendedOnly.empty()) unattendedOnly = L"/SHORTCUTS";
        } else {
            note(L"Unknown switch " + given.written);
        }
    }

    if (silent && verySilent) note(L"/SILENT and /VERYSILENT exclude each other; give one of them");
    options.visibility = verySilent ? Visibility::VerySilent : silent ? Visibility::Silent : Visibility::Interactive;
    if (!options.Unattended() && !unattendedOnly.empty())
        note(unattendedOnly + L" needs /SILENT or /VERYSILENT; the wizard asks for it itself");
    // Asking for the list of switches is never a mistake.
    if (!options.help) parsed.problem = std::move(problem);
    return parsed;
}

std::wstring CommandLineHelpText() {
    return L"setup.exe [/SILENT | /VERYSILENT] /ACCEPTLICENCE [/DIR=\"folder\"]\r"
           L"          [/SHORTCUTS=desktop,startmenu | /SHORTCUTS=none] [/ALLUSERS] [/LOG=\"file\"]\r"
           L"\r"
           L"/SILENT\tno question; the window shows the progress and closes itself\r"
           L"/VERYSILENT\tno window at all\r"
           L"/ACCEPTLICENCE\tyou accept the licence agreement for the users (required with the two above)\r"
           L"/DIR=\"folder\"\tthe target folder (default c:\\Program Files\\Morvik\\ORBANT)\r"
           L"/SHORTCUTS=...\tdesktop, startmenu, both separated by a comma (the default), or none\r"
           L"/ALLUSERS\tfor every user of the PC; needs an elevated administrator\r"
           L"/LOG=\"file\"\ta log in UTF-8, appended to\r"
           L"/? or /HELP\tthis list\r"
           L"\r"
           L"Switches start with / or -, in any letter case. The exit code says what happened:\r"
           L"0 installed, 87 bad command line, 1602 cancelled; the others are listed in the README.";
}

}  // namespace core
