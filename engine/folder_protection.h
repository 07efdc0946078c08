#pragma once
// The product folder of a run for the whole PC (elevated, or /ALLUSERS) gets
// the protection of Program Files wherever it lies. A folder made elsewhere
// would take the rights of its parent; on Windows the root of the system
// drive lets any signed-in user change what is in a new folder below it, so
// a standard user could replace the programs that an administrator, or
// SYSTEM, starts later.
#include <optional>
#include <string>

#include "engine/install_observer.h"
#include "win/security.h"

namespace MyTools {

struct FolderProtection {
    // Empty: the folder takes what its parent gives (a standard user's own
    // installation, or a folder inside Program Files, which protects it).
    win::SecurityDescriptor descriptor;
    // Program Files' own list could not be read, so the folder is the
    // administrators' alone (users may read and start); why it could not.
    std::optional<Failure> fallback;
};

// What the folders a run makes for folder get, made before the first of
// them exists.
FolderProtection ProtectionForNewFolder(const std::wstring& folder, bool machineWide);

// The same for the folders that the folder dialog makes, whose names are
// not known beforehand; the protection of Program Files for any of them.
FolderProtection ProtectionForChosenFolders(bool machineWide);

}  // namespace MyTools
