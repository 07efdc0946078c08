#pragma once
// What each step of the installation did, told as it happens to one observer:
// the wizard and the unattended log are its two presenters.
#include <windows.h>

#include <optional>
#include <string>

#include "core/outcome.h"
#include "engine/installation.h"
#include "engine/run_check.h"
#include "win/failure.h"

namespace MyTools {

// Every failure carries Windows' code (0 where the failure is the program's
// own, such as a missing payload entry) and the text to show or log.
using win::Failure;

// What each step did. Every call has a default that ignores it.
class InstallObserver {
public:
    virtual ~InstallObserver() = default;

    // The entry of the run's own scope names an earlier installation.
    virtual void EarlierFound(const Installation& /*earlier*/) {}
    // The entry of the run's own scope cannot be read: nothing was made.
    virtual void EntryUnreadable(const Failure& /*why*/) {}
    // A run without /DIR goes into the folder the entry names.
    virtual void FolderFromEntry(const std::wstring& /*folder*/) {}
    // A version that is not numbers (or has more than four parts) is not
    // compared; the run goes on.
    virtual void VersionsNotCompared(const Installation& /*earlier*/, const Installation& /*run*/) {}
    // The entry names a newer version than the run's; goesOn when the run
    // installs all the same (/ALLOWDOWNGRADE, or the person said yes).
    virtual void NewerInstalled(const Installation& /*earlier*/, const Installation& /*run*/, bool /*goesOn*/) {}
    // The run installs into another folder than the earlier installation's;
    // the earlier folder's files go once the run's entry is written.
    virtual void Moving(const Installation& /*earlier*/, const Installation& /*run*/) {}
    // A file of the earlier folder that stays after a move, and why.
    virtual void EarlierFileKept(const std::wstring& /*path*/, const Failure& /*why*/) {}
    // The move ended: complete when nothing of the earlier installation stayed.
    virtual void Moved(const Installation& /*earlier*/, bool /*complete*/) {}

    // The folder cannot be the target: a name Windows would not keep, not a
    // full path, or a volume or share that cannot be reached (then with its
    // code). Nothing was made.
    virtual void FolderRefused(const std::wstring& /*folder*/, const Failure& /*why*/) {}
    // A full disk or a held file: nothing was made.
    virtual void Blocked(const std::wstring& /*folder*/, const RunBlocker& /*blocker*/) {}
    // Both checks passed; room says what was measured.
    virtual void Cleared(const std::wstring& /*folder*/, const Room& /*room*/) {}
    virtual void FolderReady(const std::wstring& /*folder*/, bool /*made*/) {}
    // A run for the whole PC made the folder with Program Files' protection;
    // fallback says why Program Files' own list could not be copied (the
    // folder is then the administrators' alone).
    virtual void FolderProtected(const std::wstring& /*folder*/, const std::optional<Failure>& /*fallback*/) {}
    // A run for the whole PC installs into a folder that users other than
    // the administrators may change, or that they may rename away; why says
    // how. The folder is the administrator's choice: the run goes on.
    virtual void FolderUnprotected(const std::wstring& /*folder*/, const std::wstring& /*why*/) {}
    virtual void FolderNotMade(const std::wstring& /*folder*/, const Failure& /*why*/) {}

    // One per file of the catalogue, in its order; replacedSize is the size of
    // the file it replaced, nothing for a new one.
    virtual void FileWritten(const std::wstring& /*path*/, std::optional<ULONGLONG> /*replacedSize*/) {}
    // The copying stopped at this file; the files before it stay.
    virtual void FileFailed(const std::wstring& /*path*/, const Failure& /*why*/) {}
    // The copying, the removals, the renames and the value are done.
    virtual void InstallEnded(core::InstallResult /*result*/) {}
    virtual void Removed(const std::wstring& /*path*/) {}
    virtual void Renamed(const std::wstring& /*from*/, const std::wstring& /*to*/) {}
    virtual void RenameFailed(const std::wstring& /*from*/, const std::wstring& /*to*/, const Failure& /*why*/) {}
    // value reads "HKCU\<key>, value <name> = <data>".
    virtual void ValueWritten(const std::wstring& /*value*/) {}
    virtual void ValueFailed(const std::wstring& /*value*/, const Failure& /*why*/) {}

