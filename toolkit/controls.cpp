#include "toolkit/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/dc_guard.h"
#include "toolkit/subclass.h"
#include "win/os_error.h"

namespace toolkit {

namespace {

constexpr DWORD kGroupStart = WS_GROUP;
constexpr int kCheckTextGap = 4;  // design pixels between a check mark and its text
  // every control but a following radio button starts a group

bool IsRadio(HWND window) {
    wchar_t name[16];
    if (!::GetClassNameW(window, name, 16) || ::lstrcmpiW(name, L"Button") != 0) return false;
    return (::GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

template <typename Fn>
void ForEachChild(HWND parent, Fn&& fn) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) fn(child);
}

void SetStyleBit(HWND window, DWORD bit, bool on) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    ::SetWindowLongW(window, GWL_STYLE, on ? (style | bit) : (style & ~static_cast<LONG>(bit)));
}

// Like a dialog's radio group, Tab stops only at the chosen radio button (or
// at the first while none is chosen).
void UpdateRadioTabStops(HWND parent) {
    HWND first = nullptr;
    bool anyChecked = false;
    ForEachChild(parent, [&](HWND child) {
        if (!IsRadio(child)) return;
        if (!first) first = child;
        const bool checked = ::SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
        anyChecked = anyChecked || checked;
        SetStyleBit(child, WS_TABSTOP, checked);
    });
    if (first && !anyChecked) SetStyleBit(first, WS_TABSTOP, true);
}

}  // namespace

// --- Button -------------------------------------------------------------------

Button::Button(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Button(parent, bounds, caption, BS_PUSHBUTTON) {}

Button::Button(Parent& parent, const Bounds& bounds, const std::wstring& caption, DWORD style)
    : Control(parent, bounds) {
    // BS_NOTIFY: the form hears of the focus, which carries the default frame.
    CreateStandard(L"BUTTON", style | BS_NOTIFY | WS_TABSTOP | WS_VISIBLE | kGroupStart, 0, caption);
}

void Button::Click() {
    if (!Enabled() || !Visible()) return;
    if (m_modalResult != mrNone) OwnerForm().SetModalResult(m_modalResult);
    RunOnClick();
}

void Button::Command(WORD code) {
    switch (code) {
    case BN_CLICKED:
        Click();
        break;
    case BN_SETFOCUS:
        OwnerForm().ButtonFocused(this);
        break;
    case BN_KILLFOCUS:
        OwnerForm().ButtonFocused(nullptr);
        break;
    default:
        break;
    }
}

void Button::SetDefaultLook(bool isDefault) {
    // Only the type changes; BS_NOTIFY and the rest stay.
    const auto style = static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE)) & 0xFFFF & ~DWORD{BS_TYPEMASK};
    const DWORD type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE)) & BS_TYPEMASK) == type) return;
    ::SendMessageW(Handle(), BM_SETSTYLE, style | type, TRUE);
}

