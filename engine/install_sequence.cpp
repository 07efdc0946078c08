#include "engine/install_sequence.h"

#include <new>

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "core/version_numbers.h"
#include "engine/active_setup.h"
#include "engine/folder_protection.h"
#include "engine/install_run.h"
#include "engine/leftovers.h"
#include "engine/payload_store.h"
#include "engine/shortcut.h"
#include "engine/uninstall_entry.h"
#include "win/elevation.h"
#include "win/file_system.h"
#include "win/paths.h"
#include "win/security.h"

namespace MyTools {

Failure CurrentFailure() noexcept {
    try {
        try {
            throw;
        } catch (const core::OsError& error) {
            return {error.Code(), error.Message()};
        } catch (const core::Error& error) {
            return {0, error.Message()};
        } catch (const std::bad_alloc&) {
            return {ERROR_NOT_ENOUGH_MEMORY, L"Out of memory"};
        } catch (...) {
            return {0, L"An unexpected error"};
        }
    } catch (...) {
        return {};
    }
}

core::ExitCode InstallSequence::PrepareFolder(const std::wstring& folder, bool allUsers) {
    using core::ExitCode;
    // A name Windows would refuse or alter would install somewhere the
    // value name does not point to.
    std::wstring problem = core::FolderTextProblem(folder);
    // A relative folder would follow the working folder of whatever
    // started the program.
    if (problem.empty() && !core::IsFullPath(folder)) problem = L"\"" + folder + L"\" is not a full path";
    if (!problem.empty()) {
        m_observer.FolderRefused(folder, {0, problem});
        return ExitCode::BadFolder;
    }
    // A volume or share that cannot be reached is told with Windows'
    // reason, not measured on another drive.
    if (win::NearestExistingFolder(folder).empty()) {
        const unsigned long code = win::FolderStatus(core::RootOf(folder));
        m_observer.FolderRefused(folder, {code, L"\"" + core::RootOf(folder) + L"\" cannot be reached"});
        return ExitCode::BadFolder;
    }
    // Nothing is made yet, not even the folder: a full disk or a file in
    // use stops here.
    const RunBlocker blocker = FindRunBlocker(m_payload, folder);
    if (blocker.kind != BlockerKind::None) {
        m_observer.Blocked(folder, blocker);
        return blocker.kind == BlockerKind::NoRoom ? ExitCode::DiskFull : ExitCode::FileInUse;
    }
    m_observer.Cleared(folder, blocker.room);
    const bool existed = win::IsFolder(folder);
    const bool machineWide = allUsers || win::IsElevated();
    const FolderProtection protection = existed ? FolderProtection{} : ProtectionForNewFolder(folder, machineWide);
    const SECURITY_ATTRIBUTES security = protection.descriptor.Attributes();
    if (const unsigned long code =
            MakeTargetFolder(folder, protection.descriptor ? &security : nullptr, m_createFolder);
        code != ERROR_SUCCESS) {
        m_observer.FolderNotMade(folder, {code, L"Unable to create folder: " + folder});
        return ExitCode::BadFolder;
    }
    m_observer.FolderReady(folder, !existed);
    if (protection.descriptor) m_observer.FolderProtected(folder, protection.fallback);
    // Also a folder made just now: its parent may let users rename it away.
    if (machineWide) {
        if (const std::wstring why = win::UnprotectedFolderProblem(folder); !why.empty())
            m_observer.FolderUnprotected(folder, why);
    }
    return ExitCode::Success;
}

core::InstallResult InstallSequence::Install(const std::wstring& folder, core::ProgressModel& progress) {
    // What a killed run left behind goes before this run adds its own.
    for (const std::wstring& name : RemoveLeftoverTemporaries(folder)) m_observer.Removed(core::JoinPath(folder, name));
    const core::InstallResult result = InstallInto(m_payload, folder, progress, &m_observer);
    m_observer.InstallEnded(result);
    return result;
}

core::ExitCode InstallSequence::RegisterForLaterUsers(const std::wstring& folder) {
    if (const unsigned long status = WriteActiveSetup(folder, PackageVersion); status != ERROR_SUCCESS) {
        m_observer.ActiveSetupFailed(
            {status, L"The Active Setup key HKLM\\" + std::wstring(core::kActiveSetupKey) + L" could not be written"});
        return core::ExitCode::RegistryFailed;
    }
    m_observer.ActiveSetupWritten(core::ActiveSetupVersion(PackageVersion), ActiveSetupCommand(folder));
    return core::ExitCode::Success;
}

core::ExitCode InstallSequence::Register(const InstallOptions& options) {
    const bool machineWide = options.allUsers || win::IsElevated();
    const std::wstring uninstaller = core::JoinPath(options.folder, core::kUninstallerName);
    // A copy of the program that carries the payload, so that it knows what
    // an installation of it writes. Run from the folder it installs into,
    // it is already where it belongs.
    const std::wstring self = win::ModulePath(m_payload);
    if (!win::SamePath(self, uninstaller) && !::CopyFileW(self.c_str(), uninstaller.c_str(), FALSE)) {
        m_observer.RegistrationFailed({::GetLastError(), L"The uninstaller " + uninstaller + L" could not be written"});
        return core::ExitCode::RegistryFailed;
    }
    const EntryScope scope = machineWide ? EntryScope::Machine : EntryScope::User;
    if (const unsigned long status =
            WriteUninstallEntry(scope, UninstallEntryFor(m_payload, options.folder, PackageVersion));
        status != ERROR_SUCCESS) {
        m_observer.RegistrationFailed({status, std::wstring(L"The Apps & features entry ") +
                                                   (machineWide ? L"HKLM\\" : L"HKCU\\") + core::kUninstallKey +
                                                   L" could not be written"});
        return core::ExitCode::RegistryFailed;
    }
    m_observer.Registered(machineWide, uninstaller);
    return core::ExitCode::Success;
}

core::ExitCode InstallSequence::MakeLinks(const InstallOptions& options, bool stopAtFirst) {
    // One backslash also after a drive root: C:\Tarvo.exe.
    const std::wstring target = core::JoinPath(options.folder, core::kApplicationFile);
    bool failed = false;
    for (const bool onDesktop : {true, false}) {
        if (!(onDesktop ? options.desktopLink : options.startMenuLink)) continue;
        const std::wstring place = std::wstring(options.allUsers ? L"common " : L"") +
                                   (onDesktop ? L"desktop" : L"Start menu, group " + std::wstring(core::kLinkGroup));
        const win::Result<std::wstring> link =
            SaveLink(target, L" ", options.folder, core::kLinkGroup, onDesktop, options.allUsers);
        if (link) {
            m_observer.LinkMade(place, *link);
            continue;
        }
        m_observer.LinkFailed(place, link.Why());
        failed = true;
        if (stopAtFirst) break;
    }
    return failed ? core::ExitCode::LinkFailed : core::ExitCode::Success;
}

core::ExitCode InstallSequence::Run(const InstallOptions& options, core::ProgressModel& progress) {
    if (const core::ExitCode code = PrepareFolder(options.folder, options.allUsers); code != core::ExitCode::Success) return code;
    const core::InstallResult result = Install(options.folder, progress);
    if (!core::Succeeded(result)) return core::ExitCodeOf(result);
    if (options.allUsers) {
        if (const core::ExitCode code = RegisterForLaterUsers(options.folder); code != core::ExitCode::Success)
            return code;
    }
    // Links are made even when the entry could not be: the installation is
    // usable, and the code says what is missing.
    const core::ExitCode registered = Register(options);
    const core::ExitCode linked = MakeLinks(options, false);
    return registered != core::ExitCode::Success ? registered : linked;
}

}  // namespace MyTools
