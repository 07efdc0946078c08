#pragma once
// The removal: exactly what an installation of this payload writes, and
// nothing the user made. Told step by step to one observer, as the
// installation is; the wizard's boxes and the unattended log present it.
#include <windows.h>

#include <string>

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
    virtual void EntryRemoved(EntryScope /*scope*/) {}
    virtual void StepFailed(const std::wstring& /*what*/, const Failure& /*why*/) {}
    // What stays because the user made it: a file left in the folder, or a
    // group folder with other links.
    virtual void Kept(const std::wstring& /*path*/) {}
    virtual void FolderRemoved(const std::wstring& /*path*/) {}
};

struct RemovalOptions {
    std::wstring folder;  // the product's folder, as the entry's InstallLocation names it
    EntryScope scope = EntryScope::User;
    // The copy of the setup that runs the removal from the folder; it is
    // still running and goes last, by RemoveUninstaller.
    std::wstring uninstaller;
};

class RemovalSequence {
public:
    // Both must outlive the sequence; payload names what an installation
    // writes (its catalogue).
    RemovalSequence(HMODULE payload, RemovalObserver& observer) : m_payload(payload), m_observer(observer) {}

    // The first file of the installation held open by another program; the
    // removal must not start while one is. Never raises.
    HeldFile FindHeld(const std::wstring& folder);

    // Whether the removal may go into folder: its drive or share must be
    // reachable, and neither it, a folder above it, nor a folder of the
    // catalogue in it may be a junction or symbolic link, which a standard
    // user may have made to send an elevated removal elsewhere. Tells the
    // observer why not (StepFailed, with Windows' code) and returns
    // BadFolder; Success otherwise, and for a folder that is not a full path
    // (Remove says why). Never raises.
    core::ExitCode CheckFolder(const std::wstring& folder);

    // The installation's files under the names it gives them (its catalogue,
    // the uninstaller excepted) and the catalogue's sub-folders once empty;
    // whatever else the folder holds stays. Returns BadFolder (a link on the
    // way, or a drive or share out of reach) or FileInUse before anything
    // goes, RemovalFailed when a file or sub-folder stayed (each told), else
    // Success. The folders stay held open while the files go. An upgrade
    // into another folder removes the earlier folder's files by this.
    // Never raises.
    core::ExitCode RemoveFiles(const Installation& installation);

    // Everything but the uninstaller itself and the folder: the catalogue's
    // files under the names the installation gives them, the links it made
    // (only those that start the installed application), the locale value of
    // this account, the Active Setup key after a machine-wide installation,
    // and the entry. Goes on past a failure, but keeps the entry after one, so
    // that a second try can be started; returns Success, BadFolder or
    // FileInUse (checked first, as CheckFolder and FindHeld: then nothing is
    // removed) or RemovalFailed. The folders stay held open while it
    // removes, so none can become a link meanwhile. Never raises.
    core::ExitCode Remove(const RemovalOptions& options);

    // Last, once the uninstaller's process has ended: the uninstaller, then
    // the folder and the Start-menu group when nothing else is left in them.
    // Never raises.
    core::ExitCode RemoveUninstaller(const RemovalOptions& options);

private:
    struct FilesOutcome {
        core::ExitCode code;
        bool wentOn;  // whether removing began, so the links and values may follow
    };
    FilesOutcome RemoveFilesOf(const Installation& installation);

    HMODULE m_payload;
    RemovalObserver& m_observer;
};

}  // namespace MyTools
