/*
 * Turns the description of an installation into the paths and link places that other steps act on,
 * and tells how two folders stand to each other. Names builds a list tagged by role, which PathsOf
 * filters. InstallationOfRun holds the rule for scope and links, and LinkPlacesOf runs the kinds
 * of run through it instead of restating it. RelationOf compares folders by the identity IdOf
 * reads from the file system and uses Inside to walk up the parents.
 */
#include "engine/installation.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "win/paths.h"
#include "win/unique.h"

namespace MyTools {

std::vector<InstalledName> Installation::Names(const std::vector<std::wstring>& fileLines) const {
    std::vector<InstalledName> names;
    for (const std::wstring& line : fileLines) {
        // A catalogue that lists itself still has it written once.
        if (core::EqualsIgnoringCase(line, core::kCatalogueFile)) continue;
        const std::wstring_view installed = core::InstalledNameOf(line);
        names.push_back({core::JoinPath(folder, installed), NameRole::Installed});
        // The comparison is by exact text. A line the installation renames gives two entries, so
        // that the file of a run stopped before the rename is found as well; any other line gives
        // one.
        if (installed != line) names.push_back({core::JoinPath(folder, line), NameRole::Unrenamed});
    }
    names.push_back({core::JoinPath(folder, core::kCatalogueFile), NameRole::Catalogue});
    for (const wchar_t* obsolete : core::kObsoleteFiles)
        names.push_back({core::JoinPath(folder, obsolete), NameRole::Obsolete});
    names.push_back({Uninstaller(), NameRole::Uninstaller});
    return names;
}

std::wstring Installation::Uninstaller() const { return core::JoinPath(folder, core::kUninstallerName); }

std::wstring Installation::Application() const { return core::JoinPath(folder, core::kApplicationFile); }

namespace {

// The runs there are: a standard user's, an elevated one, an elevated one
// with /ALLUSERS.
struct RunKind {
    bool allUsers;
    bool elevated;
};
// An /ALLUSERS run without elevation is left out because no such run exists.
constexpr RunKind kRunKinds[] = {{false, false}, {false, true}, {true, true}};

// A folder's identity, which every spelling of it shares; nothing when it
// does not exist.
struct FolderId {
    // A file index is unique only within its volume, so the serial number has to be compared with
    // it.
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;
    bool operator==(const FolderId&) const = default;
};

win::Result<std::optional<FolderId>> IdOf(const std::wstring& folder) {
    // FILE_FLAG_BACKUP_SEMANTICS opens a folder; no access right is needed
    // to read its identity.
    const win::UniqueFile handle(::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        const DWORD code = ::GetLastError();
        // Only these two codes mean that the folder is absent. Any other, such as access denied,
        // is a failure, or a folder that exists would pass for one that is gone.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::optional<FolderId>{};
        return win::StatusFailure(code, "Unable to open the folder {}", folder);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.Get(), &info))
        return win::LastFailure("Unable to read the identity of the folder {}", folder);
    // The flag opens files too, so a plain file of that name counts as no folder.
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return std::optional<FolderId>{};
    return std::optional<FolderId>{FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow}};
}

// The folders above folder, nearest first, by its full path's text.
std::vector<std::wstring> FoldersAbove(const std::wstring& folder) {
    std::vector<std::wstring> above;
    std::wstring path = win::FullFolderPath(core::NormalisedFolderText(folder));
    const std::size_t rootLength = core::RootOf(path).size();
    while (path.size() > rootLength) {
        const std::size_t slash = path.find_last_of(L'\\');
        // Stops at a backslash inside the root, so that the path is never cut shorter than the
        // root.
        if (slash == std::wstring::npos || slash + 1 < rootLength) break;
        path = slash + 1 == rootLength ? path.substr(0, rootLength) : path.substr(0, slash);
        above.push_back(path);
    }
    return above;
}

// Whether one of the folders above inner is outer.
win::Result<bool> Inside(const std::wstring& inner, const FolderId& outer) {
    for (const std::wstring& parent : FoldersAbove(inner)) {
        const win::Result<std::optional<FolderId>> id = IdOf(parent);
        if (!id) return id.Why();
        // A parent not made yet has no identity and is passed over, so the walk goes on up to
        // those that exist.
        if (*id && **id == outer) return true;
    }
    return false;
}

}  // namespace

std::vector<LinkLocation> Installation::LinkPlaces() const {
    const bool common = links == LinkOwner::Everyone;
    return {{common, true}, {common, false}};
}

Installation InstallationOfRun(std::wstring folder, std::wstring version, bool allUsers, bool elevated) {
    // Elevation alone changes the scope but not the links: {false, true} gives Machine with
    // Person.
    return {std::move(folder), allUsers || elevated ? EntryScope::Machine : EntryScope::User, std::move(version),
            allUsers ? LinkOwner::Everyone : LinkOwner::Person};
}

std::vector<LinkLocation> LinkPlacesOf(EntryScope scope) {
    std::vector<LinkLocation> places;
    for (const LinkOwner owner : {LinkOwner::Everyone, LinkOwner::Person}) {
        for (const RunKind& kind : kRunKinds) {
            const Installation run = InstallationOfRun(L"", L"", kind.allUsers, kind.elevated);
            if (run.scope != scope || run.links != owner) continue;
            const std::vector<LinkLocation> own = run.LinkPlaces();
            places.insert(places.end(), own.begin(), own.end());
            // One matching run per owner is enough; a second would list the same places again.
            // Machine gets four places, from {true, true} and then {false, true}; User gets two,
            // from {false, false}.
            break;
        }
    }
    return places;
}

win::Result<FolderRelation> RelationOf(const std::wstring& target, const std::wstring& earlier) {
    const win::Result<std::optional<FolderId>> earlierId = IdOf(earlier);
    if (!earlierId) return earlierId.Why();
    // Comes first because every later comparison needs the earlier folder's identity.
    if (!*earlierId) return FolderRelation::EarlierGone;
    const win::Result<std::optional<FolderId>> targetId = IdOf(target);
    if (!targetId) return targetId.Why();
    if (*targetId && **targetId == **earlierId) return FolderRelation::Same;
    // A target not made yet may still lie inside the earlier folder.
    const win::Result<bool> targetInside = Inside(target, **earlierId);
    if (!targetInside) return targetInside.Why();
    if (*targetInside) return FolderRelation::Nested;
    // A target that does not exist cannot hold the earlier folder, which does, so the reverse
    // check is only for an existing target.
    if (*targetId) {
        const win::Result<bool> earlierInside = Inside(earlier, **targetId);
        if (!earlierInside) return earlierInside.Why();
        if (*earlierInside) return FolderRelation::Nested;
    }
    return FolderRelation::Apart;
}

std::optional<std::wstring> UpgradeFolder(EntryScope scope) {
    const win::Result<std::optional<RecordedEntry>> entry = ReadUninstallEntry(scope);
    if (!entry || !*entry) return std::nullopt;
    return core::TargetFolderText((*entry)->folder);
}

std::vector<std::wstring> PathsOf(const std::vector<InstalledName>& names, std::initializer_list<NameRole> roles) {
    std::vector<std::wstring> paths;
    for (const InstalledName& name : names) {
        // The paths keep the order of names, and empty roles select nothing.
        if (std::find(roles.begin(), roles.end(), name.role) != roles.end()) paths.push_back(name.path);
    }
    return paths;
}

}  // namespace MyTools
