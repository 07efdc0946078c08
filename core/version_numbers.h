#pragma once
// The payload version read as numbers, for the places Windows wants numbers:
// the version resource of setup.exe and the Active Setup key's Version.
#include <array>
#include <string>
#include <string_view>

namespace core {

// The first four dot-separated parts, each read as a decimal number
// ("1.05.001" gives 1,5,1,0). A part that is not all digits, or does not fit
// 16 bits, counts as 0; missing parts are 0.
std::array<unsigned, 4> VersionNumbers(std::wstring_view version);

// The Version of an Active Setup key: the numbers above, as many as the
// version has parts (at most four), joined by commas: "1.05.001" gives
// "1,5,1". Windows compares it part by part with what a user last ran, so a
// later payload version reaches every user again.
std::wstring ActiveSetupVersion(std::wstring_view version);

}  // namespace core
