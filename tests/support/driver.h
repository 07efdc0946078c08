#pragma once
// Drives real windows from inside their own message loops: a script of steps
// runs from a thread timer, so it acts while a modal form or a message box
// holds the thread in its nested loop.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win/unique.h"

namespace driver {

// Ends a test that lost its way instead of letting it hang in a modal loop:
// once the time is up it closes every window of the thread (answering No or
// Cancel where it can), again and again until it goes out of scope.
class Watchdog {
public:
    explicit Watchdog(DWORD timeoutMs);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool Fired() const { return m_fired; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);

    DWORD m_deadline;
    UINT_PTR m_timer;
    bool m_fired = false;
};

// A step returns true when it is done; the script then moves to the next
// one. A script that does not finish in time stops, and its watchdog closes
// the thread's windows so the test ends (and fails on Finished()).
class Script {
public:
    using Step = std::function<bool()>;
    explicit Script(std::vector<Step> steps, DWORD timeoutMs = 10000);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    bool Finished() const { return m_next == m_steps.size(); }
    // The windows were still open when the time was up.
    bool TimedOut() const { return m_watchdog.Fired(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void Run();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    Watchdog m_watchdog;
    UINT_PTR m_timer;
    bool m_running = false;
};

// A step that waits for a message box of the thread, notes its caption and
// text where asked, and presses the button with that id.
Script::Step AnswerMessageBox(int id, std::wstring* caption = nullptr, std::wstring* text = nullptr);

// A visible top-level window of this thread with that class (and caption, when given).
HWND FindThreadWindow(const std::wstring& className, const std::wstring& caption = {});
HWND FindMessageBox();
// The message text of a message box.
std::wstring MessageBoxText(HWND box);
std::wstring WindowText(HWND window);
// Posts the button press the dialog manager would send.
void PressDialogButton(HWND dialog, int id);
// A child (at any depth) of that class and, when given, text.
HWND FindChild(HWND parent, const std::wstring& className, const std::wstring& text = {});

// Posts a key press to the focused window of the thread (or to target).
void PostKey(WPARAM key, HWND target = nullptr);

// Some of the system's colours set for the life of the object, as a colour
// scheme sets them, and the old ones put back after. With highContrast the
// toolkit also hears that a high-contrast scheme is on.
class ColourScheme {
public:
    ColourScheme(std::vector<std::pair<int, COLORREF>> colours, bool highContrast);
    ~ColourScheme();
    ColourScheme(const ColourScheme&) = delete;
    ColourScheme& operator=(const ColourScheme&) = delete;

private:
    std::vector<std::pair<int, COLORREF>> m_old;
    bool m_highContrast;
};

// Windows' "High Contrast Black" scheme: the colours the toolkit takes.
std::vector<std::pair<int, COLORREF>> HighContrastBlack();

// Handles messages until none is waiting.
void Pump();

// On an X server without a window manager Wine waits two seconds for every
// hidden window to be withdrawn; windows Wine places itself need no such wait.
// That is a setting for the running program's name, read when the program
// starts. Returns true when it was written just now, so it holds only from
// the next start on. Harmless on Windows.
bool AvoidWindowManagerWaits();

// Runs this program again with the command line given (by default the same)
// and the same standard handles; returns its exit code.
int RunAgain(std::wstring commandLine = {});

// The whole main of a window test program: GoogleTest on one user-interface
// thread with the toolkit started, as the setup program runs, after the wait
// above has been switched off.
//
// With --dpi=N the tests run at N DPI: the user's LogPixels value ("Control
// Panel\Desktop", which Windows and Wine read when a program starts) is set
// to N, the program runs again without the option, and the value is put back.
// The run fails when the program did not get that DPI.
int RunWindowTests(int argc, char** argv);

// A 32-bit top-down DIB that a window can print or copy its client area into,
// read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height);

    HDC Dc() const { return m_dc.Get(); }
    // The pixels as 0x00RRGGBB, rows from the top, once GDI has finished drawing.
    const DWORD* Bits() const;
    COLORREF Pixel(int x, int y) const;

private:
    int m_width;
    win::UniqueBitmap m_bitmap;
    win::UniqueMemoryDc m_dc;
    const DWORD* m_bits = nullptr;
};

}  // namespace driver
