#pragma once
// Where the removal runs. A program cannot delete its own file while it runs,
// and the uninstaller lives in the folder it removes; so it copies itself to
// the temporary folder and the copy does the removal. The first process waits
// for the copy's result and ends with it, so that whoever started the
// removal (Apps & features, a deployment tool) reads the real outcome; the
// copy then removes the uninstaller and the folder once the first is gone.
#include <windows.h>

#include <optional>
#include <string>

#include "core/exit_code.h"
#include "engine/install_observer.h"
#include "engine/uninstall_entry.h"
#include "win/unique.h"

namespace MyTools {

// The scope of the entry whose InstallLocation is folder: HKLM (the
// program's own view) first, then HKCU; nothing when neither names it.
std::optional<EntryScope> FindEntryScope(const std::wstring& folder);

// Starts the copy with arguments (after its own name) and an inherited pipe
// and handle to this process, appended as /REMOVING=<pipe>,<process>. Waits
// for the copy's result and returns it; a copy that cannot be started or
// ends without one gives RemovalFailed with the reason in failure.
core::ExitCode RunRemovalFromCopy(const std::wstring& arguments, Failure& failure);

// The copy's side: what /REMOVING passed. Invalid handles when the text is
// not two handle values.
class RemovalHandoff {
public:
    explicit RemovalHandoff(const std::wstring& text);
    // The result the first process ends with; the pipe is closed after it.
    void Report(core::ExitCode code) noexcept;
    // Returns once the first process has ended (its file can go then).
    void WaitForFirstPart() noexcept;

private:
    win::UniqueHandle m_pipe;
    win::UniqueHandle m_first;
};

// This program's copy and its folder in the temporary folder go at the next
// start of Windows where this account may ask for that; else the temporary
// folder keeps them until it is cleaned. Never raises.
void ScheduleOwnRemoval() noexcept;

}  // namespace MyTools
