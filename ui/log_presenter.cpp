#include "ui/log_presenter.h"

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/outcome.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "ui/run_blocker_text.h"
#include "win/elevation.h"
#include "win/os_error.h"
#include "win/paths.h"
#include "win/system_info.h"
#include "win/version_resource.h"

namespace ui {

namespace {

std::wstring FileNameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

std::wstring EntryKey(MyTools::EntryScope scope) {
    return (scope == MyTools::EntryScope::Machine ? L"HKLM\\" : L"HKCU\\") + std::wstring(core::kUninstallKey);
}

std::wstring Bytes(ULONGLONG count) { return core::DecimalText(static_cast<long long>(count)) + L" bytes"; }

}  // namespace

std::wstring FailureLine(const MyTools::Failure& failure) {
    if (failure.code == 0) return failure.text;
    // An error the platform layer raised carries the system's text already.
    const std::wstring message = win::SystemMessage(failure.code);
    const std::wstring code = failure.code >= 0x80000000u ? L"0x" + core::HexText(failure.code, 8)
                                                          : core::DecimalText(static_cast<long long>(failure.code));
    if (failure.text.ends_with(message)) return failure.text + L" (" + code + L")";
    return failure.text + L": " + message + L" (" + code + L")";
}

void LogPresenter::Header(const std::wstring& commandLine) {
    // The account's name may take a question to a domain controller: asked
    // only when a log will hold the answer.
    if (!m_log.Open()) return;
    m_log.Line(L"Setup started: " + commandLine);
    m_log.Line(L"Setup program " + win::ModulePath() + L", version " +
               win::ModuleFileVersion(nullptr).value_or(L"unknown"));
    m_log.Line(win::WindowsDescription() + L"; account " + win::AccountName() +
               (win::IsElevated() ? L", elevated" : L", not elevated"));
}

void LogPresenter::Ending(core::ExitCode code, bool removal) {
    const char* meaning = core::MeaningOf(code, removal);
    m_log.Line(L"Outcome: " + std::wstring(meaning, meaning + std::char_traits<char>::length(meaning)));
    m_log.Line(L"Exit code " + core::DecimalText(static_cast<long long>(code)));
}

void LogPresenter::EarlierFound(const MyTools::Installation& earlier) {
    m_log.Line(L"Installed: version " + earlier.version + L" in " + earlier.folder + L" (" + EntryKey(earlier.scope) +
               L")");
}

void LogPresenter::EntryUnreadable(const MyTools::Failure& why) {
    m_log.Line(FailureLine(why) + L"; nothing was installed");
}

void LogPresenter::FolderFromEntry(const std::wstring& folder) {
    m_log.Line(L"No /DIR: installing into the installed version's folder " + folder);
}

void LogPresenter::VersionsNotCompared(const MyTools::Installation& earlier, const MyTools::Installation& run) {
    m_log.Line(L"Versions not compared: " + earlier.version + L" (installed) and " + run.version +
               L" (this setup) are not both numbers separated by dots, at most four");
}

void LogPresenter::NewerInstalled(const MyTools::Installation& earlier, const MyTools::Installation& run, bool goesOn) {
    m_log.Line(L"A newer version is installed: " + earlier.version + L", this setup has " + run.version +
               (goesOn ? L"; installing it all the same" : L"; nothing was installed (/ALLOWDOWNGRADE installs it)"));
}

void LogPresenter::Moving(const MyTools::Installation& earlier, const MyTools::Installation& run) {
    m_log.Line(L"Moving the installation from " + earlier.folder + L" to " + run.folder +
               L"; the earlier folder's files go once the new entry is written");
}

void LogPresenter::EarlierFileKept(const std::wstring& path, const MyTools::Failure& why) {
    m_log.Line(L"Not removed from the earlier folder: " + path + L": " + FailureLine(why));
}

void LogPresenter::Moved(const MyTools::Installation& earlier, bool complete) {
    m_log.Line(complete ? L"Moved: nothing of the installation is left in " + earlier.folder
                        : L"Moved, but files of the installation stay in " + earlier.folder +
                              L", with its uninstaller " + earlier.Uninstaller());
}

void LogPresenter::FolderRefused(const std::wstring& folder, const MyTools::Failure& why) {
    m_log.Line(L"Unable to create folder: " + folder + L". " + FailureLine(why) + L".");
}

void LogPresenter::Blocked(const std::wstring& folder, const MyTools::RunBlocker& blocker) {
    if (blocker.kind == MyTools::BlockerKind::NoRoom) {
        m_log.Line(L"Not enough free space to install into " + folder + L": the installation needs " +
                   Bytes(blocker.room.needed) + L"; " + Bytes(blocker.room.free) + L" are free");
    } else {
        m_log.Line(HeldFileText(blocker.held));
    }
}

void LogPresenter::Cleared(const std::wstring& folder, const MyTools::Room& room) {
    m_log.Line(L"Target folder " + folder);
    m_log.Line(room.known
                   ? L"Room: the installation needs " + Bytes(room.needed) + L"; " + Bytes(room.free) + L" are free"
                   : std::wstring(L"Room: the free space cannot be read"));
    m_log.Line(L"Files in use: none of the files to replace is held open");
}

void LogPresenter::FolderReady(const std::wstring& folder, bool made) {
    m_log.Line(made ? L"Target folder made: " + folder : L"Target folder exists: " + folder);
}

void LogPresenter::FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) {
    m_log.Line(FailureLine({why.code, L"Unable to create folder: " + folder}));
}

