#include "ui/unattended.h"

#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/command_line.h"
#include "core/errors.h"
#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/outcome.h"
#include "core/payload_digests.h"
#include "core/version_numbers.h"
#include "core/text.h"
#include "engine/MyTools.h"
#include "engine/active_setup.h"
#include "engine/install_log.h"
#include "engine/payload_check.h"
#include "toolkit/toolkit.h"
#include "ui/Unit2.h"
#include "win/elevation.h"
#include "win/file_system.h"
#include "win/paths.h"
#include "win/resource.h"
#include "win/version_resource.h"

namespace ui {

namespace {

using core::ExitCode;

// The progress of /VERYSILENT: counted, never shown.
class UnseenProgress : public core::ProgressModel {};

// The file version of the running program, from its own version resource.
std::wstring ProgramVersion() { return win::ModuleFileVersion(nullptr).value_or(L"unknown"); }

bool IsFullPath(const std::wstring& folder) {
    const bool drive = folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\' &&
                       ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z'));
    return drive || (folder.size() > 2 && folder.starts_with(L"\\\\"));
}

// The folder as the wizard would hold it: the program's own form of a long
// path, no backslash at the end but for a drive root.
std::wstring TargetFolderOf(const core::SetupOptions& options) {
    std::wstring folder = core::NormalisedFolderText(options.folder.value_or(core::kDefaultTargetFolder));
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return folder;
}

class UnattendedRun {
public:
    UnattendedRun(const core::SetupOptions& options, MyTools::InstallLog& log) : m_options(options), m_log(log) {}

    ExitCode Run() {
        const HMODULE payload = MyTools::PayloadModule();
        if (const auto damaged = MyTools::FindDamagedEntry(payload)) {
            m_log.Line(L"Payload check: " + core::DamagedSetupText(*damaged));
            return ExitCode::DamagedSetup;
        }
        m_log.Line(L"Payload check: every packed file is as it was packed");
        // Nobody installs without someone accepting the licence agreement.
        if (!m_options.acceptLicence) {
            m_log.Line(L"The licence agreement was not accepted: /ACCEPTLICENCE is missing; nothing was installed");
            return ExitCode::LicenceNotAccepted;
        }
        m_log.Line(L"The licence agreement was accepted by /ACCEPTLICENCE");
        if (m_options.allUsers) {
            if (!win::IsElevated()) {
                m_log.Line(L"/ALLUSERS needs an elevated administrator, and this account is not elevated; nothing "
                           L"was installed");
                return ExitCode::NotElevated;
            }
            m_log.Line(L"/ALLUSERS: running as an elevated administrator");
        }

        std::vector<std::wstring> catalogue;
        try {
            MyTools::LoadResourceList(payload, core::kCatalogueEntry, catalogue);
        } catch (const core::Error& error) {
            m_log.Line(L"The catalogue cannot be read: " + error.Message());
        }
        if (catalogue.empty()) return ExitCode::DamagedSetup;
        MyTools::PackageVersion = core::VersionLine(catalogue);
        m_log.Line(L"Payload version " + MyTools::PackageVersion);

        const std::wstring folder = TargetFolderOf(m_options);
        m_log.Line(L"Target folder " + folder);
        // As in the wizard, nothing is made, not even the folder, before the
        // room and the files in use are known.
        if (const std::wstring problem = FolderProblem(folder); !problem.empty()) return RefuseFolder(folder, problem);
        if (const ExitCode code = CheckBeforeRun(payload, folder); code != ExitCode::Success) return code;
        if (const ExitCode code = PrepareFolder(folder); code != ExitCode::Success) return code;

        // COM on this thread for the links; the window of /SILENT needs the
        // rest of what the application starts.
        toolkit::Application application;
        const core::InstallResult result = Install(payload, folder);
        if (!core::Succeeded(result)) {
            m_log.Line(core::OutcomeLine(result));
            return core::ExitCodeOf(result);
        }
        m_log.Line(L"Files, language modules and registry value in place");
        if (m_options.allUsers) {
            if (const unsigned long status = MyTools::WriteActiveSetup(folder, MyTools::PackageVersion);
                status != ERROR_SUCCESS) {
                m_log.Line(L"The Active Setup key HKLM\\" + std::wstring(core::kActiveSetupKey) +
                           L" could not be written: " + core::DecimalText(status));
                return ExitCode::RegistryFailed;
            }
            m_log.Line(L"Active Setup key written: HKLM\\" + std::wstring(core::kActiveSetupKey) + L", Version " +
                       core::ActiveSetupVersion(MyTools::PackageVersion) + L", StubPath " +
                       MyTools::ActiveSetupCommand(folder));
        }
        return MakeLinks(folder);
    }

private:
    // Exactly the wizard's checks and reasons, with a full path on top: a
    // relative one would follow the working folder of whatever started us.
    static std::wstring FolderProblem(const std::wstring& folder) {
        std::wstring problem = core::FolderTextProblem(folder);
        if (problem.empty() && !IsFullPath(folder)) problem = L"\"" + folder + L"\" is not a full path";
        return problem;
    }

