#pragma once
// The installation as one sequence of steps, each told to one observer as it
// happens: the checks made before anything is written, the target folder, the
// files, the removals, the renames, the registry value, the Active Setup key
// of a machine-wide run, and the links. The wizard and the unattended run are
// two presenters of what the observer hears; neither looks at the disk again
// to learn what happened.
#include <windows.h>

#include <string>

#include "core/exit_code.h"
#include "core/outcome.h"
#include "core/progress.h"
#include "engine/install_observer.h"
#include "win/file_system.h"

namespace MyTools {

struct InstallOptions {
    std::wstring folder;  // as the program holds it (core::TargetFolderText)
    bool desktopLink = true;
    bool startMenuLink = true;
    bool allUsers = false;  // common links and the Active Setup key
};

class InstallSequence {
public:
    // Both must outlive the sequence. createFolder makes each level of a
    // missing target folder.
    InstallSequence(HMODULE payload, InstallObserver& observer, win::CreateFolderCall createFolder = ::CreateDirectoryW)
        : m_payload(payload), m_observer(observer), m_createFolder(createFolder) {}

    // The folder rules, the room and the files in use, then the folder made
    // when missing: nothing is made before the checks pass. A run for the
    // whole PC (allUsers, or elevated) makes it with Program Files'
    // protection and tells of an existing one that others may change.
    // Returns Success, BadFolder, DiskFull or FileInUse. Never raises.
    core::ExitCode PrepareFolder(const std::wstring& folder, bool allUsers = false);

    // The installation run proper (InstallInto), told file by file.
    core::InstallResult Install(const std::wstring& folder, core::ProgressModel& progress);

    // The Active Setup key of a machine-wide run. Never raises.
    core::ExitCode RegisterForLaterUsers(const std::wstring& folder);

    // The uninstaller (a copy of the running program) in the folder, and the
    // one Apps & features entry that starts it: under HKLM for a machine-wide
    // or elevated run, else under HKCU. Never raises; RegistryFailed when
    // either cannot be written.
    core::ExitCode Register(const InstallOptions& options);

    // The links chosen, each told to the observer. With stopAtFirst the first
    // failure leaves the second link unattempted (the wizard's default error
    // report shows the failure its observer was told); otherwise every link
    // is tried. LinkFailed if any failed.
    core::ExitCode MakeLinks(const InstallOptions& options, bool stopAtFirst);

    // Every step in order, for a run without a person; the payload version
    // must have been read. Ends at the first step that fails.
    core::ExitCode Run(const InstallOptions& options, core::ProgressModel& progress);

private:
    HMODULE m_payload;
    InstallObserver& m_observer;
    win::CreateFolderCall m_createFolder;
};

}  // namespace MyTools
