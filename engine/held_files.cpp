#include "engine/held_files.h"

#include "engine/installation.h"

#include <iterator>
#include <vector>

#include "core/catalogue.h"
#include "core/file_name.h"
#include "engine/payload_store.h"
#include "engine/restart_manager.h"
#include "win/file_system.h"
#include "win/unique.h"

namespace MyTools {

namespace {

// Sharing and lock violations are what a program holding the file causes. A
// running program's image refuses deleting with "access denied" on Windows,
// so that is asked about writing alone once more; a read-only file or one the
// user may not change is not held, and the run reports it as before.
bool IsHeld(const std::wstring& path) {
    const auto heldBy = [](DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION; };
    win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return false;
    DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
        file = win::UniqueFile(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return false;
        code = ::GetLastError();
    }
    return heldBy(code);
}

}  // namespace

HeldFile FindHeldFile(HMODULE module, const std::wstring& folder) {
    // The uninstaller is left out: run from the folder it is this program.
    const Installation installation{.folder = folder};
    return FirstHeldFile(PathsOf(installation.Names(CatalogueFileLines(module)),
                                 {NameRole::Installed, NameRole::Unrenamed, NameRole::Catalogue, NameRole::Obsolete}));
}

HeldFile FirstHeldFile(const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths) {
        if (win::IsFile(path) && IsHeld(path)) return {path, ProgramsHolding(path)};
    }
    return {};
}

}  // namespace MyTools
