// Read-only texts: the label, the single-line field and the multi-line memo.
#include "toolkit/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/dc_guard.h"
#include "toolkit/subclass.h"

namespace toolkit {

Label::Label(Parent& parent, const Bounds& bounds, const std::wstring& caption) : Control(parent, bounds) {
    CreateStandard(L"STATIC", SS_LEFT | WS_VISIBLE | kGroupStart, 0, caption);
}

ReadOnlyText::ReadOnlyText(Parent& parent, const Bounds& bounds, DWORD style, DWORD exStyle,
                           const std::wstring& text)
    : Control(parent, bounds) {
    CreateStandard(L"EDIT", style | ES_READONLY | WS_VISIBLE | kGroupStart, exStyle, text);
    OwnerForm().NoteStartFailure(Subclass(Handle(), &ReadOnlyText::TextProc, 0, reinterpret_cast<DWORD_PTR>(this)));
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
    if (m_namedByText && facts.name.empty()) facts.name = TextName();
}

std::wstring Memo::TextName() const {
    std::wstring name;
    for (const std::wstring& line : m_lines) {
        const size_t first = line.find_first_not_of(L' ');
        if (first == std::wstring::npos) continue;
        if (!name.empty()) name += L' ';
        name += line.substr(first);
    }
    return name;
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
    // A screen reader hears of text that changes away from the focus only
    // through this event. A clearing on the way to the next message is no
    // news; the same message again is none either.
    if (!m_namedByText) return;
    std::wstring name = TextName();
    if (name.empty() || name == m_announcedName) return;
    m_announcedName = std::move(name);
    NotifyNameChange(Handle());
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



}  // namespace toolkit
