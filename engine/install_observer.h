#pragma once
// What each step of the installation did, told as it happens to one observer:
// the wizard and the unattended log are its two presenters.
#include <windows.h>

#include <optional>
#include <string>

#include "core/outcome.h"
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

    // The Apps & features entry (under HKLM or HKCU) and the uninstaller it
    // starts, written.
    virtual void Registered(bool /*machineWide*/, const std::wstring& /*uninstaller*/) {}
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
    void Registered(bool machineWide, const std::wstring& uninstaller) override {
        Next().Registered(machineWide, uninstaller);
    }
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

// The failure being handled: call it only inside a catch block. Windows'
// code where the error carries one, the error's own text. Its last user is
// the removal sequence, which still catches what the throwing forms raise.
Failure CurrentFailure() noexcept;

}  // namespace MyTools
