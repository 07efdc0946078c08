#pragma once
// The compiled-resource (.res) file format, written directly: every entry is a
// raw-data resource under a string name, so no resource script has to quote
// a file name (an all-digit name would turn into a number there).
#include <string>
#include <string_view>
#include <vector>

namespace paypack {

struct ResEntry {
    std::string name;   // ASCII, stored as given
    std::string bytes;  // the content, unchanged
    std::string type;   // a named type (ASCII); empty for raw data
};

// RT_RCDATA, the raw-data resource type.
inline constexpr unsigned kRtRcData = 10;

// The whole file: the empty record that marks a 32-bit .res, then one record
// per entry in the given order, each padded to a four-byte boundary.
std::string BuildResFile(const std::vector<ResEntry>& entries);

}  // namespace paypack
