#pragma once
// The application: start-up of the platform pieces the windows need, the
// message loop, the default error report and message boxes.
#include <windows.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "win/callback.h"
#include "win/failure.h"

namespace toolkit {

class Form;

// One per program, on the user-interface thread, created before any form.
class Application {
public:
    // Initialises COM apartment-threaded on this thread (shell links need it)
    // and the common controls; StartFailure() says why when either could not
    // start.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Why COM or the common controls could not start: the program then has no
    // windows to show, and its entry reports this and ends.
    const std::optional<win::Failure>& StartFailure() const noexcept { return m_startFailure; }

    // Shows the main form and handles messages until it closes (or WM_QUIT).
    void Run(Form& mainForm);

private:
    bool m_comStarted = false;
    std::optional<win::Failure> m_startFailure;
};

// The executable's base name: the caption of the default error report.
std::wstring ApplicationTitle();

// Waits for one message and handles it; false when it was WM_QUIT, which is
// posted again for the outer loop.
bool HandleOneMessage();
// Handles a message taken from the queue as the toolkit's loops do: Tab,
// Enter, Esc and the arrow keys work in a form as in a dialog.
void DispatchFormMessage(MSG& message);

// What an event handler returns: nothing when it did its work, else why it
// could not. The toolkit shows a Failure where the handler's call returns
// into the window procedure, and the program goes on.
using Outcome = std::optional<win::Failure>;

// An event handler (OnClick, OnShow, ...): a function that returns an
// Outcome, or one that cannot fail and returns nothing.
using Handler = win::Callback<Outcome()>;

// The default error report of a handler's Failure: win::FailureText in a
// message box captioned with the application title, or the redirect's
// function while one exists.
void ReportFailure(const win::Failure& failure) noexcept;

// While one exists, the default error report goes to a function instead of
// a message box: an unattended run shows a window that nobody answers, and a
// box would hold the run until the deployment tool gives up on it. The
// function gets the text the box would show.
class ErrorReportRedirect {
public:
    using Sink = win::Callback<void(const wchar_t* text)>;
    explicit ErrorReportRedirect(Sink sink);
    ~ErrorReportRedirect();
    ErrorReportRedirect(const ErrorReportRedirect&) = delete;
    ErrorReportRedirect& operator=(const ErrorReportRedirect&) = delete;

private:
    friend void ShowReport(const wchar_t* text) noexcept;
    Sink m_sink;
    const ErrorReportRedirect* m_previous;
};

// The box of the default error report with this text, or the redirect.
void ShowReport(const wchar_t* text) noexcept;

// Runs fn; the Failure it returns goes to the default error report.
template <typename Fn>
void Guarded(Fn&& fn) noexcept {
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
        fn();
    } else {
        if (const Outcome failed = fn()) ReportFailure(*failed);
    }
}

// MessageBoxW owned by the given window or, for nullptr, the thread's active window.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
// Caption "Error", the error symbol and one OK button.
void ShowErrorBox(HWND owner, const std::wstring& text);

}  // namespace toolkit
