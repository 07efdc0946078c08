#pragma once
// The payload version read as numbers, for the places Windows wants numbers:
// the version resource of setup.exe and the Active Setup key's Version.
#include <array>
#include <optional>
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

// How version a stands to version b, part by part as numbers ("1.10" is
// after "1.9", "1.05.001" equals "1.5.1", a missing part is 0): below 0,
// 0 or above 0. Nothing when either is not a version this compares: an
// empty part, a part that is not all digits or does not fit 16 bits, or
// more than four parts; guessing there could call a newer version older.
std::optional<int> CompareVersions(std::wstring_view a, std::wstring_view b);

}  // namespace core
