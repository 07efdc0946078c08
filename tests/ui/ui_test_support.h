#pragma once
// What the windows' tests share: the three windows created as the program
// creates them, a loop that runs the main window while a script acts on it,
// saved links read back, and the common helpers under the suite's names.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "driver.h"
#include "ui/LicencjaDK.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "test_support.h"
#include "win/unique.h"

namespace ui_test {

using Step = driver::Script::Step;

// The program's three windows in its order of creation, reading the payload
// from the given module.
struct Windows {
    explicit Windows(HMODULE payload = MyTools::PayloadModule()) : Form2(Form3, FormLicencjaDK, payload), Form3(Form2) {}
    TForm2 Form2;
    TForm3 Form3;
    TFormLicencjaDK FormLicencjaDK;
};

// Ends a test that lost its way instead of letting it hang in a modal loop:
// once the time is up it closes every window of the thread, again and again
// until it goes out of scope.
class Watchdog {
public:
    explicit Watchdog(DWORD timeoutMs = 20000);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog();
    bool Fired() const { return m_fired; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    UINT_PTR m_timer;
    bool m_fired = false;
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
// A step that waits for a message box, notes its caption and text, and
// presses the button with that id.
Step AnswerMessageBox(int id, std::wstring* caption, std::wstring* text);

// Posts a click, as the user's press of a button or choice.
void Click(const toolkit::Window& control);
// Posts a key press to the form's focused control, or to the form itself when
// the focus is elsewhere (the window manager may not have activated it yet).
void PressKey(const toolkit::Form& form, WPARAM key);

// The licence dialog accepted: "Accepter " chosen, then "Næste " pressed.
std::vector<Step> AcceptLicence(TFormLicencjaDK& licence);

using test_support::LoadFixture;
using test_support::ReadValue;
using test_support::TempFolder;

// The shared hive, always with its own "Shell Folders" Desktop and Programs:
// every window test may end in links being saved, and they, like the locale
// value, must never land in the prefix's real desktop or hive.
class RedirectedUserHive : public test_support::RedirectedUserHive {
public:
    explicit RedirectedUserHive(Kind kind = Kind::Writable)
        : test_support::RedirectedUserHive(kind, ShellFolders::InTempFolder) {}
};

using test_support::Link;
using test_support::LoadLink;

using test_support::FilesBelow;

}  // namespace ui_test
