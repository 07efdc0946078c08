// The installation run: every step runs whatever the earlier ones gave, and a
// later failure overwrites the code of an earlier one, so the registry outranks
// the renames and the renames outrank the copying.
#include "engine/MyTools.h"

namespace {

// Files of earlier versions: the preceding generation of the service
// application, then language modules left by an earlier installation of this
// one, which would otherwise block the renames below.
struct ObsoleteFile {
    const wchar_t* name;
    const wchar_t* replacement;  // deleted only when this is there to take its place
};
constexpr ObsoleteFile kObsoleteFiles[] = {
    {L"\\Kesto.dll", nullptr}, {L"\\Vimsel.dll", nullptr},      {L"\\Kesto.cnt", nullptr},
    {L"\\Kesto.hlp", nullptr}, {L"\\Tarvo.dll", L"\\tarvo.dk"}, {L"\\Sekvo.dll", L"\\Sekvo.dk"},
};

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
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

    // An earlier language module goes only when a fresh one was written: when
    // the copying stopped before it, the earlier installation keeps its
    // module instead of losing it to a rename that cannot happen.
    for (const ObsoleteFile& file : kObsoleteFiles) {
        if (file.replacement && !FileExists(folder + file.replacement)) continue;
        MyTools::DeleteFile(folder + file.name);
    }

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
