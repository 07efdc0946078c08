#pragma once
// Which installation a removal removes, and what it needs for that: the one
// rule that the removal, the /LOG check and the copy in the temporary
// folder all ask, so that none of them guesses a folder of its own.
//
// /DIR names the folder. Without it, the installation's own uninstaller
// (<folder>\uninstall.exe, with an entry naming <folder>) removes its
// folder; a setup program started anywhere else (a download folder, a
// deployment tool's cache) removes the one folder the entries name. The
// folder the program was started from is never touched unless it is that
// installation's: the download folder that holds setup.exe may hold files of
// the same names as the installation's, and they are the person's.
#include <optional>
#include <string>
#include <vector>

#include "core/exit_code.h"
#include "engine/removal_sequence.h"
#include "engine/uninstall_entry.h"
#include "win/failure.h"

namespace MyTools {

// The entries of both scopes as they stand: absent, failed, or a folder.
struct EntriesFound {
    win::Result<std::optional<RecordedEntry>> machine;
    win::Result<std::optional<RecordedEntry>> user;
};

EntriesFound ReadEntries();

// A folder that holds an installation, and what says so: an entry, or (no
// entry) that this program is the uninstaller in it, beside Tarvo.exe.
struct FolderFound {
    std::wstring folder;
    std::optional<EntryScope> entry;
};

struct RemovalChoice {
    // Success: target is what goes. UnknownProduct: no entry names a folder,
    // or /DIR names a folder that no entry names and that is not there (on
    // a drive or share that is: one out of reach is the removal's to refuse).
    // BadCommandLine: no /DIR, and there are installations in two folders
    // (folders names them): the entries name two, or they name another than
    // the uninstaller's own, which holds an installation (an entry edited by
    // hand). SetupFault: an entry cannot be read (failure says why); nothing
    // can be told to be whose.
    core::ExitCode code = core::ExitCode::Success;
    RemovalTarget target;
    std::vector<FolderFound> folders;
    std::optional<Failure> failure;
};

// program: this program's own path (win::ModulePath()); folder: /DIR as
// given. Folders are compared as the file system compares names
// (win::SamePath) after core::TargetFolderText, so a trailing backslash or
// æ for Æ is the same folder.
RemovalChoice ChooseRemoval(const std::wstring& program, const std::optional<std::wstring>& folder,
                            const EntriesFound& entries);

// Whether this run is the installation's own uninstaller, running from the
// folder it removes: a copy of it in the temporary folder must do the removal.
bool RunsFromFolder(const RemovalTarget& target, const std::wstring& program);

// Whether the removal needs an elevated administrator that this run is not:
// a machine-wide entry names the folder, and the entry, the common links and
// the Active Setup key are the administrators'. A removal without one would
// leave the entry listing a program that is gone.
bool NeedsElevation(const RemovalTarget& target, bool elevated);

}  // namespace MyTools