bool Button::HasDefaultLook() const {
    return (static_cast<DWORD>(::GetWindowLongW(Handle(), GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// --- CheckBox, RadioButton --------------------------------------------------------

CheckBox::CheckBox(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : CheckBox(parent, bounds, caption, BS_AUTOCHECKBOX | WS_TABSTOP | kGroupStart) {}

CheckBox::CheckBox(Parent& parent, const Bounds& bounds, const std::wstring& caption, DWORD style)
    : Control(parent, bounds) {
    CreateStandard(L"BUTTON", style | WS_VISIBLE, 0, caption);
}

bool CheckBox::Checked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(WORD code) {
    if (code != BN_CLICKED) return;
    if (IsRadio(Handle())) UpdateRadioTabStops(ParentOf().ContainerHandle());
    RunOnClick();
}

namespace {
// A radio button opens a group unless the control before it is a radio button too.
DWORD RadioStyle(Parent& parent) {
    const HWND first = ::GetWindow(parent.ContainerHandle(), GW_CHILD);
    const HWND last = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr;
    return BS_AUTORADIOBUTTON | ((last && IsRadio(last)) ? 0 : (WS_GROUP | WS_TABSTOP));
}
}  // namespace

int CheckBox::NeededWidth() const {
    const std::wstring caption = Caption();
    ScreenDc screen(Handle());
    SelectGuard font(screen.Get(), FontHandle());
    SIZE text{};
    ::GetTextExtentPoint32W(screen.Get(), caption.c_str(), static_cast<int>(caption.size()), &text);
    // The mark, the gap the button leaves after it, and the text.
    return ::GetSystemMetrics(SM_CXMENUCHECK) + Scale(kCheckTextGap) + text.cx;
}

bool CheckBox::WidenToCaption() {
    RECT place;
    ::GetWindowRect(Handle(), &place);
    const int needed = NeededWidth();
    if (needed <= place.right - place.left) return false;
    ::SetWindowPos(Handle(), nullptr, 0, 0, needed, place.bottom - place.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

RadioButton::RadioButton(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : CheckBox(parent, bounds, caption, RadioStyle(parent)) {}

void RadioButton::SetChecked(bool checked) {
    if (checked) {
        ForEachChild(ParentOf().ContainerHandle(), [this](HWND child) {
            if (child != Handle() && IsRadio(child)) ::SendMessageW(child, BM_SETCHECK, BST_UNCHECKED, 0);
        });
    }
    CheckBox::SetChecked(checked);
    UpdateRadioTabStops(ParentOf().ContainerHandle());
}

// --- Panel, GroupBox ------------------------------------------------------------------

Panel::Panel(Parent& parent, const Bounds& bounds, int bevelWidth) : Panel(parent, bounds, {}, bevelWidth) {}

Panel::Panel(Parent& parent, const Bounds& bounds, const std::wstring& caption, int bevelWidth)
    : PaintedControl(parent, bounds), m_bevelWidth(bevelWidth) {
    CreateToolkit(kContainerClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | kGroupStart,
                  WS_EX_CONTROLPARENT, caption);
}

void Panel::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    RECT edge = client;
    for (int i = 0; i < m_bevelWidth; ++i) {
        ::DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        ::InflateRect(&edge, -1, -1);
    }
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The form answers for the controls placed in the panel.
    LRESULT result = 0;
    if (OwnerForm().Route(message, wParam, lParam, result)) return result;
    return PaintedControl::HandleMessage(message, wParam, lParam);
}

GroupBox::GroupBox(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Panel(parent, bounds, caption, 0) {}

void GroupBox::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    SelectGuard font(dc, FontHandle());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    frame.top += metrics.tmHeight / 2;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = Caption();
    if (caption.empty()) return;
    RECT text{Scale(8), 0, client.right - Scale(8), metrics.tmHeight};
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
    RECT gap{text.left - Scale(2), text.top, text.right + Scale(2), text.bottom};
    ::FillRect(dc, &gap, BackBrush());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ToColorRef(TextColor()));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
}

// --- Label, ReadOnlyEdit, Memo -----------------------------------------------------------

Label::Label(Parent& parent, const Bounds& bounds, const std::wstring& caption) : Control(parent, bounds) {
    CreateStandard(L"STATIC", SS_LEFT | WS_VISIBLE | kGroupStart, 0, caption);
}

ReadOnlyText::ReadOnlyText(Parent& parent, const Bounds& bounds, DWORD style, DWORD exStyle,
                           const std::wstring& text)
    : Control(parent, bounds) {
    CreateStandard(L"EDIT", style | ES_READONLY | WS_VISIBLE | kGroupStart, exStyle, text);
    Subclass(Handle(), &ReadOnlyText::TextProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

ReadOnlyText::~ReadOnlyText() {
    if (Handle()) RemoveSubclass(Handle(), &ReadOnlyText::TextProc, 0);
}

namespace {

// Messages after which the text may have scrolled, moving the focus
// rectangle's lines with it.
bool MayScroll(UINT message) {
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_TIMER:
    case WM_SETTEXT:
    case EM_SCROLL:
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case EM_SETSEL:
        return true;
    default:
        return false;
    }
}

// The dotted rectangle inside the client area, drawn only where the edit
// control has just painted: it draws by inverting.
void DrawTextFocus(HWND window, HRGN painted) {
    ScreenDc dc(window);
    ::SelectClipRgn(dc.Get(), painted);
    RECT client;
    ::GetClientRect(window, &client);
    ::DrawFocusRect(dc.Get(), &client);
}

}  // namespace

LRESULT CALLBACK ReadOnlyText::TextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                        DWORD_PTR self) {
    const bool focused = ::GetFocus() == window;
    switch (message) {
    case WM_GETOBJECT:
        // An edit control has no name of its own: its label names it, and
        // here the container paints the label.
        if (const LRESULT answer = reinterpret_cast<ReadOnlyText*>(self)->AnswerAccessibility(wParam, lParam))
            return answer;
        break;
    case WM_GETDLGCODE:
        // A read-only text wants no keys the form uses: Enter, Esc and Tab go
        // to the default button, the cancel button and the next control. Nor
        // is its text selected when Tab reaches it.
        return DefSubclass(window, message, wParam, lParam) &
               ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTTAB | DLGC_HASSETSEL);
    case WM_PAINT: {
        if (!focused) break;
        UniqueRegion painted(::CreateRectRgn(0, 0, 0, 0));
        if (!painted || ::GetUpdateRgn(window, painted.Get(), FALSE) == ERROR) break;
        const LRESULT result = DefSubclass(window, message, wParam, lParam);
        DrawTextFocus(window, painted.Get());
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclass(window, message, wParam, lParam);
        ::InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    default:
        if (!focused || !MayScroll(message)) break;
        const LRESULT firstBefore = DefSubclass(window, EM_GETFIRSTVISIBLELINE, 0, 0);
        const LRESULT result = DefSubclass(window, message, wParam, lParam);
        if (DefSubclass(window, EM_GETFIRSTVISIBLELINE, 0, 0) != firstBefore)
            ::InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    return DefSubclass(window, message, wParam, lParam);
}

ReadOnlyEdit::ReadOnlyEdit(Parent& parent, const Bounds& bounds, const std::wstring& text)
    // No WS_TABSTOP: the Tab key passes it by.
    : ReadOnlyText(parent, bounds, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, text) {}

namespace {
DWORD MemoStyle(const MemoOptions& options) {
    DWORD style = ES_MULTILINE;
    if (options.centered) style |= ES_CENTER;
    if (options.verticalScrollBar) style |= WS_VSCROLL;
    if (options.tabStop) style |= WS_TABSTOP;
    return style;
}
}  // namespace

Memo::Memo(Parent& parent, const Bounds& bounds, const MemoOptions& options)
    : ReadOnlyText(parent, bounds, MemoStyle(options), options.border ? WS_EX_CLIENTEDGE : 0, {}),
      m_fitLongestLine(options.fitLongestLine),
      m_namedByText(options.namedByText) {}

void Memo::Describe(AccessibleFacts& facts) const {
    Control::Describe(facts);
    if (!m_namedByText || !facts.name.empty()) return;
    for (const std::wstring& line : m_lines) {
        const size_t first = line.find_first_not_of(L' ');
        if (first == std::wstring::npos) continue;
        if (!facts.name.empty()) facts.name += L' ';
        facts.name += line.substr(first);
    }
}

void Memo::Clear() {
    m_lines.clear();
    Refresh();
}

void Memo::Add(const std::wstring& line) {
    m_lines.push_back(line);
    Refresh();
}

void Memo::SetLines(const std::vector<std::wstring>& lines) {
    m_lines = lines;
    Refresh();
}

void Memo::Refresh() {
    std::wstring text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i) text += L"\r\n";
        text += m_lines[i];
    }
    ::SetWindowTextW(Handle(), text.c_str());
    FitFont();
}

void Memo::FontChanged() { FitFont(); }

void Memo::FitFont() {
    if (!m_fitLongestLine) return;
    ScreenDc screen(Handle());
    for (int pixels = Scale(GetFont().height); pixels > 0; --pixels) {
        win::UniqueFont font = CreateFontOfHeight(GetFont(), pixels);
        if (!font) return;
        int longest = 0;
        {
            SelectGuard select(screen.Get(), font.Get());
            for (const std::wstring& line : m_lines) {
                SIZE size{};
                ::GetTextExtentPoint32W(screen.Get(), line.c_str(), static_cast<int>(line.size()), &size);
                longest = std::max(longest, static_cast<int>(size.cx));
            }
        }
        // The margins the control keeps depend on the font it has.
        UseFontHandle(std::move(font));
        RECT format{};
        ::SendMessageW(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        if (longest <= format.right - format.left) return;
    }
}

int Memo::ShownLineCount() const { return static_cast<int>(::SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0)); }

std::vector<std::wstring> Memo::Lines() const {
    const std::wstring text = Caption();
    std::vector<std::wstring> lines;
    if (text.empty()) return lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    return lines;
}

}  // namespace toolkit
