/*
 * Puts a procedure in front of a window's own, and removes it or passes messages on, through
 * functions found in the common controls at run time. The three calls share one table of pointers,
 * filled on first use. Subclass must succeed before DefSubclass is used, because DefSubclass calls
 * its pointer unchecked, while RemoveSubclass does nothing if its function was not found.
 */
#include "toolkit/subclass.h"

#include "core/format.h"
#include "win/dll_search.h"

namespace toolkit {

namespace {

using SetFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
using RemoveFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
using DefFn = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

struct Functions {
    SetFn set = nullptr;
    RemoveFn remove = nullptr;
    DefFn def = nullptr;
};

// Looked up once; a window is subclassed only after they were found, so the
// other two never run without them.
const Functions& Get() {
    static const Functions functions{win::CommonControlsFunction<SetFn>("SetWindowSubclass"),
                                     win::CommonControlsFunction<RemoveFn>("RemoveWindowSubclass"),
                                     win::CommonControlsFunction<DefFn>("DefSubclassProc")};
    return functions;
}

}  // namespace

std::optional<win::Failure> Subclass(HWND window, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
    const Functions& functions = Get();
    if (!functions.set || !functions.remove || !functions.def)
        return win::StatusFailure(ERROR_PROC_NOT_FOUND, core::Format("Cannot subclass a control"));
    // The procedure and id together name the subclass: setting the same pair again on a window
    // only replaces its data.
    if (!functions.set(window, proc, id, data)) return win::LastFailure(core::Format("Cannot subclass a control"));
    return std::nullopt;
}

void RemoveSubclass(HWND window, SUBCLASSPROC proc, UINT_PTR id) noexcept {
    if (const RemoveFn remove = Get().remove) remove(window, proc, id);
}

LRESULT DefSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return Get().def(window, message, wParam, lParam);
}

}  // namespace toolkit
