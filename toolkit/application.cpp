#include "toolkit/application.h"

#include <objbase.h>
#include <commctrl.h>

#include <utility>

#include "core/file_name.h"
#include "core/format.h"
#include "toolkit/form.h"
#include "win/dll_search.h"
#include "win/os_error.h"
#include "win/paths.h"

namespace toolkit {

Application::Application() {
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(hr)) {
        m_startFailure = win::HrFailure(hr, core::Format("Cannot initialise COM"));
        return;
    }
    m_comStarted = true;
    // Looked up, not imported: the common controls are no KnownDLL, and an
    // import would be resolved beside the program before any of its code runs.
    using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = win::CommonControlsFunction<InitCommonControlsExFn>("InitCommonControlsEx");
    if (!init) {
        m_startFailure = win::LastFailure(core::Format("Cannot initialise the common controls"));
        return;
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS};
    init(&controls);
}

Application::~Application() {
    if (m_comStarted) ::CoUninitialize();
}

void Application::Run(Form& mainForm) {
    mainForm.Show();
    while (!mainForm.Closed() && HandleOneMessage()) {
    }
}

std::wstring ApplicationTitle() { return core::ExtractFileBaseName(win::ModulePath()); }

void DispatchFormMessage(MSG& message) {
    const HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (root && Form::FromHandle(root) && ::IsDialogMessageW(root, &message)) return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool HandleOneMessage() {
    MSG message;
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        // The loop that owns the program sees the quit as well.
        ::PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
        return false;
    }
    DispatchFormMessage(message);
    return true;
}

namespace {
// The innermost redirect; the windows and their reports live on one thread.
const ErrorReportRedirect* g_redirect = nullptr;
}  // namespace

ErrorReportRedirect::ErrorReportRedirect(Sink sink) : m_sink(std::move(sink)), m_previous(g_redirect) {
    g_redirect = this;
}

ErrorReportRedirect::~ErrorReportRedirect() { g_redirect = m_previous; }

// Memory that runs out for the text or the title ends the run with its own
// line and box (win::EndForFault), so neither is checked here.
void ReportFailure(const win::Failure& failure) noexcept {
    const std::wstring text = win::FailureText(failure);
    ShowReport(text.c_str());
}

void ShowReport(const wchar_t* text) noexcept {
    if (g_redirect) {
        g_redirect->m_sink(text);
        return;
    }
    const std::wstring title = ApplicationTitle();
    ::MessageBoxW(::GetActiveWindow(), text, title.c_str(), MB_OK | MB_ICONERROR);
}

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    return ::MessageBoxW(owner ? owner : ::GetActiveWindow(), text.c_str(), caption.c_str(), flags);
}

void ShowErrorBox(HWND owner, const std::wstring& text) { ShowMessageBox(owner, text, L"Error", MB_ICONERROR | MB_OK); }

}  // namespace toolkit