    ExitCode RefuseFolder(const std::wstring& folder, const std::wstring& problem) {
        m_log.Line(L"Unable to create folder: " + folder + L". " + (problem.empty() ? L"" : problem + L"."));
        return ExitCode::BadFolder;
    }

    ExitCode PrepareFolder(const std::wstring& folder) {
        bool ready = false;
        try {
            ready = MyTools::PrepareTargetFolder(folder);
        } catch (...) {
        }
        return ready ? ExitCode::Success : RefuseFolder(folder, {});
    }

    ExitCode CheckBeforeRun(HMODULE payload, const std::wstring& folder) {
        const MyTools::RunBlocker blocker = MyTools::FindRunBlocker(payload, folder);
        const MyTools::Room& room = blocker.room;
        const std::wstring roomText =
            room.known ? L"the installation needs " + core::DecimalText(static_cast<long long>(room.needed)) +
                             L" bytes; " + core::DecimalText(static_cast<long long>(room.free)) + L" bytes are free"
                       : L"the free space cannot be read";
        switch (blocker.kind) {
            case MyTools::BlockerKind::NoRoom:
                m_log.Line(L"Not enough free space to install into " + folder + L": " + roomText);
                return ExitCode::DiskFull;
            case MyTools::BlockerKind::FileInUse:
                m_log.Line(L"The file " + blocker.held.path + L" is in use" +
                           (blocker.held.program.empty() ? L"" : L" by " + blocker.held.program));
                return ExitCode::FileInUse;
            case MyTools::BlockerKind::None: break;
        }
        m_log.Line(L"Room: " + roomText);
        m_log.Line(L"Files in use: none of the files to replace is held open");
        return ExitCode::Success;
    }

    core::InstallResult Install(HMODULE payload, const std::wstring& folder) {
        std::optional<TForm2> window;
        UnseenProgress unseen;
        core::ProgressModel* progress = &unseen;
        if (m_options.visibility == core::Visibility::Silent) {
            window.emplace(nullptr, payload);
            window->ShowUnattendedRun();
            progress = &window->G1;
        }
        const std::vector<std::wstring> files = MyTools::CatalogueFileLines(payload);
        bool filesTold = false;
        // The files written are the steps of the progress; they are told
        // before the first line of what followed them.
        const auto tellFiles = [&] {
            if (filesTold) return;
            filesTold = true;
            const std::size_t written = static_cast<std::size_t>(progress->Position());
            for (std::size_t i = 0; i < files.size() && i <= written; ++i) {
                const std::wstring path = core::JoinPath(folder, files[i]);
                if (i == written)
                    m_log.Line(L"Could not write " + path);
                else if (core::EqualsIgnoringCase(files[i], core::kCatalogueFile) && !win::IsFile(path))
                    // The catalogue lists itself; the copying removes it once done.
                    m_log.Line(L"Written " + path + L" (the catalogue) and removed again");
                else
                    m_log.Line(L"Written " + path);
            }
        };
        const core::InstallResult result = MyTools::InstallInto(payload, folder, *progress, [&](const std::wstring& line) {
            tellFiles();
            m_log.Line(line);
        });
        tellFiles();
        if (window) window->Close();
        return result;
    }

