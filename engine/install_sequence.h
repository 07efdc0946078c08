#pragma once
// The installation as one sequence of steps, each told to one observer as it
// happens: the earlier installation of the run's own scope and how this run
// stands to it, the checks made before anything is written, the target
// folder, the files, the removals, the renames, the registry value, the
// Active Setup key of a run for every user, the entry, the move away from an
// earlier folder, and the links. The wizard and the unattended run are two
// presenters of what the observer hears; neither looks at the disk again to
// learn what happened. Run is the order without a person; the wizard calls
// the same steps, and asks the person where Run reads a switch.
#include <windows.h>

#include <optional>
#include <string>

#include "core/exit_code.h"
#include "core/outcome.h"
#include "core/progress.h"
#include "engine/install_observer.h"
#include "engine/installation.h"
#include "win/failure.h"
#include "win/file_system.h"

namespace MyTools {

struct InstallOptions {
    // Its folder as the program holds it (core::TargetFolderText), or the
    // default when folderGiven is false.
    Installation installation;
    bool folderGiven = true;      // /DIR: wins over the folder of an earlier installation
    bool allowDowngrade = false;  // /ALLOWDOWNGRADE
    bool desktopLink = true;
    bool startMenuLink = true;
};

// How the run stands to the earlier installation its scope's entry names.
struct Earlier {
    Installation installation;  // its folder and version as the entry names them
    bool newer = false;         // its version is greater than the run's
    bool moves = false;         // its folder exists and is another than the run's
    // The run's folder is its folder under another spelling (a short name,
    // \\?\): the run keeps the entry's, which the value name and the links
    // were made with.
    bool sameFolder = false;
};

// The one rule that turns the steps' results into the run's exit code: a
// failed installation says how it failed; after a good one, the entry
// outranks the links, and the installation stands either way.
core::ExitCode RunExitCode(core::InstallResult installed, core::ExitCode registered, core::ExitCode linked);

class InstallSequence {
public:
    // Both must outlive the sequence. createFolder makes each level of a
    // missing target folder.
    InstallSequence(HMODULE payload, InstallObserver& observer, win::CreateFolderCall createFolder = ::CreateDirectoryW)
        : m_payload(payload), m_observer(observer), m_createFolder(createFolder) {}

    // The installation the entry of scope names (its scope is scope; its
    // links are not known and left the person's), told as found; nothing
    // when there is none. An entry that cannot be read is told and returned:
    // the run cannot know where it belongs.
    win::Result<std::optional<Installation>> FindEarlier(EntryScope scope);

    // How run stands to earlier: the versions (told when they cannot be
    // compared), and a move when run's folder is another existing folder
    // than earlier's (the caller tells Moving once it goes on). Returns
    // BadFolder when one folder lies inside the other or a folder's identity
    // cannot be read (told as refused), else Success with found filled in.
    // Writes nothing. Never raises.
    core::ExitCode Weigh(const Installation& run, const Installation& earlier, Earlier& found);

    // The folder rules, the room and the files in use, then the folder made
    // when missing: nothing is made before the checks pass. A run whose entry
    // is the machine's makes it with Program Files' protection and tells of
    // an existing one that others may change.
    // Returns Success, BadFolder, DiskFull or FileInUse. Never raises.
    core::ExitCode PrepareFolder(const Installation& installation);

    // The installation run proper (InstallInto), told file by file.
    core::InstallResult Install(const Installation& installation, core::ProgressModel& progress);

    // The Active Setup key of a run for every user. Never raises.
    core::ExitCode RegisterForLaterUsers(const Installation& installation);

    // The uninstaller (a copy of the running program) in the folder, and the
    // one Apps & features entry of the installation's scope that starts it.
    // Never raises; RegistryFailed when either cannot be written.
    core::ExitCode Register(const Installation& installation);

    // After the run's installation and its entry: the earlier folder's
    // files as a removal removes them (the person's own stay), then its
    // uninstaller when nothing else of it stayed. What stays is told; the
    // run's code is not changed by it. Never raises.
    void MoveFrom(const Installation& earlier);

    // The links chosen, in the installation's link places, each told to the
    // observer. With stopAtFirst the first failure leaves the second link
    // unattempted (the wizard's default error report shows the failure its
    // observer was told); otherwise every link is tried. LinkFailed if any
    // failed.
    core::ExitCode MakeLinks(const Installation& installation, bool desktopLink, bool startMenuLink, bool stopAtFirst);

    // Every step in order, for a run without a person; the version of
    // options' installation is the payload's. Ends at the first step that
    // fails.
    core::ExitCode Run(const InstallOptions& options, core::ProgressModel& progress);

private:
    HMODULE m_payload;
    InstallObserver& m_observer;
    win::CreateFolderCall m_createFolder;
};

}  // namespace MyTools
