#pragma once
// Window subclassing of the common controls (SetWindowSubclass and its
// companions), reached through the common controls the program loads itself:
// they are no KnownDLL, so the program does not import them.
#include <windows.h>
#include <commctrl.h>

#include <optional>

#include "win/failure.h"

namespace toolkit {

// Why not when the common controls lack the functions or the window cannot
// be subclassed.
[[nodiscard]] std::optional<win::Failure> Subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
void RemoveSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id) noexcept;
// The next procedure in the window's chain; for use inside a SUBCLASSPROC.
LRESULT DefSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

}  // namespace toolkit
