// The installation run: every step runs whatever the earlier ones gave, and a
// later failure overwrites the code of an earlier one, so the registry outranks
// the renames and the renames outrank the copying.
#include "engine/install_run.h"

#include "core/catalogue.h"
#include "core/format.h"
#include "core/locale_value.h"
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

unsigned long MakeTargetFolder(const std::wstring& folder, const SECURITY_ATTRIBUTES* security,
                               win::CreateFolderCall create) {
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    if (DirectoryExists(folder)) return ERROR_SUCCESS;
    const DWORD code = win::CreateFolderWithParents(folder, security, create);
    if (code != ERROR_SUCCESS) return code;
    return DirectoryExists(folder) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress) {
    return InstallInto(PayloadModule(), folder, progress);
}

core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress,
                                InstallObserver* observer) {
    using core::InstallResult;
    InstallObserver quiet;
    InstallObserver& tell = observer ? *observer : quiet;
    // Only what was there goes: a deletion of nothing is no news.
    const auto remove = [&tell](const std::wstring& path) {
        if (win::IsFile(path) && DeleteFile(path)) tell.Removed(path);
    };
    InstallResult code = InstallResult::CopyFailed;
    if (UnpackAllFiles(module, folder, progress, observer)) code = InstallResult::Installed;

    // One backslash after the folder, also for a drive root: these paths are
    // the program's own, not the catalogue's.
    for (const wchar_t* name : core::kObsoleteFiles) remove(core::JoinPath(folder, name));
    // An old module goes only when its replacement is there: after an
    // extraction that failed before it, the earlier installation keeps its
    // working module instead of losing it to a rename that cannot succeed.
    for (const core::LanguageModule& languageModule : core::kLanguageModules) {
        if (win::IsFile(core::JoinPath(folder, languageModule.fresh)))
            remove(core::JoinPath(folder, languageModule.installed));
    }

    // The service application loads its texts from tarvo.dll and its events
    // from Sekvo.dll; extraction wrote them under their ".dk" names.
    for (const core::LanguageModule& languageModule : core::kLanguageModules) {
        const std::wstring from = core::JoinPath(folder, languageModule.fresh);
        const std::wstring to = core::JoinPath(folder, languageModule.installed);
        if (RenameFile(from, to)) {
            tell.Renamed(from, to);
        } else {
            tell.RenameFailed(from, to, {::GetLastError(), core::Format("Could not rename {} to {}", {from, to})});
            code = InstallResult::RenameFailed;
        }
    }

    // The runtime of the service application looks up its own full path under
    // this key and loads the file of the same name with the stored extension;
    // for a drive root that path is C:\tarvo.exe, with one backslash.
    const std::wstring value = core::Format("HKCU\\{}, value {} = {}",
                                            {core::kLocalesKey, core::LocaleValueName(folder), core::kLocaleData});
    if (const unsigned long status = WriteRegStringStatus(core::kLocalesKey, core::LocaleValueName(folder),
                                                          core::kLocaleData);
        status == ERROR_SUCCESS) {
        tell.ValueWritten(value);
    } else {
        tell.ValueFailed(value, win::StatusFailure(status, "Registry value refused: {}", value));
        code = InstallResult::RegistryFailed;
    }
    return code;
}

}  // namespace MyTools
