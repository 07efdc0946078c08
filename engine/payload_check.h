#pragma once
// The payload checked against the digests the packer recorded, before the
// program shows anything: a damaged download must not install as a success.
#include <windows.h>

#include <optional>
#include <string>

namespace MyTools {

// The name of the first entry whose bytes are not those packed (or that is
// missing), or of the digest list itself when it is missing or unreadable;
// nullopt when every entry is whole. Reads only; never raises.
std::optional<std::wstring> FindDamagedEntry(HMODULE module) noexcept;

}  // namespace MyTools
