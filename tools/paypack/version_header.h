#pragma once
// The header that hands the payload version to the program's code and to its
// version resource.
#include <array>
#include <string>
#include <string_view>

#include "core/version_numbers.h"

namespace paypack {

// The four numbers of the version resource; the core's rule, shared with the
// program's Active Setup key.
using core::VersionNumbers;

// Defines PAYLOAD_VERSION_W (wide literal), PAYLOAD_VERSION_A (narrow literal
// in code page 1252, for the resource script) and PAYLOAD_VERSION_NUMBERS.
std::string VersionHeader(std::wstring_view version, std::string_view versionBytes);

}  // namespace paypack
