#pragma once
// The folders of a path, held open from the root down, so that an elevated
// run writes or removes where it looked: while held, none of them can be
// renamed, deleted or replaced by a link. A junction or symbolic link on the
// way is refused, since a standard user may have made it to send the run
// somewhere else; a volume mount point is the volume's own folder and passes.
#include <windows.h>

#include <string>
#include <vector>

#include "win/failure.h"
#include "win/unique.h"

namespace win {

// Windows' code for a reparse point met where none may be.
inline constexpr unsigned long kReparsePointEncountered = 4395;  // ERROR_REPARSE_POINT_ENCOUNTERED

class HeldFolders {
public:
    HeldFolders() = default;

    // Opens each existing folder of path below its root (a drive or a
    // share), root first, and stops at the first that does not exist.
    // Fails with kReparsePointEncountered for a junction or symbolic link,
    // ERROR_DIRECTORY for a file on the way, or the system's code.
    static Result<HeldFolders> Hold(const std::wstring& path);

    // The deepest folder held (the root when none below it exists), and the
    // levels below it that are missing, shallowest first.
    const std::wstring& Deepest() const noexcept { return m_deepest; }
    const std::vector<std::wstring>& Missing() const noexcept { return m_missing; }

private:
    std::vector<UniqueFile> m_handles;
    std::wstring m_deepest;
    std::vector<std::wstring> m_missing;
};

// Whether the file or folder open as handle is a junction, a symbolic link
// or another name surrogate, a volume mount point excepted. Fails with the
// system's code when it cannot tell.
Result<bool> IsLink(HANDLE handle);

// Opens path itself, not what a link there points to: for reading the
// attributes and for holding it (no delete sharing).
UniqueFile OpenNoFollow(const std::wstring& path);

}  // namespace win
