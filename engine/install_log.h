#pragma once
// The log that /LOG asks for: UTF-8, appended to, one line per event, each
// with the local time. Deployment tools collect it after the run. A log that
// cannot be opened or written is given up quietly: it never changes what the
// installation does or the code it ends with.
//
// An elevated run (an administrator's, or SYSTEM's under a deployment tool)
// must not let a standard user steer the log onto a file of their choosing:
// it refuses a path that passes a junction or symbolic link, or names a file
// that is a link or has other names, and the command line is then refused.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "win/callback.h"
#include "win/failure.h"
#include "win/unique.h"

namespace MyTools {

class InstallLog {
public:
    // No log at all (the default), or the file at path, created when missing
    // with the folders it lacks. elevated: whether this run is an elevated
    // administrator or SYSTEM (win::IsElevated()).
    //
    // makeFolder makes each folder an elevated run's log lacks, shallowest
    // first, with the descriptor it is given: CreateDirectoryW when empty; a
    // test's sees the descriptor, which Wine does not keep on the disk.
    using FolderMaker = win::Callback<BOOL(const std::wstring& folder, SECURITY_ATTRIBUTES* attributes)>;
    InstallLog() = default;
    InstallLog(const std::wstring& path, bool elevated, const FolderMaker& makeFolder = {});

    // Writes at once, so that a run that ends abruptly leaves what it did.
    // A write that fails gives the log up for the rest of the run.
    void Line(const std::wstring& text) noexcept;

    // Written after the time on every line from here on: the two processes
    // of a removal write one log, and an administrator must tell whose a
    // line is.
    void Tag(std::wstring tag) { m_tag = std::move(tag); }

    bool Open() const { return static_cast<bool>(m_file); }
    // For win::LastWordsLog: the run's last words go to the same file.
    HANDLE File() const noexcept { return m_file.Get(); }

    // Why an elevated run refused the path: a junction or symbolic link on
    // the way or at the file (win::kReparsePointEncountered), or a file of
    // more than one name (ERROR_NOT_SUPPORTED). Nothing when the log is open
    // or was given up quietly.
    const std::optional<win::Failure>& Refusal() const noexcept { return m_refusal; }

private:
    win::UniqueFile m_file;
    bool m_givenUp = false;
    std::optional<win::Failure> m_refusal;
    std::wstring m_tag;
};

}  // namespace MyTools
