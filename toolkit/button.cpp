// Push buttons: the system's own, the default frame carried by the form.
#include "toolkit/controls.h"

namespace toolkit {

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

}  // namespace toolkit
