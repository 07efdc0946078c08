#pragma once
// Reading a module's resources as the bytes they are.
#include <windows.h>

#include <optional>

namespace win {

// A resource's bytes, in place in the module's mapped image: valid while the
// module stays loaded, never copied out, never released.
struct ResourceBytes {
    const void* data;
    DWORD size;
};

// The resource of that name and type. Nothing when the module has none
// (GetLastError() then says why); raises core::OsError when it exists but
// cannot be loaded. Resource names are stored upper-case and the lookup
// upper-cases the name it is given, so "file_lst" finds FILE_LST.
std::optional<ResourceBytes> FindResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type);

}  // namespace win