void LogPresenter::FolderProtected(const std::wstring& folder, const std::optional<MyTools::Failure>& fallback) {
    if (!fallback) {
        m_log.Line(L"Target folder protected as a folder in Program Files: " + folder);
        return;
    }
    m_log.Line(L"Target folder protected for administrators only (users may read and start): " + folder + L". " +
               FailureLine(*fallback) + L".");
}

void LogPresenter::FolderUnprotected(const std::wstring& folder, const std::wstring& why) {
    m_log.Line(L"Warning: " + why + L"; a standard user could change what an administrator starts from " + folder +
               L". The installation goes on into the folder chosen");
}

void LogPresenter::FileWritten(const std::wstring& path, std::optional<ULONGLONG> replacedSize) {
    // The catalogue lists itself; the copying removes it once done.
    if (core::EqualsIgnoringCase(FileNameOf(path), core::kCatalogueFile))
        m_log.Line(L"Written " + path + L" (the catalogue) and removed again");
    else
        m_log.Line(L"Written " + path + (replacedSize ? L" (replaced, was " + Bytes(*replacedSize) + L")" : L" (new)"));
}

void LogPresenter::FileFailed(const std::wstring& path, const MyTools::Failure& why) {
    m_log.Line(L"Could not write " + path + L": " + FailureLine(why));
}

void LogPresenter::InstallEnded(core::InstallResult result) {
    m_log.Line(core::Succeeded(result) ? std::wstring(L"Files, language modules and registry value in place")
                                       : std::wstring(core::OutcomeLine(result)));
}

void LogPresenter::Removed(const std::wstring& path) { m_log.Line(L"Removed " + path); }

void LogPresenter::Renamed(const std::wstring& from, const std::wstring& to) {
    m_log.Line(L"Renamed " + from + L" to " + to);
}

void LogPresenter::RenameFailed(const std::wstring&, const std::wstring&, const MyTools::Failure& why) {
    m_log.Line(FailureLine(why));
}

void LogPresenter::ValueWritten(const std::wstring& value) { m_log.Line(L"Registry value written: " + value); }

void LogPresenter::ValueFailed(const std::wstring&, const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

void LogPresenter::ActiveSetupWritten(const std::wstring& version, const std::wstring& command) {
    m_log.Line(L"Active Setup key written: HKLM\\" + std::wstring(core::kActiveSetupKey) + L", Version " + version +
               L", StubPath " + command);
}

void LogPresenter::Registered(const MyTools::Installation& installation) {
    m_log.Line(L"Apps & features entry written: " + EntryKey(installation.scope) + L", version " +
               installation.version + L"; uninstaller " + installation.Uninstaller());
}

void LogPresenter::RegistrationFailed(const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

void LogPresenter::ActiveSetupFailed(const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

void LogPresenter::LinkMade(const std::wstring& place, const std::wstring& linkPath) {
    m_log.Line(L"Link made: " + FileNameOf(linkPath) + L" on the " + place + L": " + linkPath);
}

void LogPresenter::LinkFailed(const std::wstring& place, const MyTools::Failure& why) {
    m_log.Line(L"Link failed on the " + place + L": " + FailureLine(why));
}

void LogPresenter::Held(const MyTools::HeldFile& held) { m_log.Line(HeldFileText(held) + L"; nothing was removed"); }

void LogPresenter::FileRemoved(const std::wstring& path) { m_log.Line(L"Removed " + path); }

void LogPresenter::FileAbsent(const std::wstring& path) { m_log.Line(L"Already gone: " + path); }

void LogPresenter::FileNotRemoved(const std::wstring& path, const MyTools::Failure& why) {
    m_log.Line(L"Could not remove " + path + L": " + FailureLine(why));
}

void LogPresenter::LinkRemoved(const std::wstring& path) { m_log.Line(L"Link removed: " + path); }

void LogPresenter::LinkKept(const std::wstring& path) { m_log.Line(L"Link kept, it starts another program: " + path); }

void LogPresenter::ValueRemoved(const std::wstring& value) { m_log.Line(L"Registry value removed: " + value); }

void LogPresenter::ActiveSetupRemoved() {
    m_log.Line(L"Active Setup key removed: HKLM\\" + std::wstring(core::kActiveSetupKey));
}

void LogPresenter::EntryRemoved(MyTools::EntryScope scope) {
    m_log.Line(std::wstring(L"Apps & features entry removed: ") +
               (scope == MyTools::EntryScope::Machine ? L"HKLM\\" : L"HKCU\\") + core::kUninstallKey);
}

void LogPresenter::StepFailed(const std::wstring& what, const MyTools::Failure& why) {
    m_log.Line(what + L": " + FailureLine(why));
}

void LogPresenter::Kept(const std::wstring& path) { m_log.Line(L"Kept, not made by the installation: " + path); }

void LogPresenter::FolderRemoved(const std::wstring& path) { m_log.Line(L"Folder removed: " + path); }

}  // namespace ui
