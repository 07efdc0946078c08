// The removal goes by the catalogue and by what each thing holds, never by
// what a folder holds: whatever the installation did not write stays, and a
// link or value of the same name that says something else is the user's.
// The Start-menu group goes with the folder, in RemoveUninstaller: both may
// only go when empty, and the person sees them go together.
#include "engine/removal_sequence.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/uninstall_entry.h"
#include "engine/active_setup.h"
#include "engine/installation.h"
#include "engine/payload_store.h"
#include "engine/shortcut.h"
#include "win/file_system.h"
#include "win/held_folders.h"
#include "win/paths.h"
#include "win/registry_key.h"
#include "win/unique.h"

namespace MyTools {

namespace {

// A file that a run which failed half way may leave, but a complete one does
// not, is no news when it is missing. The uninstaller goes last, by
// RemoveUninstaller, and the earlier versions' files went with the
// installation.
struct InstalledFile {
    std::wstring path;
    bool expected = true;
};

std::vector<InstalledFile> InstalledFiles(const std::vector<std::wstring>& lines, const std::wstring& folder) {
    std::vector<InstalledFile> files;
    for (const InstalledName& name : Installation{.folder = folder}.Names(lines)) {
        if (name.role == NameRole::Obsolete || name.role == NameRole::Uninstaller) continue;
        files.push_back({name.path, name.role == NameRole::Installed});
    }
    return files;
}

std::vector<std::wstring> PathsOf(const std::vector<InstalledFile>& files) {
    std::vector<std::wstring> paths;
    for (const InstalledFile& file : files) paths.push_back(file.path);
    return paths;
}

// The folders between folder and the catalogue's files in sub-folders,
// deepest first, so that each is empty by the time it is tried.
std::vector<std::wstring> SubFolders(const std::vector<std::wstring>& lines, const std::wstring& folder) {
    std::vector<std::wstring> folders;
    for (const std::wstring& line : lines) {
        for (std::size_t cut = line.find_last_of(L'\\'); cut != std::wstring::npos && cut > 0;
             cut = line.find_last_of(L'\\', cut - 1)) {
            folders.push_back(core::JoinPath(folder, line.substr(0, cut)));
        }
    }
    std::sort(folders.begin(), folders.end(),
              [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size() || (a.size() == b.size() && a < b); });
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

// The link places of scope: an elevated administrator's installation without
// /ALLUSERS makes the user's own links but a machine-wide entry, so a
// machine-wide removal looks in both.
struct LinkPlaceOf {
    bool allUsers;
    bool onDesktop;
};

std::vector<LinkPlaceOf> LinkPlaces(EntryScope scope) {
    std::vector<LinkPlaceOf> places;
    for (const LinkLocation& place : LinkPlacesOf(scope)) places.push_back({place.common, place.onDesktop});
    return places;
}

std::wstring PlaceName(const LinkPlaceOf& place) {
    return core::Format(place.onDesktop ? "{}desktop" : "{}Start menu, group {}",
                        {place.allUsers ? "common " : "", core::kLinkGroup});
}

// The product's folder and each existing folder of the catalogue in it,
// each held from its root down for as long as this lives.
struct HeldPlaces {
    win::HeldFolders folder;
    std::vector<win::HeldFolders> subFolders;
};

win::Result<HeldPlaces> HoldPlaces(const std::wstring& folder, const std::vector<std::wstring>& fileLines) {
    // A share whose host is gone would make every file "already gone" and
    // the entry go with them: the same check as before an installation.
    if (win::NearestExistingFolder(folder).empty()) {
        const std::wstring root = core::RootOf(folder);
        return win::StatusFailure(win::FolderStatus(root), core::Format("\"{}\" cannot be reached", {root}));
    }
    HeldPlaces held;
    win::Result<win::HeldFolders> top = win::HeldFolders::Hold(folder);
    if (!top) return top.Why();
    held.folder = std::move(*top);
    for (const std::wstring& subFolder : SubFolders(fileLines, folder)) {
        win::Result<win::HeldFolders> sub = win::HeldFolders::Hold(subFolder);
        if (!sub) return sub.Why();
        held.subFolders.push_back(std::move(*sub));
    }
    return held;
}

// Deletes a file the installation wrote, the link itself where one stands
// in its place. A read-only one is the installation's all the same (the
// installation replaces it without asking, and a copy from a CD or an
// archive arrives so): the attribute goes through the same handle that
// deletes it, and comes back when the deletion fails.
std::optional<Failure> DeleteInstalledFile(const std::wstring& path) {
    if (::DeleteFileW(path.c_str())) return std::nullopt;
    Failure why = win::LastFailure("Unable to delete {}", path);
    if (why.code != ERROR_ACCESS_DENIED) return why;
    const win::UniqueFile file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return why;
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof(basic)) ||
        !(basic.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return why;
    const DWORD readOnly = basic.FileAttributes;
    basic.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof(basic)))
        return win::LastFailure("Unable to make {} writable", path);
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)))
        return std::nullopt;
    why = win::LastFailure("Unable to delete {}", path);
    basic.FileAttributes = readOnly;
    ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof(basic));
    return why;
}

