#include "toolkit/controls.h"

#include "toolkit/application.h"
#include "toolkit/dc_guard.h"
#include "win/os_error.h"

namespace toolkit {

namespace {

constexpr DWORD kGroupStart = WS_GROUP;  // every control but a following radio button starts a group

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
    CreateStandard(L"BUTTON", style | WS_TABSTOP | WS_VISIBLE | kGroupStart, 0, caption);
}

void Button::Click() {
    if (!Enabled() || !Visible()) return;
    if (m_modalResult != mrNone) OwnerForm().SetModalResult(m_modalResult);
    RunOnClick();
}

void Button::Command(WORD code) {
    if (code == BN_CLICKED) Click();
}

void Button::SetDefaultLook(bool isDefault) {
    ::SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// --- GlyphButton ------------------------------------------------------------------

GlyphButton::GlyphButton(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Button(parent, bounds, caption, BS_OWNERDRAW) {
    Font font;
    font.color = clBlack;
    SetFont(font);
}

void GlyphButton::SetGlyph(HINSTANCE module, const wchar_t* name, int imageCount) {
    const auto bitmap = static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) win::ThrowLastError(L"Cannot load the button glyph");
    SetGlyph(bitmap, imageCount);
}

void GlyphButton::SetGlyph(HBITMAP bitmap, int imageCount) {
    m_glyph.Reset(bitmap);
    m_imageCount = imageCount > 0 ? imageCount : 1;
    BITMAP info{};
    if (bitmap && ::GetObjectW(bitmap, sizeof info, &info))
        m_imageSize = SIZE{info.bmWidth / m_imageCount, info.bmHeight};
    else
        m_imageSize = SIZE{};
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void GlyphButton::SetDefaultLook(bool isDefault) {
    m_isDefault = isDefault;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void GlyphButton::DrawGlyph(HDC dc, int x, int y, bool disabled) const {
    const int width = m_imageSize.cx;
    const int height = m_imageSize.cy;
    win::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    win::UniqueMemoryDc maskDc(::CreateCompatibleDC(dc));
    win::UniqueBitmap mask(::CreateBitmap(width, height, 1, 1, nullptr));
    if (!source || !maskDc || !mask) return;
    SelectGuard selectGlyph(source.Get(), m_glyph.Get());
    SelectGuard selectMask(maskDc.Get(), mask.Get());

    const bool useSecondImage = disabled && m_imageCount >= 2;
    const int sourceX = useSecondImage ? width : 0;
    // The bottom-left pixel's colour is the glyph's transparent colour; the
    // mask is 1 there and 0 where the glyph is opaque.
    ::SetBkColor(source.Get(), ::GetPixel(source.Get(), 0, height - 1));
    ::BitBlt(maskDc.Get(), 0, 0, width, height, source.Get(), sourceX, 0, SRCCOPY);

    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
    if (disabled && !useSecondImage) {
        // No disabled image: the glyph's shape embossed in the 3-D colours.
        constexpr DWORD kBrushWhereSourceIsBlack = 0x00B8074A;
        win::UniqueBrush light(::CreateSolidBrush(::GetSysColor(COLOR_3DHILIGHT)));
        win::UniqueBrush dark(::CreateSolidBrush(::GetSysColor(COLOR_3DSHADOW)));
        {
            SelectGuard brush(dc, light.Get());
            ::BitBlt(dc, x + 1, y + 1, width, height, maskDc.Get(), 0, 0, kBrushWhereSourceIsBlack);
        }
        SelectGuard brush(dc, dark.Get());
        ::BitBlt(dc, x, y, width, height, maskDc.Get(), 0, 0, kBrushWhereSourceIsBlack);
    } else {
        ::BitBlt(dc, x, y, width, height, source.Get(), sourceX, 0, SRCINVERT);
        ::BitBlt(dc, x, y, width, height, maskDc.Get(), 0, 0, SRCAND);
        ::BitBlt(dc, x, y, width, height, source.Get(), sourceX, 0, SRCINVERT);
    }
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
}

void GlyphButton::DrawItem(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;

    ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_isDefault) {
        ::FrameRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::InflateRect(&rect, -1, -1);
    }
    ::DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const std::wstring caption = Caption();
    SelectGuard font(dc, FontHandle());
    SIZE text{};
    if (!caption.empty()) ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    const bool hasGlyph = m_glyph && m_imageSize.cx > 0;
    const int spacing = hasGlyph && !caption.empty() ? Scale(4) : 0;
    const int total = (hasGlyph ? m_imageSize.cx : 0) + spacing + text.cx;
    const int shift = pushed ? 1 : 0;
    int x = rect.left + (rect.right - rect.left - total) / 2 + shift;
    const int middle = (rect.top + rect.bottom) / 2 + shift;
    if (hasGlyph) {
        DrawGlyph(dc, x, middle - m_imageSize.cy / 2, disabled);
        x += m_imageSize.cx + spacing;
    }
    if (!caption.empty()) {
        ::SetBkMode(dc, TRANSPARENT);
        if (disabled) {
            ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
            ::TextOutW(dc, x + 1, middle - text.cy / 2 + 1, caption.c_str(), static_cast<int>(caption.size()));
            ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        } else {
            ::SetTextColor(dc, ToColorRef(GetFont().color));
        }
        ::TextOutW(dc, x, middle - text.cy / 2, caption.c_str(), static_cast<int>(caption.size()));
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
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
    : Control(parent, bounds), m_bevelWidth(bevelWidth) {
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
    LRESULT result = 0;
    if (OwnerForm().Route(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(Handle(), &ps);
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(dc, client);
        ::EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    default:
        return Control::HandleMessage(message, wParam, lParam);
    }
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
    ::SetTextColor(dc, ToColorRef(GetFont().color));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
}

// --- Label, ReadOnlyEdit, Memo -----------------------------------------------------------

Label::Label(Parent& parent, const Bounds& bounds, const std::wstring& caption) : Control(parent, bounds) {
    CreateStandard(L"STATIC", SS_LEFT | WS_VISIBLE | kGroupStart, 0, caption);
}

ReadOnlyEdit::ReadOnlyEdit(Parent& parent, const Bounds& bounds, const std::wstring& text)
    : Control(parent, bounds) {
    // No WS_TABSTOP: the Tab key passes it by.
    CreateStandard(L"EDIT", ES_READONLY | ES_AUTOHSCROLL | WS_VISIBLE | kGroupStart, WS_EX_CLIENTEDGE, text);
}

Memo::Memo(Parent& parent, const Bounds& bounds, const MemoOptions& options) : Control(parent, bounds) {
    DWORD style = ES_MULTILINE | ES_READONLY | WS_VISIBLE | kGroupStart;
    if (options.centered) style |= ES_CENTER;
    if (options.verticalScrollBar) style |= WS_VSCROLL;
    if (options.tabStop) style |= WS_TABSTOP;
    CreateStandard(L"EDIT", style, options.border ? WS_EX_CLIENTEDGE : 0, {});
    ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_editProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Memo::EditProc)));
}

Memo::~Memo() {
    if (Handle() && m_editProc) ::SetWindowLongPtrW(Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_editProc));
}

LRESULT CALLBACK Memo::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Memo*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = ::CallWindowProcW(self->m_editProc, window, message, wParam, lParam);
    // A read-only text wants no keys the form uses: Enter, Esc and Tab go to
    // the default button, the cancel button and the next control. Nor is its
    // text selected when Tab reaches it.
    if (message == WM_GETDLGCODE)
        return result & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTTAB | DLGC_HASSETSEL);
    return result;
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
}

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
