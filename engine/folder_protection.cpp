/*
 * Chooses the security descriptor for folders about to be created: empty for a per-user run,
 * otherwise the one a child of Program Files would have, or a built-in list when that cannot be
 * read.
 */
#include "engine/folder_protection.h"

#include "core/security_text.h"

namespace MyTools {

FolderProtection ProtectionForChosenFolders(bool machineWide) {
    FolderProtection protection;
    if (!machineWide) return protection;
    win::Result<win::SecurityDescriptor> inherited = win::ProgramFilesChildDescriptor();
    if (inherited) {
        protection.descriptor = std::move(*inherited);
        return protection;
    }
    // Recorded before the substitute is tried, so the reason stays whatever that attempt gives.
    protection.fallback = inherited.Why();
    if (win::Result<win::SecurityDescriptor> own = win::SecurityDescriptor::FromSddl(core::AdministratorsFolderSddl()))
        protection.descriptor = std::move(*own);
    return protection;
}

FolderProtection ProtectionForNewFolder(const std::wstring& folder, bool machineWide) {
    if (!machineWide || win::IsInProgramFiles(folder)) return {};
    return ProtectionForChosenFolders(true);
}

}  // namespace MyTools
