// The installation run: every step runs whatever the earlier ones gave, and a
// later failure overwrites the code of an earlier one, so the registry outranks
// the renames and the renames outrank the copying.
#include "engine/MyTools.h"

namespace {

// Files of earlier versions: the preceding generation of the service
// application, then language modules left by an earlier installation of this
// one, which would otherwise block the renames below.
constexpr const wchar_t* kObsoleteFiles[] = {
    L"\\Kesto.dll", L"\\Vimsel.dll", L"\\Kesto.cnt", L"\\Kesto.hlp", L"\\Tarvo.dll", L"\\Sekvo.dll",
};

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

    for (const wchar_t* name : kObsoleteFiles) MyTools::DeleteFile(folder + name);

    // The service application loads its texts from tarvo.dll and its events
    // from Sekvo.dll; extraction wrote them under their ".dk" names.
    if (!MyTools::RenameFile(folder + L"\\tarvo.dk", folder + L"\\tarvo.dll")) code = InstallResult::RenameFailed;
    if (!MyTools::RenameFile(folder + L"\\Sekvo.dk", folder + L"\\Sekvo.dll")) code = InstallResult::RenameFailed;

    // The runtime of the service application looks up its own full path under
    // this key and loads the file of the same name with the stored extension.
    if (!MyTools::WriteRegString(L"SOFTWARE\\Borland\\Locales", folder + L"\\tarvo.exe", L"DLL")) {
        code = InstallResult::RegistryFailed;
    }
    return code;
}
