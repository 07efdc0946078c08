// The installation run: every step runs whatever the earlier ones gave, and a
// later failure overwrites the code of an earlier one, so the registry outranks
// the renames and the renames outrank the copying.
#include "engine/install_run.h"

#include "core/catalogue.h"
#include "engine/extraction.h"
#include "engine/file_system.h"
#include "engine/payload_store.h"
#include "engine/registry.h"
#include "win/file_system.h"

namespace MyTools {

bool PrepareTargetFolder(const std::wstring& folder) {
    if (!DirectoryExists(folder)) ForceDirectories(folder);
    return DirectoryExists(folder);
}

core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress) {
    return InstallInto(PayloadModule(), folder, progress);
}

core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress) {
    using core::InstallResult;
    InstallResult code = InstallResult::CopyFailed;
    if (UnpackAllFiles(module, folder, progress)) code = InstallResult::Installed;

    // One backslash after the folder, also for a drive root: these paths are
    // the program's own, not the catalogue's.
    for (const wchar_t* name : core::kObsoleteFiles) DeleteFile(core::JoinPath(folder, name));
    // An old module goes only when its replacement is there: after an
    // extraction that failed before it, the earlier installation keeps its
    // working module instead of losing it to a rename that cannot succeed.
    for (const core::LanguageModule& languageModule : core::kLanguageModules) {
        if (win::IsFile(core::JoinPath(folder, languageModule.fresh)))
            DeleteFile(core::JoinPath(folder, languageModule.installed));
    }

    // The service application loads its texts from tarvo.dll and its events
    // from Sekvo.dll; extraction wrote them under their ".dk" names.
    for (const core::LanguageModule& languageModule : core::kLanguageModules) {
        if (!RenameFile(core::JoinPath(folder, languageModule.fresh),
                        core::JoinPath(folder, languageModule.installed)))
            code = InstallResult::RenameFailed;
    }

    // The runtime of the service application looks up its own full path under
    // this key and loads the file of the same name with the stored extension;
    // for a drive root that path is C:\tarvo.exe, with one backslash.
    if (!WriteRegString(L"SOFTWARE\\Borland\\Locales", core::JoinPath(folder, L"tarvo.exe"), L"DLL")) {
        code = InstallResult::RegistryFailed;
    }
    return code;
}

}  // namespace MyTools
