#pragma once
// What the windows' tests share: the three windows created as the program
// creates them, a loop that runs the main window while a script acts on it,
// and the hive they all need.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "driver.h"
#include "engine/uninstall_entry.h"
#include "ui/LicencjaDK.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "test_support.h"
#include "win/unique.h"

namespace ui_test {

using Step = driver::Script::Step;

// The program's three windows in its order of creation, reading the payload
// from the given module.
// The wizard runs elevated in the test prefix, so an installation leaves the
// machine's entry behind; the next window would take it for an earlier
// installation and ask before a move. Each window starts, and ends, as on a
// PC without one.
struct NoMachineEntry {
    NoMachineEntry() { MyTools::RemoveUninstallEntry(MyTools::EntryScope::Machine); }
    ~NoMachineEntry() { MyTools::RemoveUninstallEntry(MyTools::EntryScope::Machine); }
    NoMachineEntry(const NoMachineEntry&) = delete;
    NoMachineEntry& operator=(const NoMachineEntry&) = delete;
};

struct Windows {
    explicit Windows(HMODULE payload = MyTools::PayloadModule()) : Form2(Form3, FormLicencjaDK, payload), Form3(Form2) {}
    NoMachineEntry noEntry;
    TForm2 Form2;
    TForm3 Form3;
    TFormLicencjaDK FormLicencjaDK;
};

// Shows the main window as the program does and handles messages until it
// closes, while the steps act from a timer. Fails the test when the steps do
// not all run or the window does not close in time.
void RunMainWindow(TForm2& form, std::vector<Step> steps);

// A step that acts once.
Step Do(std::function<void()> action);
// A step that waits until the visible top-level window of the toolkit with
// that caption exists and then acts on it.
Step OnWindow(const std::wstring& caption, std::function<void(HWND)> action);

// Posts a click, as the user's press of a button or choice.
void Click(const toolkit::Window& control);
// Posts a key press to the form's focused control, or to the form itself when
// the focus is elsewhere (the window manager may not have activated it yet).
void PressKey(const toolkit::Form& form, WPARAM key);

// The licence dialog accepted: "Accepter " chosen, then "Næste " pressed.
std::vector<Step> AcceptLicence(TFormLicencjaDK& licence);

// The shared hive, always with its own "Shell Folders" Desktop and Programs:
// every window test may end in links being saved, and they, like the locale
// value, must never land in the prefix's real desktop or hive.
class UserHive : public test_support::RedirectedUserHive {
public:
    explicit UserHive(Kind kind = Kind::Writable) : RedirectedUserHive(kind, ShellFolders::InTempFolder) {}
};

}  // namespace ui_test
