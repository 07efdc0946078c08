#pragma once
// The Restart Manager, asked which programs hold a file open.
#include <string>

namespace MyTools {

// The programs that hold path open, as the Restart Manager names them, joined
// by ", "; empty when it cannot tell. The manager's library is loaded by its
// full path in the system folder, never through the search path. Never raises.
std::wstring ProgramsHolding(const std::wstring& path);

}  // namespace MyTools
