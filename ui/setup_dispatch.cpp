#include "ui/setup_dispatch.h"

#include <iterator>
#include <optional>
#include <string>

#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/payload_digests.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/install_log.h"
#include "engine/installation.h"
#include "engine/payload_check.h"
#include "engine/payload_store.h"
#include "engine/removal_choice.h"
#include "toolkit/toolkit.h"
#include "ui/log_presenter.h"
#include "ui/removal.h"
#include "ui/unattended.h"
#include "win/callback.h"
#include "win/elevation.h"
#include "win/file_system.h"
#include "win/last_words.h"
#include "win/paths.h"
#include "win/single_setup.h"

namespace ui {

namespace {

using core::ExitCode;

// Why the file /LOG names cannot be the log, or empty. A log must never land
// on what the run writes or removes (it would be held open by the log, or
// appended to, or the run would end on it), nor on a device or a folder;
// decided before anything is opened.
// removal: the choice of a removal (nothing for an installation); a removal
// that removes nothing writes nothing the log could land on.
std::wstring LogProblem(const std::wstring& path, const core::SetupOptions& options,
                        const std::optional<MyTools::RemovalChoice>& removal) {
    if (std::wstring problem = core::LogPathProblem(path); !problem.empty()) return core::Format("/LOG: {}", {problem});
    if (win::IsFolder(path)) return core::Format("/LOG: \"{}\" is a folder, not a file", {path});
    if (removal && removal->code != ExitCode::Success) return {};
    // An installation without /DIR goes where the entry of its scope says.
    const std::wstring folder =
        removal ? removal->target.installation.folder
        : options.folder
            ? core::TargetFolderText(*options.folder)
            : MyTools::UpgradeFolder(MyTools::InstallationOfRun(L"", L"", options.allUsers, win::IsElevated()).scope)
                  .value_or(core::TargetFolderText(core::kDefaultTargetFolder));
    const MyTools::Installation installation{.folder = folder, .scope = {}, .version = {}};
    // As the system reads the path: "..", forward slashes and the working
    // folder's drive resolved.
    const std::wstring full = win::FullPath(path);
    for (const MyTools::InstalledName& name :
         installation.Names(MyTools::CatalogueFileLines(MyTools::PayloadModule()))) {
        if (win::SamePath(name.path, path) || win::SamePath(name.path, full))
            return core::Format("/LOG: \"{}\" is a file that the installation writes or the removal removes", {path});
    }
    return {};
}

// The help as log lines: its tabs become spaces.
void LogHelp(LogPresenter& log) {
    std::wstring text = core::CommandLineHelpText();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(L'\r', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        for (wchar_t& c : line)
            if (c == L'\t') c = L' ';
        if (!line.empty()) log.Line("Help: {}", line);
        start = end + 1;
    }
}

ExitCode Dispatch(const std::wstring& line, core::ParsedCommandLine& parsed, MyTools::InstallLog& installLog,
                  const win::Callback<ExitCode(const WizardStart&)>& wizard,
                  const std::optional<MyTools::RemovalChoice>& removal) {
    const core::SetupOptions& options = parsed.options;
    const bool unattended = options.Unattended();
    LogPresenter log(installLog);
    log.Header(line);

    if (!parsed.problem.empty()) {
        if (unattended) {
            log.Line("Bad command line: {}; nothing was installed", parsed.problem);
        } else {
            toolkit::ShowErrorBox(nullptr, core::Format("{}.\r\rsetup.exe /? lists the switches.", {parsed.problem}));
        }
        return ExitCode::BadCommandLine;
    }
    if (options.help) {
        if (unattended)
            LogHelp(log);
        else
            toolkit::ShowMessageBox(nullptr, core::CommandLineHelpText(), toolkit::ApplicationTitle(),
                                    MB_ICONINFORMATION | MB_OK);
        return ExitCode::Success;
    }
    // A removal that needs an administrator asks for one before the lock:
    // the elevated run takes it, while this one waits for its code.
    if (removal) {
        if (const std::optional<ExitCode> ended = BeforeRemoval(options, line, *removal, log)) return *ended;
    }
    // One setup at a time on the whole PC: two runs into one folder race
    // each other's renames. The second part of a removal is the same run as
    // its first, which holds the object until it has the result.
    win::SingleSetup single(win::IsElevated());
    if (!options.removing) {
        const win::SingleSetup::Claim claim = single.Acquire();
        if (claim == win::SingleSetup::Claim::Busy) {
            log.Line("Another setup is running on this PC; nothing was done");
            if (!unattended)
                toolkit::ShowErrorBox(nullptr, core::Format("Another installation is already in progress. Wait until "
                                                            "it has ended, then try again."));
            return ExitCode::AnotherSetupRunning;
        }
        if (claim == win::SingleSetup::Claim::Unknown)
            log.Line(FailureLine({single.Error(), L"Whether another setup runs cannot be told; going on"}));
        if (claim == win::SingleSetup::Claim::Foreign) {
            if (single.Error() != ERROR_SUCCESS)
                log.Line(FailureLine({single.Error(), core::Format("The one-setup lock {} cannot be opened, so no "
                                                                   "setup made it; going on",
                                                                   {win::kSingleSetupName})}));
            else
                log.Line(
                    "The one-setup lock {} is owned by {}, neither SYSTEM nor the administrators, so no setup "
                    "made it; going on",
                    {win::kSingleSetupName, single.Owner()});
        }
    }
    // A damaged download must not install as a success; nothing is written
    // and no window opens before this.
    if (const auto damaged = MyTools::FindDamagedEntry(MyTools::PayloadModule())) {
        log.Line("Payload check: {}", core::DamagedSetupText(*damaged));
        if (!unattended)
            ::MessageBoxW(nullptr, core::DamagedSetupText(*damaged).c_str(), L"Error", MB_ICONERROR | MB_OK);
        return ExitCode::DamagedSetup;
    }
    log.Line("Payload check: every packed file is as it was packed");
    if (removal) return RunRemoval(options, removal->target, log);
    if (unattended) return RunUnattended(options, log);
    // A broken start (COM, a window or the content missing) is the wizard's
    // to report: it ends with SetupFault.
    return wizard({options.folder, installLog.Open() ? &log : nullptr});
}

}  // namespace

ExitCode RunSetup(const wchar_t* commandLine, const win::Callback<ExitCode(const WizardStart&)>& wizard) {
    const std::wstring line = commandLine ? commandLine : L"";
    core::ParsedCommandLine parsed = core::ParseCommandLine(line);
    // Which installation a removal removes is decided once: the /LOG check
    // and the removal read the same answer.
    std::optional<MyTools::RemovalChoice> removal;
    if (parsed.options.uninstall)
        removal = MyTools::ChooseRemoval(win::ModulePath(), parsed.options.folder, MyTools::ReadEntries());
    MyTools::InstallLog installLog;
    if (parsed.options.log) {
        // The log tells also why the rest of the command line is refused.
        std::wstring problem = LogProblem(*parsed.options.log, parsed.options, removal);
        if (problem.empty()) {
            installLog = MyTools::InstallLog(*parsed.options.log, win::IsElevated());
            if (removal) installLog.Tag(RemovalLogTag(parsed.options, ::GetCurrentProcessId()));
            if (const std::optional<win::Failure>& refused = installLog.Refusal())
                problem = core::Format("/LOG: {}", {FailureLine(*refused)});
        }
        if (parsed.problem.empty()) parsed.problem = std::move(problem);
    }
    // Memory that runs out, or a fault of the program, ends the run in
    // this log too, with its own last words.
    const win::LastWordsLog lastWords(installLog.File());
    const ExitCode code = Dispatch(line, parsed, installLog, wizard, removal);
    LogPresenter(installLog).Ending(code, parsed.options.uninstall);
    return code;
}

}  // namespace ui
