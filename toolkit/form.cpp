#include "toolkit/form.h"

#include <algorithm>
#include <utility>

#include "core/format.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "win/last_words.h"
#include "win/os_error.h"

namespace toolkit {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Posted to the form after the focus moved: puts the default frame where the
// form's rules put it once the dialog manager is done with the key.
constexpr UINT kReframe = WM_APP + 1;

// A timer's message comes only when no window of the thread is waiting to be
// painted, so AfterFirstPaint waits for the controls' painting as well.
constexpr UINT_PTR kAfterFirstPaintTimer = 1;

DWORD ExStyleOf(BorderKind border) {
    return WS_EX_CONTROLPARENT | (border == BorderKind::ToolWindow ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW);
}

// The window rectangle that gives the exact client size, centred on the screen.
RECT PlaceOnScreen(const FormSettings& settings) {
    RECT rect{0, 0, Scale(settings.clientWidth), Scale(settings.clientHeight)};
    ::AdjustWindowRectEx(&rect, kStyle, FALSE, ExStyleOf(settings.border));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void DropQueuedKeys() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE | PM_NOYIELD)) {
    }
}

bool CanFocus(HWND window) { return window && ::IsWindowVisible(window) && ::IsWindowEnabled(window); }

struct DisabledWindows {
    HWND keep;
    std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<DisabledWindows*>(param);
    if (window != state->keep && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
        ::EnableWindow(window, FALSE);
        state->windows.push_back(window);
    }
    return TRUE;
}

}  // namespace

Form::Form(const FormSettings& settings) : m_color(settings.color), m_brush(settings.color) {
    NoteStartFailure(
        CreateOwn(kFormClass, kStyle, ExStyleOf(settings.border), nullptr, PlaceOnScreen(settings), 0, settings.caption));
}

void Form::NoteStartFailure(Outcome failure) {
    if (failure && !m_startFailure) m_startFailure = std::move(failure);
}

Form::~Form() { DestroyNow(); }

Outcome Form::SetIcon(HINSTANCE module, const wchar_t* name) {
    win::UniqueIcon big(static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                   ::GetSystemMetrics(SM_CYICON), 0)));
    win::UniqueIcon small(static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), 0)));
    if (!big || !small) return win::LastFailure(core::Format("Cannot load the window icon"));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    // The window keeps using the icons; they go only after it has the new ones.
    m_bigIcon = std::move(big);
    m_smallIcon = std::move(small);
    return std::nullopt;
}

void Form::SetDefaultButton(Button* button) {
    m_default = button;
    ShowDefaultFrame();
}

void Form::ButtonFocused(Button* button) {
    m_focusedButton = button;
    ShowDefaultFrame();
    // Tab and Shift+Tab move the focus inside IsDialogMessage, which then
    // takes the default style from every push button it finds (and gives it
    // to the next control only when that is a push button): the frame is put
    // back after it.
    ::PostMessageW(Handle(), kReframe, 0, 0);
}

void Form::ShowDefaultFrame() {
    Button* framed = m_focusedButton ? m_focusedButton : m_default;
    for (Control* control : m_controls)
        if (Button* button = control->AsButton()) button->SetDefaultLook(button == framed);
}

Color Form::ChildColor() const { return HighContrast() ? clBtnFace : m_color; }

HBRUSH Form::ChildBrush() { return HighContrast() ? ::GetSysColorBrush(COLOR_BTNFACE) : m_brush.get(); }

void Form::SetCancelButton(Button* button) { m_cancel = button; }

void Form::Show() {
    m_closed = false;
    if (OnShow) Guarded(OnShow);
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::SetActiveWindow(Handle());
    FocusFirst();
}

void Form::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

void Form::Close() {
    if (m_modal) {
        m_modalResult = mrCancel;
        return;
    }
    Hide();
    m_closed = true;
}

int Form::ShowModal() {
    // Only the program's own code can get here: no person reaches a visible
    // form's ShowModal through a disabled owner.
    if (m_modal || Visible()) win::EndForFault(win::FatalReason::InternalFault);
    const HWND owner = ::GetActiveWindow();
    // The form stays above its owner while it is modal.
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    DisabledWindows disabled{Handle(), {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &DisableOne, reinterpret_cast<LPARAM>(&disabled));

    m_modal = true;
    m_modalResult = mrNone;
    Show();
    // Keys typed before the form was there (a second Enter on the window
    // before, while it was busy) wait in the queue for whatever has the focus
    // next: they must not answer a question nobody has seen yet.
    DropQueuedKeys();
    bool quit = false;
    while (m_modalResult == mrNone && !quit) quit = !HandleOneMessage();
    if (quit) m_modalResult = mrCancel;
    m_modal = false;

    // The owner is enabled before the form hides, so Windows activates it
    // rather than some other program's window.
    for (HWND window : disabled.windows)
        if (::IsWindow(window)) ::EnableWindow(window, TRUE);
    Hide();
    // An owned window dies with its owner; between showings the form has none.
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, 0);
    if (owner && ::IsWindow(owner)) ::SetActiveWindow(owner);
    return m_modalResult;
}

