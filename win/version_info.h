#pragma once
// The running program's own version, as its version resource states it.
#include <string>

namespace win {

// "1.5.1.0" from the file version of the running program's version resource;
// "unknown" when it has none or it cannot be read. Never raises.
std::wstring ProgramVersion();

}  // namespace win
