#pragma once
// The payload checked against the digests the packer recorded, before the
// program shows anything: a damaged download must not install as a success.
#include <windows.h>

#include <optional>
#include <string>

#include "core/sha256.h"

namespace MyTools {

// The name of the first entry whose bytes are not those packed (or that is
// missing), or of the digest list itself when it is missing or unreadable;
// nullopt when every entry is whole. Reads only; never raises. The engine is
// the processor's fastest; the benchmark also times the portable one.
std::optional<std::wstring> FindDamagedEntry(HMODULE module,
                                             core::Sha256::Engine engine = core::Sha256::Fastest()) noexcept;

}  // namespace MyTools
