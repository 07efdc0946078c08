#pragma once
// Functions looked up in a module at run time instead of imported: for those a
// Windows version may lack, and for DLLs that must not be resolved before the
// program's first statement.
#include <windows.h>

namespace win {

// The function name of module as the type F; nullptr when the module lacks it
// or module is null. GetProcAddress hands back a generic function pointer,
// which reaches F through void* so that the compiler accepts the conversion
// between unrelated function types.
template <typename F>
F GetProc(HMODULE module, const char* name) noexcept {
    if (!module) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace win