    // The Apps & features entry of installation's scope and the uninstaller
    // it starts, written.
    virtual void Registered(const Installation& /*installation*/) {}
    virtual void RegistrationFailed(const Failure& /*why*/) {}
    virtual void ActiveSetupWritten(const std::wstring& /*version*/, const std::wstring& /*command*/) {}
    virtual void ActiveSetupFailed(const Failure& /*why*/) {}
    // place reads "desktop", "Start menu, group Morvik", "common desktop", ...
    virtual void LinkMade(const std::wstring& /*place*/, const std::wstring& /*linkPath*/) {}
    virtual void LinkFailed(const std::wstring& /*place*/, const Failure& /*why*/) {}
};

// Passes every call on to next, when there is one: a presenter that handles
// a few calls itself (the wizard's boxes) and lets a log hear all of them.
class ForwardingObserver : public InstallObserver {
public:
    explicit ForwardingObserver(InstallObserver* next) : m_next(next) {}
    void SetNext(InstallObserver* next) { m_next = next; }

    void EarlierFound(const Installation& earlier) override { Next().EarlierFound(earlier); }
    void EntryUnreadable(const Failure& why) override { Next().EntryUnreadable(why); }
    void FolderFromEntry(const std::wstring& folder) override { Next().FolderFromEntry(folder); }
    void VersionsNotCompared(const Installation& earlier, const Installation& run) override {
        Next().VersionsNotCompared(earlier, run);
    }
    void NewerInstalled(const Installation& earlier, const Installation& run, bool goesOn) override {
        Next().NewerInstalled(earlier, run, goesOn);
    }
    void Moving(const Installation& earlier, const Installation& run) override { Next().Moving(earlier, run); }
    void EarlierFileKept(const std::wstring& path, const Failure& why) override { Next().EarlierFileKept(path, why); }
    void Moved(const Installation& earlier, bool complete) override { Next().Moved(earlier, complete); }
    void FolderRefused(const std::wstring& folder, const Failure& why) override { Next().FolderRefused(folder, why); }
    void Blocked(const std::wstring& folder, const RunBlocker& blocker) override { Next().Blocked(folder, blocker); }
    void Cleared(const std::wstring& folder, const Room& room) override { Next().Cleared(folder, room); }
    void FolderReady(const std::wstring& folder, bool made) override { Next().FolderReady(folder, made); }
    void FolderNotMade(const std::wstring& folder, const Failure& why) override { Next().FolderNotMade(folder, why); }
    void FolderProtected(const std::wstring& folder, const std::optional<Failure>& fallback) override {
        Next().FolderProtected(folder, fallback);
    }
    void FolderUnprotected(const std::wstring& folder, const std::wstring& why) override {
        Next().FolderUnprotected(folder, why);
    }
    void FileWritten(const std::wstring& path, std::optional<ULONGLONG> replaced) override {
        Next().FileWritten(path, replaced);
    }
    void FileFailed(const std::wstring& path, const Failure& why) override { Next().FileFailed(path, why); }
    void InstallEnded(core::InstallResult result) override { Next().InstallEnded(result); }
    void Removed(const std::wstring& path) override { Next().Removed(path); }
    void Renamed(const std::wstring& from, const std::wstring& to) override { Next().Renamed(from, to); }
    void RenameFailed(const std::wstring& from, const std::wstring& to, const Failure& why) override {
        Next().RenameFailed(from, to, why);
    }
    void ValueWritten(const std::wstring& value) override { Next().ValueWritten(value); }
    void ValueFailed(const std::wstring& value, const Failure& why) override { Next().ValueFailed(value, why); }
    void ActiveSetupWritten(const std::wstring& version, const std::wstring& command) override {
        Next().ActiveSetupWritten(version, command);
    }
    void ActiveSetupFailed(const Failure& why) override { Next().ActiveSetupFailed(why); }
    void Registered(const Installation& installation) override { Next().Registered(installation); }
    void RegistrationFailed(const Failure& why) override { Next().RegistrationFailed(why); }
    void LinkMade(const std::wstring& place, const std::wstring& linkPath) override {
        Next().LinkMade(place, linkPath);
    }
    void LinkFailed(const std::wstring& place, const Failure& why) override { Next().LinkFailed(place, why); }

private:
    InstallObserver& Next() { return m_next ? *m_next : m_quiet; }

    InstallObserver* m_next;
    InstallObserver m_quiet;
};

}  // namespace MyTools
