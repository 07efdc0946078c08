#pragma once
// The command line that deployment tools give the setup program. Switches
// start with "/" or "-", are compared without regard to letter case, may come
// in any order, and take their value after "=", quoted or not. Started
// without switches the program is the wizard it always was.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class Visibility {
    Interactive,  // the wizard
    Silent,       // no question, no message box; the progress shows and the window closes itself
    VerySilent,   // no window at all
};

struct SetupOptions {
    Visibility visibility = Visibility::Interactive;
    bool help = false;           // /? or /HELP
    bool acceptLicence = false;  // /ACCEPTLICENCE
    bool allUsers = false;       // /ALLUSERS
    bool allowDowngrade = false;  // /ALLOWDOWNGRADE: over a newer installed version too
    std::optional<std::wstring> folder;  // /DIR, as given
    bool desktopLink = true;             // /SHORTCUTS; both by default, as the wizard offers
    bool startMenuLink = true;
    std::optional<std::wstring> log;  // /LOG, as given
    bool uninstall = false;           // /UNINSTALL: remove the installation instead
    // The second part of a removal, run from a copy outside the product's
    // folder: the pipe that takes its result and the process of the first
    // part, as inherited handle values. Never written by a person.
    std::optional<std::wstring> removing;
    // /ELEVATED: a removal started again through the administrator prompt,
    // which must not ask again where the system gave no elevation (User
    // Account Control off). Never written by a person.
    bool elevated = false;

    bool Unattended() const { return visibility != Visibility::Interactive; }
};

struct ParsedCommandLine {
    SetupOptions options;
    // Why the command line cannot be used, naming the switch; empty when it can.
    std::wstring problem;
};

// One switch as the parser, the "needs an unattended run" rule and the /? box
// all read it.
struct SwitchForm {
    const wchar_t* name;       // as written in the help, with its "/"
    const wchar_t* alias;      // a second name, or null
    // The texts only ever shown are narrow (UTF-8), a byte a character.
    const char* valueForm;  // how its value is written ("\"folder\""), or null when it takes none
    bool unattendedOnly;    // means something only without a person
    const char* help;       // its line in the /? box; null for one the program passes itself
};

// Every switch the program knows, in the order the /? box lists them.
std::span<const SwitchForm> Switches();

// The arguments after the program's own name. A double quote opens and closes
// a quoted stretch and is dropped, so /DIR="C:\Program Files\x\" keeps its
// final backslash; a backslash never escapes anything (no folder name holds a
// quote).
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// Reads the whole command line as the process got it, program name first.
// With /? or /HELP only a bad help switch itself is a problem: asking for the
// list is never a mistake.
ParsedCommandLine ParseCommandLine(std::wstring_view commandLine);

// The text of the box that /? and /HELP show (and of the log of an
// unattended run that asks for it). Lines are separated by "\r"; every
// switch's help stands on a line of its own after one tab, so the column
// lines up in any font and no line is long enough to be broken.
std::wstring CommandLineHelpText();

}  // namespace core
