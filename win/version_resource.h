#pragma once
// The file version a module carries in its own version resource, read in
// place: the system's version library is not one of the DLLs the program may
// load, and the resource's place and lengths are only as good as the bytes of
// the file, which may be damaged.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace win {

// "1.5.1.0" from the fixed part of a VS_VERSIONINFO block of size bytes.
// Nothing when the block is not one: a length that reaches past the block or
// is shorter than its own header, a key other than "VS_VERSION_INFO" or one
// without its end, a fixed part of the wrong size, outside the block or
// without its signature.
std::optional<std::wstring> FileVersionInBlock(const void* block, std::size_t size) noexcept;

// The file version of module's version resource (number 1); a null module is
// the running program. Nothing when the
// module has none, or when the resource lies outside the module's image or
// is not a whole VS_VERSIONINFO block.
std::optional<std::wstring> ModuleFileVersion(HMODULE module) noexcept;

}  // namespace win
