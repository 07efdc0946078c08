#pragma once
// What a screen reader reads of a control beyond what the system's own
// accessibility proxy finds: a name where the proxy finds none (a field whose
// caption the container paints, a text without a label), and the role and
// value of a control the toolkit draws itself. A control answers
// WM_GETOBJECT for its client area with the system's proxy wrapped so that
// these come from the control, asked at each call, and the rest from the
// proxy.
//
// Windows' dynamic annotation (IAccPropServices) would carry the names with
// less code, but Wine's service answers every SetHwndProp* call with
// E_NOTIMPL and Wine has no proxy for progress bars at all; the wrapper is
// the one way whose names and values a screen reader reads on both, and the
// tests can read them here.
#include <windows.h>

#include <optional>
#include <string>

namespace toolkit {

// What the wrapper asks the control for at each call.
struct AccessibleFacts {
    std::wstring name;                 // empty: the proxy's
    std::optional<std::wstring> value;  // none: the proxy's
    long role = 0;                      // 0: the proxy's
};

// The answer to WM_GETOBJECT for OBJID_CLIENT of window, whose facts come
// from facts(window) while it exists; 0 (let the system answer) when
// oleacc cannot make the proxy.
using AccessibleFactsFn = bool (*)(HWND window, AccessibleFacts& facts);
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, AccessibleFactsFn facts);

// Tells listening screen readers that the control's value changed.
void NotifyValueChange(HWND window);
// Tells them that its name changed.
void NotifyNameChange(HWND window);

}  // namespace toolkit
