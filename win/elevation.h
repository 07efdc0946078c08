#pragma once
// Whether the process runs with an administrator's full rights.
namespace win {

// True for an elevated administrator and for the SYSTEM account; false for a
// standard user and for an administrator's filtered token (User Account
// Control not confirmed), and when the system cannot say.
bool IsElevated();

}  // namespace win
