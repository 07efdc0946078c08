#pragma once
// The header that hands the payload version to the program's code and to its
// version resource.
#include <array>
#include <string>
#include <string_view>

namespace paypack {

// The four numbers of a version resource: the first four dot-separated parts,
// each read as a decimal number ("1.05.001" gives 1,5,1,0). A part that is not
// all digits, or does not fit 16 bits, counts as 0; missing parts are 0.
std::array<unsigned, 4> VersionNumbers(std::wstring_view version);

// Defines PAYLOAD_VERSION_W (wide literal), PAYLOAD_VERSION_A (narrow literal
// in code page 1252, for the resource script) and PAYLOAD_VERSION_NUMBERS.
std::string VersionHeader(std::wstring_view version, std::string_view versionBytes);

}  // namespace paypack
