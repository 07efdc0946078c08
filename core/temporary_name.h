#pragma once
// The name under which a file is written before it is moved over its final
// name: "~pk<process id in hex>-<attempt>.tmp". A run that is killed while it
// writes leaves such a file behind; the next run knows it by this name.
#include <optional>
#include <string>
#include <string_view>

namespace core {

std::wstring TemporaryFileName(unsigned long processId, unsigned attempt);

// Whether name (a file name without folder) is one TemporaryFileName makes,
// in any letter case: the process id that made it, when it is. The short
// names used near the path limit ("~", "~0", ...) are not recognised: they
// cannot be told from a person's own files.
std::optional<unsigned long> TemporaryFileOwner(std::wstring_view name);

}  // namespace core