    ExitCode MakeLinks(const std::wstring& folder) {
        const std::wstring target = core::JoinPath(folder, L"Tarvo.exe");
        bool failed = false;
        for (const bool onDesktop : {true, false}) {
            if (!(onDesktop ? m_options.desktopLink : m_options.startMenuLink)) continue;
            const std::wstring place = std::wstring(m_options.allUsers ? L"common " : L"") +
                                       (onDesktop ? L"desktop" : L"Start menu, group Morvik");
            try {
                if (m_options.allUsers)
                    MyTools::CreateShortcutForAllUsers(target, L" ", folder, L"Morvik", onDesktop);
                else
                    MyTools::CreateShortcut(target, L" ", folder, L"Morvik", onDesktop);
                m_log.Line(L"Link made: Tarvo.lnk on the " + place);
            } catch (const core::Error& error) {
                m_log.Line(L"Link failed on the " + place + L": " + error.Message());
                failed = true;
            } catch (...) {
                m_log.Line(L"Link failed on the " + place);
                failed = true;
            }
        }
        if (!m_options.desktopLink && !m_options.startMenuLink) m_log.Line(L"Links: none asked for");
        return failed ? ExitCode::LinkFailed : ExitCode::Success;
    }

    const core::SetupOptions& m_options;
    MyTools::InstallLog& m_log;
};

ExitCode RunUnattended(const std::wstring& commandLine, const core::ParsedCommandLine& parsed) {
    MyTools::InstallLog log = parsed.options.log ? MyTools::InstallLog(*parsed.options.log) : MyTools::InstallLog();
    // What the window of /SILENT would report in a box goes to the log:
    // nobody is there to answer a box.
    const toolkit::ErrorReportRedirect reportToLog([&log](const wchar_t* text) {
        try {
            log.Line(L"The window reported: " + std::wstring(text));
        } catch (...) {
            // Out of memory for the line: the run goes on without it.
        }
    });
    log.Line(L"Setup started: " + commandLine);
    log.Line(L"Setup program " + win::ModulePath() + L", version " + ProgramVersion());
    ExitCode code = ExitCode::BadCommandLine;
    if (!parsed.problem.empty()) {
        log.Line(L"Bad command line: " + parsed.problem + L"; nothing was installed");
    } else {
        try {
            code = UnattendedRun(parsed.options, log).Run();
        } catch (const core::Error& error) {
            log.Line(L"Setup failed: " + error.Message());
            code = ExitCode::SetupFault;
        } catch (...) {
            log.Line(L"Setup failed unexpectedly");
            code = ExitCode::SetupFault;
        }
    }
    const core::ExitCodeInfo& info = core::InfoOf(code);
    log.Line(L"Outcome: " + std::wstring(info.meaning, info.meaning + std::char_traits<char>::length(info.meaning)));
    log.Line(L"Exit code " + core::DecimalText(static_cast<long long>(code)));
    return code;
}

}  // namespace

ExitCode RunSetup(const wchar_t* commandLine, const std::function<ExitCode()>& wizard) {
    const std::wstring line = commandLine ? commandLine : L"";
    const core::ParsedCommandLine parsed = core::ParseCommandLine(line);
    if (parsed.options.help) {
        toolkit::ShowMessageBox(nullptr, core::CommandLineHelpText(), toolkit::ApplicationTitle(),
                                MB_ICONINFORMATION | MB_OK);
        return ExitCode::Success;
    }
    if (parsed.options.Unattended()) return RunUnattended(line, parsed);
    if (!parsed.problem.empty()) {
        toolkit::ShowErrorBox(nullptr, parsed.problem + L".\r\rsetup.exe /? lists the switches.");
        return ExitCode::BadCommandLine;
    }
    // A damaged download must not install as a success; nothing is written
    // and no window opens before this.
    if (const auto damaged = MyTools::FindDamagedEntry(MyTools::PayloadModule())) {
        ::MessageBoxW(nullptr, core::DamagedSetupText(*damaged).c_str(), L"Error", MB_ICONERROR | MB_OK);
        return ExitCode::DamagedSetup;
    }
    try {
        return wizard();
    } catch (...) {
        // Only a broken start gets here (COM, a window or the content missing).
        toolkit::ReportCurrentException();
        return ExitCode::SetupFault;
    }
}

}  // namespace ui
