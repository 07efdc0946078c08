#include "ui/setup_dispatch.h"

#include <iterator>
#include <optional>
#include <string>

#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/file_name.h"
#include "core/payload_digests.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/install_log.h"
#include "engine/payload_check.h"
#include "engine/payload_store.h"
#include "toolkit/toolkit.h"
#include "ui/log_presenter.h"
#include "ui/removal.h"
#include "ui/unattended.h"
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
std::wstring LogProblem(const std::wstring& path, const core::SetupOptions& options) {
    if (std::wstring problem = core::LogPathProblem(path); !problem.empty()) return L"/LOG: " + problem;
    if (win::IsFolder(path)) return L"/LOG: \"" + path + L"\" is a folder, not a file";
    // A removal takes the folder it removes as ui/removal.cpp does: /DIR,
    // else the uninstaller's own.
    const std::wstring folder = core::TargetFolderText(options.folder.value_or(
        options.uninstall ? core::ExtractFolderPart(win::ModulePath()) : std::wstring(core::kDefaultTargetFolder)));
    std::vector<std::wstring> names = MyTools::CatalogueFileLines(MyTools::PayloadModule());
    names.emplace_back(core::kCatalogueFile);
    names.emplace_back(core::kUninstallerName);
    for (const core::LanguageModule& module : core::kLanguageModules) names.emplace_back(module.installed);
    names.insert(names.end(), std::begin(core::kObsoleteFiles), std::end(core::kObsoleteFiles));
    // As the system reads the path: "..", forward slashes and the working
    // folder's drive resolved.
    const std::wstring full = win::FullPath(path);
    for (const std::wstring& name : names) {
        const std::wstring file = core::JoinPath(folder, name);
        if (core::EqualsIgnoringCase(file, path) || core::EqualsIgnoringCase(file, full))
            return L"/LOG: \"" + path + L"\" is a file that the installation writes or the removal removes";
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
        if (!line.empty()) log.Line(L"Help: " + line);
        start = end + 1;
    }
}

ExitCode Dispatch(const std::wstring& line, core::ParsedCommandLine& parsed, MyTools::InstallLog& installLog,
                  const std::function<ExitCode(const WizardStart&)>& wizard) {
    const core::SetupOptions& options = parsed.options;
    const bool unattended = options.Unattended();
    LogPresenter log(installLog);
    log.Header(line);

    if (!parsed.problem.empty()) {
        if (unattended) {
            log.Line(L"Bad command line: " + parsed.problem + L"; nothing was installed");
        } else {
            toolkit::ShowErrorBox(nullptr, parsed.problem + L".\r\rsetup.exe /? lists the switches.");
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
    // One setup at a time on the whole PC: two runs into one folder race
    // each other's renames. The second part of a removal is the same run as
    // its first, which holds the object until it has the result.
    win::SingleSetup single(win::IsElevated());
    if (!options.removing) {
        const win::SingleSetup::Claim claim = single.Acquire();
        if (claim == win::SingleSetup::Claim::Busy) {
            log.Line(L"Another setup is running on this PC; nothing was done");
            if (!unattended)
                toolkit::ShowErrorBox(nullptr, L"Another installation is already in progress. Wait until it has "
                                               L"ended, then try again.");
            return ExitCode::AnotherSetupRunning;
        }
        if (claim == win::SingleSetup::Claim::Unknown)
            log.Line(FailureLine({single.Error(), L"Whether another setup runs cannot be told; going on"}));
        if (claim == win::SingleSetup::Claim::Foreign) {
            const std::wstring lock = L"The one-setup lock " + std::wstring(win::kSingleSetupName);
            log.Line(single.Error() != ERROR_SUCCESS
                         ? FailureLine({single.Error(), lock + L" cannot be opened, so no setup made it; going on"})
                         : lock + L" is owned by " + single.Owner() +
                               L", neither SYSTEM nor the administrators, so no setup made it; going on");
        }
    }
    // A damaged download must not install as a success; nothing is written
    // and no window opens before this.
    if (const auto damaged = MyTools::FindDamagedEntry(MyTools::PayloadModule())) {
        log.Line(L"Payload check: " + core::DamagedSetupText(*damaged));
        if (!unattended)
            ::MessageBoxW(nullptr, core::DamagedSetupText(*damaged).c_str(), L"Error", MB_ICONERROR | MB_OK);
        return ExitCode::DamagedSetup;
    }
    log.Line(L"Payload check: every packed file is as it was packed");
    if (options.uninstall) return RunRemoval(options, log);
    if (unattended) return RunUnattended(options, log);
    // A broken start (COM, a window or the content missing) is the wizard's
    // to report: it ends with SetupFault.
    return wizard({options.folder, installLog.Open() ? &log : nullptr});
}

}  // namespace

ExitCode RunSetup(const wchar_t* commandLine, const std::function<ExitCode(const WizardStart&)>& wizard) {
    const std::wstring line = commandLine ? commandLine : L"";
    core::ParsedCommandLine parsed = core::ParseCommandLine(line);
    MyTools::InstallLog installLog;
    if (parsed.options.log) {
        // The log tells also why the rest of the command line is refused.
        std::wstring problem = LogProblem(*parsed.options.log, parsed.options);
        if (problem.empty()) {
            installLog = MyTools::InstallLog(*parsed.options.log, win::IsElevated());
            if (const std::optional<win::Failure>& refused = installLog.Refusal())
                problem = L"/LOG: " + FailureLine(*refused);
        }
        if (parsed.problem.empty()) parsed.problem = std::move(problem);
    }
    // Memory that runs out, or a fault of the program, ends the run in
    // this log too.
    const win::LastWordsLog lastWords(installLog.File());
    // Memory that runs out or a fault of the program ends the run before
    // this, with its own last words.
    const ExitCode code = Dispatch(line, parsed, installLog, wizard);
    LogPresenter(installLog).Ending(code, parsed.options.uninstall);
    return code;
}

}  // namespace ui
