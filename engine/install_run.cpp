// The installation run: every step runs whatever the earlier ones gave, and a
// later failure overwrites the code of an earlier one, so the registry outranks
// the renames and the renames outrank the copying.
#include "engine/MyTools.h"
#include "engine/run_names.h"

namespace {

using engine::kLanguageModules;
using engine::kObsoleteFiles;
using engine::LanguageModule;

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool PrepareTargetFolder(const std::wstring& folder) {
    if (!MyTools::DirectoryExists(folder)) MyTools::ForceDirectories(folder);
    return MyTools::DirectoryExists(folder);
}

core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress) {
    return InstallInto(MyTools::PayloadModule(), folder, progress);
}

core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress) {
    using core::InstallResult;
    InstallResult code = InstallResult::CopyFailed;
    if (MyTools::UnpackAllFiles(module, folder, progress)) code = InstallResult::Installed;

    // One backslash after the folder, also for a drive root: these paths are
    // the program's own, not the catalogue's.
    for (const wchar_t* name : kObsoleteFiles) MyTools::DeleteFile(core::JoinPath(folder, name));
    // An old module goes only when its replacement is there: after an
    // extraction that failed before it, the earlier installation keeps its
    // working module instead of losing it to a rename that cannot succeed.
    for (const LanguageModule& module : kLanguageModules) {
        if (FileExists(core::JoinPath(folder, module.fresh)))
            MyTools::DeleteFile(core::JoinPath(folder, module.installed));
    }

    // The service application loads its texts from tarvo.dll and its events
    // from Sekvo.dll; extraction wrote them under their ".dk" names.
    for (const LanguageModule& module : kLanguageModules) {
        if (!MyTools::RenameFile(core::JoinPath(folder, module.fresh), core::JoinPath(folder, module.installed)))
            code = InstallResult::RenameFailed;
    }

    // The runtime of the service application looks up its own full path under
    // this key and loads the file of the same name with the stored extension;
    // for a drive root that path is C:\tarvo.exe, with one backslash.
    if (!MyTools::WriteRegString(L"SOFTWARE\\Borland\\Locales", core::JoinPath(folder, L"tarvo.exe"), L"DLL")) {
        code = InstallResult::RegistryFailed;
    }
    return code;
}