std::wstring NothingRemovedFrom(const std::wstring& folder) { return L"Nothing was removed from " + folder; }

// Every file below folder and every folder that holds none, as found. A
// junction or symbolic link is listed as itself: what it points to is not
// in the folder, and one that points above it would never end.
void LeftBelow(const std::wstring& folder, std::vector<std::wstring>& left) {
    WIN32_FIND_DATAW data;
    const win::UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (!find) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = core::Format("{}\\{}", {folder, name});
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            left.push_back(path);
            continue;
        }
        const std::size_t before = left.size();
        LeftBelow(path, left);
        if (left.size() == before) left.push_back(path);
    } while (::FindNextFileW(find.Get(), &data));
}

}  // namespace

void RemovalSequence::Failed(const std::wstring& what, const Failure& why, const std::wstring& where) {
    if (!m_first) m_first = NotRemoved{where.empty() ? what : where, why};
    m_observer.StepFailed(what, why);
}

void RemovalSequence::FileFailed(const std::wstring& path, const Failure& why) {
    if (!m_first) m_first = NotRemoved{path, why};
    m_observer.FileNotRemoved(path, why);
}

HeldFile RemovalSequence::FindHeld(const std::wstring& folder) {
    return FirstHeldFile(PathsOf(InstalledFiles(CatalogueFileLines(m_payload), folder)));
}

core::ExitCode RemovalSequence::CheckFolder(const std::wstring& folder) {
    if (!core::IsFullPath(folder)) return core::ExitCode::Success;
    // Without the catalogue the folder alone is checked; the removal itself
    // then says the catalogue is missing.
    if (const win::Result<HeldPlaces> held = HoldPlaces(folder, CatalogueFileLines(m_payload)); !held) {
        Failed(NothingRemovedFrom(folder), held.Why(), folder);
        return core::ExitCode::BadFolder;
    }
    return core::ExitCode::Success;
}

core::ExitCode RemovalSequence::RemoveFiles(const Installation& installation) {
    return RemoveFilesOf(installation).code;
}

