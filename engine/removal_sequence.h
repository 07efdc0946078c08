#pragma once
// The removal: exactly what an installation of this payload writes, and
// nothing the user made. Told step by step to one observer, as the
// installation is; the wizard's boxes and the unattended log present it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/exit_code.h"
#include "engine/held_files.h"
#include "engine/install_observer.h"
#include "engine/installation.h"
#include "engine/uninstall_entry.h"

namespace MyTools {

class RemovalObserver {
public:
    virtual ~RemovalObserver() = default;
    // A file of the installation is held open by another program: nothing
    // was removed.
    virtual void Held(const HeldFile& /*held*/) {}
    virtual void FileRemoved(const std::wstring& /*path*/) {}
    // A file the installation writes that was not there (removed by hand).
    virtual void FileAbsent(const std::wstring& /*path*/) {}
    virtual void FileNotRemoved(const std::wstring& /*path*/, const Failure& /*why*/) {}
    virtual void LinkRemoved(const std::wstring& /*path*/) {}
    // A link of that name that starts something else is the user's: kept.
    virtual void LinkKept(const std::wstring& /*path*/) {}
    virtual void ValueRemoved(const std::wstring& /*value*/) {}
    virtual void ActiveSetupRemoved() {}
    // Told only for an entry that was there and went.
    virtual void EntryRemoved(EntryScope /*scope*/) {}
    virtual void StepFailed(const std::wstring& /*what*/, const Failure& /*why*/) {}
    // What stays because the user made it: a file left in the folder, or a
    // group folder with other links.
    virtual void Kept(const std::wstring& /*path*/) {}
    virtual void FolderRemoved(const std::wstring& /*path*/) {}
};

// What one removal removes: an installation, and the entries in Apps &
// features that name its folder (ChooseRemoval finds both). An entry that
// names another folder is another installation's and stays.
struct RemovalTarget {
    // Its scope is Machine when a machine-wide entry names the folder: the
    // common links and the Active Setup key are looked for then.
    Installation installation;
    std::vector<EntryScope> entries;  // HKLM's first
};

// The first thing a removal could not remove, and Windows' reason: what the
// person's box and the log's last lines name.
struct NotRemoved {
    std::wstring what;  // a path, or the registry key or step
    Failure why;
};

class RemovalSequence {
public:
    // Both must outlive the sequence; payload names what an installation
    // writes (its catalogue).
    RemovalSequence(HMODULE payload, RemovalObserver& observer) : m_payload(payload), m_observer(observer) {}

    // The first file of the installation held open by another program; the
    // removal must not start while one is.
    HeldFile FindHeld(const std::wstring& folder);

    // Whether the removal may go into folder: its drive or share must be
    // reachable, and neither it, a folder above it, nor a folder of the
    // catalogue in it may be a junction or symbolic link, which a standard
    // user may have made to send an elevated removal elsewhere. Tells the
    // observer why not (StepFailed, with Windows' code) and returns
    // BadFolder; Success otherwise, and for a folder that is not a full path
    // (Remove says why).
    core::ExitCode CheckFolder(const std::wstring& folder);

    // The installation's files under the names it gives them (its catalogue,
    // the uninstaller excepted) and the catalogue's sub-folders once empty;
    // whatever else the folder holds stays. Returns BadFolder (a link on the
    // way, or a drive or share out of reach) or FileInUse before anything
    // goes, RemovalFailed when a file or sub-folder stayed (each told), else
    // Success. The folders stay held open while the files go. An upgrade
    // into another folder removes the earlier folder's files by this.
    core::ExitCode RemoveFiles(const Installation& installation);

    // Everything but the uninstaller itself and the folder: the files (as
    // RemoveFiles), the links the installation made (only those that start
    // the installed application), the locale value of this account, the
    // Active Setup key after a machine-wide installation, and each of the
    // target's entries that still names the folder. Goes on past a failure,
    // but keeps the entries after one, so that a second try can be started;
    // returns Success, BadFolder or FileInUse (checked first, as CheckFolder
    // and FindHeld: then nothing is removed) or RemovalFailed.
    core::ExitCode Remove(const RemovalTarget& target);

    // Last, once the uninstaller's process has ended: the uninstaller, then
    // the folder, the maker's folder above it (core::kMakerFolder) and the
    // Start-menu group, each when nothing else is left in it.
    core::ExitCode RemoveUninstaller(const RemovalTarget& target);

    // The first failure told so far, by any step.
    const std::optional<NotRemoved>& FirstFailure() const { return m_first; }

private:
    struct FilesOutcome {
        core::ExitCode code;
        bool wentOn;  // whether removing began, so the links and values may follow
    };
    FilesOutcome RemoveFilesOf(const Installation& installation);
    // where: the path the person's box names, when what is a sentence.
    void Failed(const std::wstring& what, const Failure& why, const std::wstring& where = {});
    void FileFailed(const std::wstring& path, const Failure& why);

    HMODULE m_payload;
    RemovalObserver& m_observer;
    std::optional<NotRemoved> m_first;
};

}  // namespace MyTools
