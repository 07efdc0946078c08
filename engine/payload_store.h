#pragma once
// The raw-data entries of a module, read in place: the bytes stay in the
// module's mapped image and are never copied out.
#include <windows.h>

#include <string>

namespace engine {

struct PayloadEntry {
    const void* data;  // inside the module's image; valid while the module is loaded
    DWORD size;
};

// Lookup ignores letter case. Raises core::ResourceNotFound when the module
// has no raw-data entry of that name, core::OsError when it cannot be loaded.
PayloadEntry FindPayloadEntry(HMODULE module, const std::wstring& entryName);

}  // namespace engine