RemovalSequence::FilesOutcome RemovalSequence::RemoveFilesOf(const Installation& installation) {
    using core::ExitCode;
    const std::wstring& folder = installation.folder;
    // A relative folder would follow the working folder of whatever
    // started the program, an empty one the root of its drive.
    if (!core::IsFullPath(folder)) {
        Failed(L"The folder", {0, core::Format("\"{}\" is not a full path", {folder})});
        return {ExitCode::RemovalFailed, false};
    }
    // Without the catalogue nothing is known to be the installation's:
    // nothing goes.
    const win::Result<std::vector<std::wstring>> lines = ReadResourceList(m_payload, core::kCatalogueEntry);
    if (!lines) {
        Failed(core::Format("The list of files"), lines.Why());
        return {ExitCode::RemovalFailed, false};
    }
    const std::span<const std::wstring> listed = core::FileLines(*lines);
    const std::vector<std::wstring> fileLines(listed.begin(), listed.end());
    const std::vector<InstalledFile> files = InstalledFiles(fileLines, folder);

    // Held while the files go: a folder that is held cannot be renamed away
    // or replaced by a link. Nothing is removed through a link, and the
    // entry stays (RemovalFailed would say the rest went).
    win::Result<HeldPlaces> held = HoldPlaces(folder, fileLines);
    if (!held) {
        Failed(NothingRemovedFrom(folder), held.Why(), folder);
        return {ExitCode::BadFolder, false};
    }
    if (const HeldFile inUse = FirstHeldFile(PathsOf(files)); !inUse.path.empty()) {
        m_observer.Held(inUse);
        return {ExitCode::FileInUse, false};
    }

    bool failed = false;
    for (const InstalledFile& file : files) {
        const std::optional<Failure> why = DeleteInstalledFile(file.path);
        if (!why) {
            m_observer.FileRemoved(file.path);
        } else if (why->code == ERROR_FILE_NOT_FOUND || why->code == ERROR_PATH_NOT_FOUND) {
            if (file.expected) m_observer.FileAbsent(file.path);
        } else {
            FileFailed(file.path, *why);
            failed = true;
        }
    }
    // A sub-folder with anything else in it stays, and says so with the
    // product's folder in RemoveUninstaller. A held folder cannot be
    // removed, so the sub-folders are let go now; RemoveDirectoryW takes
    // a link that appears in their place, not what it points to.
    held->subFolders.clear();
    for (const std::wstring& subFolder : SubFolders(fileLines, folder)) {
        if (::RemoveDirectoryW(subFolder.c_str())) {
            m_observer.FolderRemoved(subFolder);
            continue;
        }
        const Failure why = win::LastFailure("Unable to remove the folder {}", subFolder);
        if (why.code == ERROR_DIR_NOT_EMPTY || why.code == ERROR_FILE_NOT_FOUND || why.code == ERROR_PATH_NOT_FOUND)
            continue;
        Failed(subFolder, why);
        failed = true;
    }
    return {failed ? ExitCode::RemovalFailed : ExitCode::Success, true};
}

