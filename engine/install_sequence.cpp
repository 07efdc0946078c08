#include "engine/install_sequence.h"

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "core/version_numbers.h"
#include "engine/active_setup.h"
#include "engine/folder_protection.h"
#include "engine/install_run.h"
#include "engine/leftovers.h"
#include "engine/removal_sequence.h"
#include "engine/shortcut.h"
#include "engine/uninstall_entry.h"
#include "win/file_system.h"
#include "win/paths.h"
#include "win/security.h"

namespace MyTools {

core::ExitCode RunExitCode(core::InstallResult installed, core::ExitCode registered, core::ExitCode linked) {
    if (!core::Succeeded(installed)) return core::ExitCodeOf(installed);
    return registered != core::ExitCode::Success ? registered : linked;
}

win::Result<std::optional<Installation>> InstallSequence::FindEarlier(EntryScope scope) {
    const win::Result<std::optional<RecordedEntry>> entry = ReadUninstallEntry(scope);
    if (!entry) {
        m_observer.EntryUnreadable(entry.Why());
        return entry.Why();
    }
    if (!*entry) return std::optional<Installation>{};
    const Installation earlier{(*entry)->folder, scope, (*entry)->version};
    m_observer.EarlierFound(earlier);
    return std::optional<Installation>{earlier};
}

core::ExitCode InstallSequence::Weigh(const Installation& run, const Installation& earlier, Earlier& found) {
    Earlier weighed{earlier};
    if (const std::optional<int> order = core::CompareVersions(earlier.version, run.version)) {
        weighed.newer = *order > 0;
    } else {
        m_observer.VersionsNotCompared(earlier, run);
    }
    // A folder text that PrepareFolder refuses is refused there, with its
    // own reason; made absolute here it could pass for a folder inside.
    if (!core::FolderTextProblem(run.folder).empty() || !core::IsFullPath(run.folder)) {
        found = std::move(weighed);
        return core::ExitCode::Success;
    }
    const win::Result<FolderRelation> relation = RelationOf(run.folder, earlier.folder);
    if (!relation) {
        m_observer.FolderRefused(run.folder, relation.Why());
        return core::ExitCode::BadFolder;
    }
    if (*relation == FolderRelation::Nested) {
        // Moving would remove the new installation's files with the old
        // ones, or leave the old ones inside the new.
        m_observer.FolderRefused(run.folder,
                                 {0, core::Format("\"{}\" and \"{}\", where version {} is installed, lie one inside "
                                                  "the other",
                                                  {run.folder, earlier.folder, earlier.version})});
        return core::ExitCode::BadFolder;
    }
    weighed.moves = *relation == FolderRelation::Apart;
    weighed.sameFolder = *relation == FolderRelation::Same;
    found = std::move(weighed);
    return core::ExitCode::Success;
}

core::ExitCode InstallSequence::PrepareFolder(const Installation& installation) {
    using core::ExitCode;
    const std::wstring& folder = installation.folder;
    // A name Windows would refuse or alter would install somewhere the
    // value name does not point to.
    std::wstring problem = core::FolderTextProblem(folder);
    // A relative folder would follow the working folder of whatever
    // started the program.
    if (problem.empty() && !core::IsFullPath(folder)) problem = core::Format("\"{}\" is not a full path", {folder});
    if (!problem.empty()) {
        m_observer.FolderRefused(folder, {0, problem});
        return ExitCode::BadFolder;
    }
    // A volume or share that cannot be reached is told with Windows'
    // reason, not measured on another drive.
    if (win::NearestExistingFolder(folder).empty()) {
        const unsigned long code = win::FolderStatus(core::RootOf(folder));
        m_observer.FolderRefused(folder, {code, core::Format("\"{}\" cannot be reached", {core::RootOf(folder)})});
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
    const bool machineWide = installation.scope == EntryScope::Machine;
    const FolderProtection protection = existed ? FolderProtection{} : ProtectionForNewFolder(folder, machineWide);
    const SECURITY_ATTRIBUTES security = protection.descriptor.Attributes();
    if (const unsigned long code =
            MakeTargetFolder(folder, protection.descriptor ? &security : nullptr, m_createFolder);
        code != ERROR_SUCCESS) {
        m_observer.FolderNotMade(folder, win::StatusFailure(code, "Unable to create folder: {}", folder));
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

core::InstallResult InstallSequence::Install(const Installation& installation, core::ProgressModel& progress) {
    const std::wstring& folder = installation.folder;
    // What a killed run left behind goes before this run adds its own.
    for (const std::wstring& name : RemoveLeftoverTemporaries(folder)) m_observer.Removed(core::JoinPath(folder, name));
    const core::InstallResult result = InstallInto(m_payload, folder, progress, &m_observer);
    m_observer.InstallEnded(result);
    return result;
}

core::ExitCode InstallSequence::RegisterForLaterUsers(const Installation& installation) {
    if (const unsigned long status = WriteActiveSetup(installation.folder, installation.version);
        status != ERROR_SUCCESS) {
        m_observer.ActiveSetupFailed(
            {status, core::Format("The Active Setup key HKLM\\{} could not be written", {core::kActiveSetupKey})});
        return core::ExitCode::RegistryFailed;
    }
    m_observer.ActiveSetupWritten(core::ActiveSetupVersion(installation.version),
                                  ActiveSetupCommand(installation.folder));
    return core::ExitCode::Success;
}

core::ExitCode InstallSequence::Register(const Installation& installation) {
    const std::wstring uninstaller = installation.Uninstaller();
    // A copy of the program that carries the payload, so that it knows what
    // an installation of it writes. Run from the folder it installs into,
    // it is already where it belongs.
    const std::wstring self = win::ModulePath(m_payload);
    if (!win::SamePath(self, uninstaller) && !::CopyFileW(self.c_str(), uninstaller.c_str(), FALSE)) {
        m_observer.RegistrationFailed(
            {::GetLastError(), core::Format("The uninstaller {} could not be written", {uninstaller})});
        return core::ExitCode::RegistryFailed;
    }
    if (const unsigned long status = WriteUninstallEntry(
            installation.scope, UninstallEntryFor(m_payload, installation.folder, installation.version));
        status != ERROR_SUCCESS) {
        m_observer.RegistrationFailed(
            {status, core::Format("The Apps & features entry {} could not be written",
                                  {EntryKeyName(installation.scope)})});
        return core::ExitCode::RegistryFailed;
    }
    m_observer.Registered(installation);
    return core::ExitCode::Success;
}

namespace {

// What the removal of the earlier folder's files tells, as the run's
// observer hears it: files gone are removals of the run, files that stay
// are told with why.
class EarlierFiles : public RemovalObserver {
public:
    explicit EarlierFiles(InstallObserver& observer) : m_observer(observer) {}

    bool complete = true;

    void Held(const HeldFile& held) override {
        Keep(held.path, {ERROR_SHARING_VIOLATION,
                         core::Format("In use by {}", {held.program.empty() ? core::FormatArg("another program")
                                                                            : core::FormatArg(held.program)})});
    }
    void FileRemoved(const std::wstring& path) override { m_observer.Removed(path); }
    void FolderRemoved(const std::wstring& path) override { m_observer.Removed(path); }
    void FileNotRemoved(const std::wstring& path, const Failure& why) override { Keep(path, why); }
    void StepFailed(const std::wstring& what, const Failure& why) override { Keep(what, why); }

private:
    void Keep(const std::wstring& path, const Failure& why) {
        complete = false;
        m_observer.EarlierFileKept(path, why);
    }

    InstallObserver& m_observer;
};

}  // namespace

void InstallSequence::MoveFrom(const Installation& earlier) {
    EarlierFiles heard(m_observer);
    const core::ExitCode code = RemovalSequence(m_payload, heard).RemoveFiles(earlier);
    bool complete = code == core::ExitCode::Success && heard.complete;
    // Its uninstaller goes only with the rest: a folder that keeps files of
    // the installation keeps the program that removes them.
    const std::wstring uninstaller = earlier.Uninstaller();
    if (complete && win::IsFile(uninstaller)) {
        if (::DeleteFileW(uninstaller.c_str())) {
            m_observer.Removed(uninstaller);
        } else {
            m_observer.EarlierFileKept(uninstaller, win::LastFailure("Unable to delete {}", uninstaller));
            complete = false;
        }
    }
    // The folder goes when the person left nothing in it.
    if (complete && ::RemoveDirectoryW(earlier.folder.c_str())) m_observer.Removed(earlier.folder);
    m_observer.Moved(earlier, complete);
}

core::ExitCode InstallSequence::MakeLinks(const Installation& installation, bool desktopLink, bool startMenuLink,
                                          bool stopAtFirst) {
    // One backslash also after a drive root: C:\Tarvo.exe.
    const std::wstring target = installation.Application();
    bool failed = false;
    for (const LinkLocation& place : installation.LinkPlaces()) {
        if (!(place.onDesktop ? desktopLink : startMenuLink)) continue;
        const std::wstring name = core::Format(place.onDesktop ? "{}desktop" : "{}Start menu, group {}",
                                               {place.common ? "common " : "", core::kLinkGroup});
        const win::Result<std::wstring> link =
            SaveLink(target, L" ", installation.folder, core::kLinkGroup, place.onDesktop, place.common);
        if (link) {
            m_observer.LinkMade(name, *link);
            continue;
        }
        m_observer.LinkFailed(name, link.Why());
        failed = true;
        if (stopAtFirst) break;
    }
    return failed ? core::ExitCode::LinkFailed : core::ExitCode::Success;
}

core::ExitCode InstallSequence::Run(const InstallOptions& options, core::ProgressModel& progress) {
    using core::ExitCode;
    Installation run = options.installation;
    const win::Result<std::optional<Installation>> earlier = FindEarlier(run.scope);
    if (!earlier) return ExitCode::BadFolder;
    Earlier found;
    if (*earlier) {
        // Where the tools that start it without /DIR expect the upgrade:
        // where the entry says it is. A folder there that cannot be used is
        // refused below, never traded for the default.
        if (!options.folderGiven) {
            run.folder = core::TargetFolderText((*earlier)->folder);
            m_observer.FolderFromEntry(run.folder);
        }
        if (const ExitCode code = Weigh(run, **earlier, found); code != ExitCode::Success) return code;
        if (found.sameFolder) run.folder = core::TargetFolderText(found.installation.folder);
        if (found.newer) {
            m_observer.NewerInstalled(**earlier, run, options.allowDowngrade);
            if (!options.allowDowngrade) return ExitCode::NewerInstalled;
        }
        if (found.moves) m_observer.Moving(**earlier, run);
    }
    if (const ExitCode code = PrepareFolder(run); code != ExitCode::Success) return code;
    const core::InstallResult result = Install(run, progress);
    if (!core::Succeeded(result)) return RunExitCode(result, ExitCode::Success, ExitCode::Success);
    if (run.ForEveryUser()) {
        if (const ExitCode code = RegisterForLaterUsers(run); code != ExitCode::Success) return code;
    }
    // Links are made even when the entry could not be: the installation is
    // usable, and the code says what is missing.
    const ExitCode registered = Register(run);
    // The earlier folder is left only once the new one is listed in its place.
    if (found.moves && registered == ExitCode::Success) MoveFrom(found.installation);
    const ExitCode linked = MakeLinks(run, options.desktopLink, options.startMenuLink, false);
    return RunExitCode(result, registered, linked);
}

}  // namespace MyTools
