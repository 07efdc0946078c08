#pragma once
// The application: start-up of the platform pieces the windows need, the
// message loop, the default error report and message boxes.
#include <windows.h>

#include <functional>
#include <string>

namespace toolkit {

class Form;

// One per program, on the user-interface thread, created before any form.
class Application {
public:
    // Initialises COM apartment-threaded on this thread (shell links need it)
    // and the common controls; raises core::OsError when COM cannot start.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main form and handles messages until it closes (or WM_QUIT).
    void Run(Form& mainForm);

private:
    bool m_comStarted = false;
};

// The executable's base name: the caption of the default error report.
std::wstring ApplicationTitle();

// Waits for one message and handles it; false when it was WM_QUIT, which is
// posted again for the outer loop.
bool HandleOneMessage();
// Handles a message taken from the queue as the toolkit's loops do: Tab,
// Enter, Esc and the arrow keys work in a form as in a dialog.
void DispatchFormMessage(MSG& message);

// The default error report: call inside a catch block. Shows the current
// exception's text (core::Error's message; a generic text for anything else)
// in a message box captioned with the application title. Never raises.
void ReportCurrentException() noexcept;

// While one exists, the default error report goes to a function instead of
// a message box: an unattended run shows a window that nobody answers, and a
// box would hold the run until the deployment tool gives up on it. The
// function gets the text the box would show and must not raise.
class ErrorReportRedirect {
public:
    using Sink = std::function<void(const wchar_t* text)>;
    explicit ErrorReportRedirect(Sink sink);
    ~ErrorReportRedirect();
    ErrorReportRedirect(const ErrorReportRedirect&) = delete;
    ErrorReportRedirect& operator=(const ErrorReportRedirect&) = delete;

private:
    friend void ReportCurrentException() noexcept;
    Sink m_sink;
    const ErrorReportRedirect* m_previous;
};

// Runs fn; what escapes it goes to the default error report.
template <typename Fn>
void Guarded(Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        ReportCurrentException();
    }
}

// MessageBoxW owned by the given window or, for nullptr, the thread's active window.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
// Caption "Error", the error symbol and one OK button.
void ShowErrorBox(HWND owner, const std::wstring& text);

inline constexpr wchar_t kGenericErrorText[] = L"An unexpected error occurred.";

}  // namespace toolkit
