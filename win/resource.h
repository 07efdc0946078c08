#pragma once
// Reading a module's resources as the bytes they are.
#include <windows.h>

#include <optional>

#include "win/failure.h"

namespace win {

// A resource's bytes, in place in the module's mapped image: valid while the
// module stays loaded, never copied out, never released.
struct ResourceBytes {
    const void* data;
    DWORD size;
};

// The resource of that name and type. Nothing when the module has none
// (GetLastError() then says why); the Failure when it exists but cannot be
// loaded. Resource names are stored upper-case and the lookup upper-cases
// the name it is given, so "file_lst" finds FILE_LST.
Result<std::optional<ResourceBytes>> FindResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type);

// Whether the bytes lie wholly inside one section of the module, as its
// section headers place the sections in memory, so that reading them cannot
// fault. The resource functions take a data entry's place and size as stored:
// a damaged one points anywhere. Reads only the module's headers, in its first
// page. Works on a running image and on a module loaded as data, whose handle
// has its lowest bit set and which lies in memory as the file does.
bool LiesInImage(HMODULE module, const ResourceBytes& bytes) noexcept;

}  // namespace win
