/*
 * Ties a Win32 window to one C++ object that owns its handle, and adds the place, font, colours
 * and accessibility answers that controls share. A toolkit window passes its object through
 * CreateOwn to WindowProc, which routes later messages to the virtual HandleMessage; a standard
 * control is only adopted and keeps its own window procedure. Control constructors register with
 * the form first, because the id they get back goes into the window's creation. Creation failures
 * are handed to the form, and the object lives on with a null handle.
 */
#include "toolkit/window.h"

#include "core/format.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "win/os_error.h"

namespace toolkit {

namespace {

HINSTANCE ThisModule() { return ::GetModuleHandleW(nullptr); }

// A class already registered in this module counts as success, so CreateOwn can ask for its
// classes before every window.
Outcome RegisterOnce(const wchar_t* name, WNDPROC proc, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (::GetClassInfoExW(ThisModule(), name, &wc)) return std::nullopt;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = ThisModule();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    if (!::RegisterClassExW(&wc)) return win::LastFailure(core::Format("Cannot register the window class"));
    return std::nullopt;
}

}  // namespace

// --- Window -------------------------------------------------------------------

Window::~Window() { DestroyNow(); }

// Runs twice for a control: ~Control calls it while the font and brushes still exist, and the
// later call from ~Window finds no handle and returns.
void Window::DestroyNow() {
    if (!m_window) return;
    // No message of the destruction may reach a half-destroyed object.
    ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
    m_window.Reset();
}

bool Window::Enabled() const { return ::IsWindowEnabled(Handle()) != FALSE; }

void Window::SetEnabled(bool enabled) { ::EnableWindow(Handle(), enabled); }

bool Window::Visible() const { return (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Window::SetVisible(bool visible) { ::ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }

std::wstring Window::Caption() const {
    const int length = ::GetWindowTextLengthW(Handle());
    // The extra character is for the terminating null: a 5-character caption gets a buffer of 6,
    // and the count GetWindowTextW returns cuts it back to 5.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(Handle(), text.data(), length + 1)));
    return text;
}

void Window::SetCaption(const std::wstring& caption) {
    ::SetWindowTextW(Handle(), caption.c_str());
    // Owner-drawn and toolkit-painted windows show the caption only when repainted.
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Window::Update() { ::RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

Outcome Window::CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent, const RECT& place,
                          int id, const std::wstring& text) {
    for (const wchar_t* name : {kFormClass, kContainerClass, kPaintedClass})
        if (Outcome failed = RegisterOnce(name, &Window::WindowProc, name == kFormClass ? 0 : CS_HREDRAW | CS_VREDRAW))
            return failed;
    // CreateWindowExW reads this argument as the control id for a child window but as a menu
    // handle for a top-level one, so the id must not be passed there.
    const HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    // WM_NCCREATE hands the window to m_window before CreateWindowExW returns.
    const HWND window = ::CreateWindowExW(exStyle, className, text.c_str(), style, place.left, place.top,
                                          place.right - place.left, place.bottom - place.top, parent, menu,
                                          ThisModule(), this);
    if (!window) return win::LastFailure(core::Format("Cannot create a window"));
    return std::nullopt;
}

Outcome Window::Adopt(HWND window) {
    if (!window) return win::LastFailure(core::Format("Cannot create a control"));
    m_window.Reset(window);
    return std::nullopt;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set this early so that Handle() already works while HandleMessage answers WM_NCCREATE
        // and WM_CREATE.
        self->m_window.Reset(window);
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Null before WM_NCCREATE, since WM_GETMINMAXINFO can come earlier, and again once DestroyNow
    // has cut the link.
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window is gone; the object no longer owns it.
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // Release gives the handle up without destroying it; Reset here would call DestroyWindow
        // on a window already being destroyed.
        self->m_window.Release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->HandleMessage(message, wParam, lParam);
}

// --- Control ------------------------------------------------------------------

Control::Control(Parent& parent, const Bounds& bounds)
    : m_parent(parent), m_form(parent.OwnerForm()), m_bounds(bounds), m_id(m_form.Register(this)) {}

Control::~Control() {
    m_form.Unregister(this);
    DestroyNow();
}

// A control at left 21 with width 75 ends at Scale(96), exactly where a neighbour with left 96
// begins; Scale(21) + Scale(75) could round to a pixel more or less.
RECT Control::ScaledRect() const {
    const int left = Scale(m_bounds.left);
    const int top = Scale(m_bounds.top);
    // Scaling the far edge keeps neighbouring controls flush at any DPI.
    return RECT{left, top, Scale(m_bounds.left + m_bounds.width), Scale(m_bounds.top + m_bounds.height)};
}

void Control::CreateStandard(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text) {
    const RECT place = ScaledRect();
    m_form.NoteStartFailure(Adopt(::CreateWindowExW(
        exStyle, className, text.c_str(), style | WS_CHILD, place.left, place.top, place.right - place.left,
        place.bottom - place.top, m_parent.ContainerHandle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)),
        ::GetModuleHandleW(nullptr), nullptr)));
    // Runs even when no window was made; SetFont then just stores the font. Called from a
    // constructor, FontChanged does not reach overrides in classes derived further.
    m_form.NoteStartFailure(SetFont(m_font));
}

void Control::CreateToolkit(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text) {
    m_form.NoteStartFailure(
        CreateOwn(className, style | WS_CHILD, exStyle, m_parent.ContainerHandle(), ScaledRect(), m_id, text));
    // Messages sent during creation are handled before this line, so FontHandle() is still null
    // for them.
    m_form.NoteStartFailure(SetFont(m_font));
}

Outcome Control::SetFont(const Font& font) {
    win::UniqueFont created = CreateFontFor(font);
    if (!created) return win::LastFailure("Cannot create the font {}", font.name);
    // The creating methods pass m_font itself, which makes this a harmless self-assignment.
    m_font = font;
    UseFontHandle(std::move(created));
    if (Handle()) FontChanged();
    return std::nullopt;
}

// Leaves m_font alone, so GetFont() keeps reporting the nominal font while the window may show
// another height.
void Control::UseFontHandle(win::UniqueFont font) {
    // The window lets go of the old font before it is deleted.
    if (Handle()) ::SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
    m_fontHandle = std::move(font);
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(FontHandle());
    // A zero answer means nothing was provided, and the message goes on to the default procedure.
    if (message == WM_GETOBJECT)
        if (const LRESULT answer = AnswerAccessibility(wParam, lParam)) return answer;
    return Window::HandleMessage(message, wParam, lParam);
}

Color Control::DefaultColor() const { return m_parent.ChildColor(); }

Color Control::BackColor() const {
    if (HighContrast()) return HighContrastColor();
    return m_color ? *m_color : DefaultColor();
}

Color Control::TextColor() const {
    if (HighContrast()) return HighContrastColor() == clWindow ? clWindowText : clBtnText;
    return m_font.color;
}

void Control::SetColor(Color color) {
    // Colour and brush change together, so the text background and the area around it match.
    m_color = color;
    m_brush.emplace(color);
    if (Handle()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH Control::BackBrush() {
    // The low byte is passed as the system colour index. Windows owns this brush, so nobody may
    // delete it.
    if (HighContrast()) return ::GetSysColorBrush(static_cast<int>(HighContrastColor() & 0xFF));
    if (!m_brush) {
        // The parent's brush is borrowed rather than cached, so a later change of the parent's
        // brush is picked up at the next call.
        if (DefaultColor() == m_parent.ChildColor()) return m_parent.ChildBrush();
        m_brush.emplace(DefaultColor());
    }
    return m_brush->get();
}

void Control::SetFocus() { ::SetFocus(Handle()); }

HBRUSH Control::ControlColor(HDC dc) {
    ::SetTextColor(dc, ToColorRef(TextColor()));
    ::SetBkColor(dc, ToColorRef(BackColor()));
    // SetBkColor fills only behind the characters; the returned brush covers the rest. It stays
    // owned by the control, its parent or the system.
    return BackBrush();
}

void Control::Describe(AccessibleFacts& facts) const {
    facts.name = m_accessibleName.empty() ? m_parent.LabelText() : m_accessibleName;
}

namespace {
// The callback receives only a window handle, so the object is looked up afresh through the root
// window's form; false means that no control was found.
bool FactsOf(HWND window, AccessibleFacts& facts) {
    const Form* form = Form::FromHandle(::GetAncestor(window, GA_ROOT));
    const Control* control = form ? form->FindControl(window) : nullptr;
    if (!control) return false;
    control->Describe(facts);
    return true;
}
}  // namespace

LRESULT Control::AnswerAccessibility(WPARAM wParam, LPARAM lParam) {
    return AnswerGetObject(Handle(), wParam, lParam, &FactsOf);
}

void Control::RunOnClick() {
    if (OnClick) Guarded(OnClick);
}

}  // namespace toolkit
