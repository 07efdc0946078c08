// Check boxes and radio buttons, with a radio group's Tab stop kept on its chosen button.
#include "toolkit/controls.h"

#include "toolkit/dc_guard.h"

namespace toolkit {

namespace {

constexpr int kCheckTextGap = 4;  // design pixels between a check mark and its text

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

}  // namespace toolkit
