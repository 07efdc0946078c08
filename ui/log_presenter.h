#pragma once
// The installation as the log tells it: one line per step, every failure with
// Windows' code and text, so that an administrator who has only the log can
// act on it.
#include <string>

#include "core/exit_code.h"
#include "core/format.h"
#include "engine/install_log.h"
#include "engine/install_observer.h"
#include "engine/removal_sequence.h"

namespace ui {

class LogPresenter : public MyTools::InstallObserver, public MyTools::RemovalObserver {
public:
    // log must outlive the presenter.
    explicit LogPresenter(MyTools::InstallLog& log) : m_log(log) {}

    // What the log opens with: the command line, this program and its
    // version, Windows and the account.
    void Header(const std::wstring& commandLine);
    // The log's last two lines; a removal's in its own words (core::MeaningOf).
    void Ending(core::ExitCode code, bool removal = false);
    void Line(const std::wstring& text) { m_log.Line(text); }
    // core::Format's pattern and values; one value, the commonest line, is
    // passed without the array.
    void Line(const char* pattern, std::initializer_list<core::FormatArg> args = {});
    void Line(const char* pattern, const std::wstring& value);

    void EarlierFound(const MyTools::Installation& earlier) override;
    void EntryUnreadable(const MyTools::Failure& why) override;
    void FolderFromEntry(const std::wstring& folder) override;
    void VersionsNotCompared(const MyTools::Installation& earlier, const MyTools::Installation& run) override;
    void NewerInstalled(const MyTools::Installation& earlier, const MyTools::Installation& run, bool goesOn) override;
    void Moving(const MyTools::Installation& earlier, const MyTools::Installation& run) override;
    void EarlierFileKept(const std::wstring& path, const MyTools::Failure& why) override;
    void Moved(const MyTools::Installation& earlier, bool complete) override;
    void FolderRefused(const std::wstring& folder, const MyTools::Failure& why) override;
    void Blocked(const std::wstring& folder, const MyTools::RunBlocker& blocker) override;
    void Cleared(const std::wstring& folder, const MyTools::Room& room) override;
    void FolderReady(const std::wstring& folder, bool made) override;
    void FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) override;
    void FolderProtected(const std::wstring& folder, const std::optional<MyTools::Failure>& fallback) override;
    void FolderUnprotected(const std::wstring& folder, const std::wstring& why) override;
    void FileWritten(const std::wstring& path, std::optional<ULONGLONG> replacedSize) override;
    void FileFailed(const std::wstring& path, const MyTools::Failure& why) override;
    void InstallEnded(core::InstallResult result) override;
    void Removed(const std::wstring& path) override;
    void Renamed(const std::wstring& from, const std::wstring& to) override;
    void RenameFailed(const std::wstring& from, const std::wstring& to, const MyTools::Failure& why) override;
    void ValueWritten(const std::wstring& value) override;
    void ValueFailed(const std::wstring& value, const MyTools::Failure& why) override;
    void Registered(const MyTools::Installation& installation) override;
    void RegistrationFailed(const MyTools::Failure& why) override;
    void ActiveSetupWritten(const std::wstring& version, const std::wstring& command) override;
    void ActiveSetupFailed(const MyTools::Failure& why) override;
    void LinkMade(const std::wstring& place, const std::wstring& linkPath) override;
    void LinkFailed(const std::wstring& place, const MyTools::Failure& why) override;

    void Held(const MyTools::HeldFile& held) override;
    void FileRemoved(const std::wstring& path) override;
    void FileAbsent(const std::wstring& path) override;
    void FileNotRemoved(const std::wstring& path, const MyTools::Failure& why) override;
    void LinkRemoved(const std::wstring& path) override;
    void LinkKept(const std::wstring& path) override;
    void ValueRemoved(const std::wstring& value) override;
    void ActiveSetupRemoved() override;
    void EntryRemoved(MyTools::EntryScope scope) override;
    void StepFailed(const std::wstring& what, const MyTools::Failure& why) override;
    void Kept(const std::wstring& path) override;
    void FolderRemoved(const std::wstring& path) override;

private:
    MyTools::InstallLog& m_log;
};

// "<text>: <Windows' text> (<code>)", or the text alone for a failure that has
// no code of Windows'.
std::wstring FailureLine(const MyTools::Failure& failure);

}  // namespace ui
