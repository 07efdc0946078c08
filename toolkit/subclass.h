#pragma once
// Window subclassing of the common controls (SetWindowSubclass and its
// companions), reached through the common controls the program loads itself:
// they are no KnownDLL, so the program does not import them.
#include <windows.h>
#include <commctrl.h>

namespace toolkit {

// Raises core::OsError when the common controls lack the functions or the
// window cannot be subclassed.
void Subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
void RemoveSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id) noexcept;
// The next procedure in the window's chain; for use inside a SUBCLASSPROC.
LRESULT DefSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace toolkit