core::ExitCode RemovalSequence::Remove(const RemovalTarget& target) {
    using core::ExitCode;
    const Installation& installation = target.installation;
    // Nothing else goes when the files could not be told apart or reached;
    // past a file that stayed the links and values still go.
    const FilesOutcome files = RemoveFilesOf(installation);
    if (!files.wentOn) return files.code;
    bool failed = files.code != ExitCode::Success;
    const auto fail = [&](const std::wstring& what, const Failure& why) {
        Failed(what, why);
        failed = true;
    };

    const std::wstring application = installation.Application();
    for (const LinkPlaceOf& place : LinkPlaces(installation.scope)) {
        const win::Result<std::wstring> folder = FindLinkPlace(core::kLinkGroup, place.onDesktop, place.allUsers);
        if (!folder) {
            fail(PlaceName(place), folder.Why());
            continue;
        }
        const std::wstring link = core::JoinPath(*folder, LinkFileName(core::kApplicationFile));
        if (::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        const win::Result<std::wstring> starts = ReadLinkTarget(link);
        if (!starts) {
            fail(link, starts.Why());
        } else if (!win::SamePath(*starts, application)) {
            m_observer.LinkKept(link);
        } else if (::DeleteFileW(link.c_str())) {
            m_observer.LinkRemoved(link);
        } else {
            FileFailed(link, win::LastFailure("Unable to delete the link {}", link));
            failed = true;
        }
    }

    // The value of this account only: other users' values name a program
    // that is gone, which their runtime ignores.
    const std::wstring valueName = core::LocaleValueName(installation.folder);
    const std::wstring value = core::Format("HKCU\\{}, value {}", {core::kLocalesKey, valueName});
    win::RegistryKey locales;
    if (const LSTATUS status = locales.Open(HKEY_CURRENT_USER, core::kLocalesKey, KEY_QUERY_VALUE | KEY_SET_VALUE);
        status == ERROR_SUCCESS) {
        // Only the installation's own data goes; a value that holds
        // anything else, or cannot be read, is the user's.
        const win::Result<std::optional<std::wstring>> data = locales.QueryString(valueName.c_str());
        if (data && *data && **data == core::kLocaleData) {
            if (const LSTATUS deleted = locales.DeleteValue(valueName.c_str()); deleted == ERROR_SUCCESS)
                m_observer.ValueRemoved(value);
            else
                fail(value, win::StatusFailure(static_cast<unsigned long>(deleted),
                                               "Unable to delete the registry value {}", value));
        } else if (!data || *data) {
            m_observer.Kept(value);
        }
    } else if (status != ERROR_FILE_NOT_FOUND) {
        fail(value, {static_cast<unsigned long>(status), core::Format("Unable to open HKCU\\{}", {core::kLocalesKey})});
    }

    if (installation.scope == EntryScope::Machine) {
        const std::wstring key = core::Format("HKLM\\{}", {core::kActiveSetupKey});
        if (const unsigned long code = RemoveActiveSetup(installation.folder); code == ERROR_SUCCESS) {
            m_observer.ActiveSetupRemoved();
        } else if (code != ERROR_FILE_NOT_FOUND) {
            fail(key, win::StatusFailure(code, "Unable to remove the Active Setup key {}", key));
        }
    }

    // After a failure the entries stay, and with them the uninstaller: the
    // person or the deployment tool removes the rest by a second try.
    if (failed) return ExitCode::RemovalFailed;
    for (const EntryScope scope : target.entries) {
        const std::wstring entry = EntryKeyName(scope);
        // Read again just before it goes: an installation into another
        // folder since the removal began has made the entry its own.
        const win::Result<std::optional<RecordedEntry>> recorded = ReadUninstallEntry(scope);
        if (!recorded) {
            fail(entry, recorded.Why());
            continue;
        }
        if (!*recorded || !win::SamePath(core::TargetFolderText((*recorded)->folder), installation.folder)) continue;
        if (const unsigned long code = RemoveUninstallEntry(scope); code == ERROR_SUCCESS)
            m_observer.EntryRemoved(scope);
        else
            fail(entry, win::StatusFailure(code, "Unable to remove the entry {}", entry));
    }
    return failed ? ExitCode::RemovalFailed : ExitCode::Success;
}

core::ExitCode RemovalSequence::RemoveUninstaller(const RemovalTarget& target) {
    using core::ExitCode;
    const Installation& installation = target.installation;
    bool failed = false;
    // Only an empty folder goes: RemoveDirectoryW removes nothing else.
    // Whether it went.
    const auto removeIfEmpty = [&](const std::wstring& folder, bool tellWhatIsLeft) {
        if (::RemoveDirectoryW(folder.c_str())) {
            m_observer.FolderRemoved(folder);
            return true;
        }
        const Failure why = win::LastFailure("Unable to remove the folder {}", folder);
        if (why.code == ERROR_FILE_NOT_FOUND || why.code == ERROR_PATH_NOT_FOUND) return false;
        if (why.code != ERROR_DIR_NOT_EMPTY) {
            Failed(folder, why);
            failed = true;
        } else if (!tellWhatIsLeft) {
            m_observer.Kept(folder);
        } else {
            std::vector<std::wstring> left;
            LeftBelow(folder, left);
            for (const std::wstring& path : left) m_observer.Kept(path);
        }
        return false;
    };
    if (!core::IsFullPath(installation.folder)) return ExitCode::Success;
    const std::wstring uninstaller = installation.Uninstaller();
    if (const std::optional<Failure> why = DeleteInstalledFile(uninstaller); !why) {
        m_observer.FileRemoved(uninstaller);
    } else if (why->code == ERROR_FILE_NOT_FOUND || why->code == ERROR_PATH_NOT_FOUND) {
        m_observer.FileAbsent(uninstaller);
    } else {
        FileFailed(uninstaller, *why);
        failed = true;
    }
    // The maker's folder was made with the product's (the default folder
    // is in it) and holds nothing of anyone else's when empty.
    if (removeIfEmpty(installation.folder, true)) {
        const std::wstring parent = core::ExtractFolderPart(installation.folder);
        const std::wstring maker = parent.substr(0, parent.find_last_not_of(L'\\') + 1);
        if (maker.size() < parent.size() && maker.size() > core::RootOf(maker).size() &&
            win::SamePath(maker.substr(maker.find_last_of(L'\\') + 1), core::kMakerFolder))
            removeIfEmpty(maker, false);
    }
    for (const LinkPlaceOf& place : LinkPlaces(installation.scope)) {
        if (place.onDesktop) continue;
        const win::Result<std::wstring> group = FindLinkPlace(core::kLinkGroup, false, place.allUsers);
        if (group) {
            removeIfEmpty(*group, false);
        } else {
            Failed(PlaceName(place), group.Why());
            failed = true;
        }
    }
    return failed ? ExitCode::RemovalFailed : ExitCode::Success;
}

}  // namespace MyTools
