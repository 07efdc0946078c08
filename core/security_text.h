#pragma once
// The protection of what an elevated run makes, as SDDL text: the system
// turns it into a descriptor, and a test reads the same text back. Kept here
// so that the rule for each object is written once.
#include <string>
#include <string_view>

namespace core {

// Rights of a mutex that a run of a standard account needs to see the lock:
// wait on it, release it, read who owns it.
inline constexpr unsigned long kLockUserRights = 0x00120001;  // SYNCHRONIZE | READ_CONTROL | MUTEX_MODIFY_STATE
inline constexpr unsigned long kLockFullRights = 0x001F0001;  // MUTEX_ALL_ACCESS

// A folder of one run's own in a temporary folder: SYSTEM and the
// administrators, and the account that runs when it is not elevated (its own
// temporary folder, which it may write anyway); the copy inside inherits it.
// Elevated, the administrators own it, so the person's own account keeps no
// right to change the list. userSid is the account's SID as text.
std::wstring PrivateFolderSddl(bool elevated, std::wstring_view userSid);

// A folder an elevated run makes for its log: administrators and SYSTEM may
// change it, users may read it.
std::wstring AdministratorsFolderSddl();

// The one-setup lock. Elevated (or SYSTEM) it is owned by the administrators,
// an owner a standard account cannot give an object: an object of that name
// with another owner was made by someone else and is not a setup's.
std::wstring LockSddl(bool elevated);

}  // namespace core
