#pragma once
// What an administrator reads first in a log: which Windows, which account.
#include <string>

namespace win {

// "Windows 10.0.19045, 64-bit": the version the system itself reports (not
// the one compatibility shims show a program), and whether Windows is 64-bit
// whatever this program's own width. Never raises.
std::wstring WindowsDescription();

// DOMAIN\name of the account this process runs as; the SID's text where the
// name cannot be looked up, "unknown" where neither. Never raises.
std::wstring AccountName();

}  // namespace win
