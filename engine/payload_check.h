#pragma once
// The payload checked against the digests the packer recorded, before the
// program shows anything: a damaged download must not install as a success.
#include <windows.h>

#include <optional>
#include <string>

#include "core/sha256.h"

namespace MyTools {

// The name of the first entry whose bytes are not those packed (or that is
// missing), of the digest list itself when it is missing or unreadable, or
// VS_VERSION_INFO or ICON when the version resource or the icon the module
// has lies outside its image or is not whole; nullopt when every entry is
// whole. The list covers the payload and the program's own licence text,
// picture and glyphs. Reads only; never raises. The engine is
// the processor's fastest; the benchmark also times the portable one.
std::optional<std::wstring> FindDamagedEntry(HMODULE module,
                                             core::Sha256::Engine engine = core::Sha256::Fastest()) noexcept;

}  // namespace MyTools