int Form::Register(Control* control) {
    m_controls.push_back(control);
    return m_nextId++;
}

void Form::Unregister(Control* control) {
    std::erase(m_controls, control);
    if (m_default == control) m_default = nullptr;
    if (m_cancel == control) m_cancel = nullptr;
    if (m_focusedButton == control) m_focusedButton = nullptr;
    if (m_active == control) m_active = nullptr;
}

Control* Form::FindControl(HWND window) const {
    if (!window) return nullptr;
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [window](const Control* c) { return c->Handle() == window; });
    return found == m_controls.end() ? nullptr : *found;
}

Form* Form::FromHandle(HWND window) {
    wchar_t name[64];
    if (!window || !::GetClassNameW(window, name, 64) || std::wstring_view(name) != kFormClass) return nullptr;
    // Only forms have this class, and a form stores itself as its Window base.
    return static_cast<Form*>(reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA)));
}

bool Form::CanPress(const Button* button) const {
    return button && ::IsWindowVisible(button->Handle()) && ::IsWindowEnabled(button->Handle());
}

void Form::PressIfAllowed(Button* button) {
    if (CanPress(button)) button->Click();
}

bool Form::Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND: {
        Control* control = FindControl(reinterpret_cast<HWND>(lParam));
        if (!control && HIWORD(wParam) == BN_CLICKED) {
            // The dialog manager names the default button by its id alone,
            // and Esc by IDCANCEL.
            const int id = LOWORD(wParam);
            if (id == IDCANCEL) {
                PressIfAllowed(m_cancel);
                result = 0;
                return true;
            }
            const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                            [id](const Control* c) { return c->Id() == id; });
            if (found != m_controls.end()) control = *found;
        }
        if (!control) return false;
        control->Command(HIWORD(wParam));
        result = 0;
        return true;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Control* control = FindControl(header->hwndFrom);
        if (!control) return false;
        result = control->Notify(*header);
        return true;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Control* control = FindControl(item->hwndItem);
        if (!control) return false;
        control->DrawItem(*item);
        result = TRUE;
        return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
        Control* control = FindControl(reinterpret_cast<HWND>(lParam));
        if (!control) return false;
        result = reinterpret_cast<LRESULT>(control->ControlColor(reinterpret_cast<HDC>(wParam)));
        return true;
    }
    default:
        return false;
    }
}

void Form::FocusFirst() {
    HWND target = nullptr;
    if (m_active && CanFocus(m_active->Handle()))
        target = m_active->Handle();
    else if (CanPress(m_default))
        target = m_default->Handle();
    else
        target = ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (target) ::SetFocus(target);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Route(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(Handle(), &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, ChildBrush());
        return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // A high-contrast scheme switched on or off, or the system's colours
        // changed: every window of the form paints itself again. The common
        // controls hear of colour changes only from their parent.
        if (message == WM_SYSCOLORCHANGE)
            for (HWND child = ::GetWindow(Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                ::SendMessageW(child, message, wParam, lParam);
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return Window::HandleMessage(message, wParam, lParam);
    case DM_GETDEFID: {
        // Like a dialog: a focused push button takes Enter, else the default.
        Control* control = FindControl(::GetFocus());
        if (Button* focused = control ? control->AsButton() : nullptr; CanPress(focused))
            return MAKELRESULT(focused->Id(), DC_HASDEFID);
        if (m_default) return MAKELRESULT(m_default->Id(), DC_HASDEFID);
        return 0;
    }
    case WM_ACTIVATE:
        // Keyboard focus is the form's to keep across deactivation, as a dialog does.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = ::GetFocus();
            if (focus && ::IsChild(Handle(), focus)) m_lastFocus = focus;
        } else if (m_lastFocus && ::IsWindow(m_lastFocus) && ::IsChild(Handle(), m_lastFocus) &&
                   CanFocus(m_lastFocus)) {
            ::SetFocus(m_lastFocus);
        } else {
            FocusFirst();
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_PAINT:
        if (!m_painted && AfterFirstPaint) ::SetTimer(Handle(), kAfterFirstPaintTimer, 0, nullptr);
        m_painted = true;
        return Window::HandleMessage(message, wParam, lParam);
    case WM_TIMER:
        if (wParam != kAfterFirstPaintTimer) return Window::HandleMessage(message, wParam, lParam);
        ::KillTimer(Handle(), kAfterFirstPaintTimer);
        if (const Handler work = std::exchange(AfterFirstPaint, nullptr)) Guarded(work);
        return 0;
    case kReframe:
        ShowDefaultFrame();
        return 0;
    default:
        return Window::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace toolkit
