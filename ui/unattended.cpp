/*
 * Installs as the command line says, with no question asked. RunUnattended sends the toolkit's
 * error reports to the log for as long as Run works. Run checks the licence switch, the elevation
 * and the package version in turn, and the first that fails ends it with its own exit code. After
 * that the install sequence gets the options, the log and a progress model, and its code is the
 * result.
 */
#include "ui/unattended.h"

#include <optional>

#include "core/file_name.h"
#include "core/payload_digests.h"
#include "engine/install_sequence.h"
#include "engine/payload_check.h"
#include "engine/payload_store.h"
#include "toolkit/toolkit.h"
#include "ui/Unit2.h"
#include "win/elevation.h"
#include "win/os_error.h"

namespace ui {

namespace {

using core::ExitCode;

// The progress of /VERYSILENT: counted, never shown.
class UnseenProgress : public core::ProgressModel {};

ExitCode Run(const core::SetupOptions& options, LogPresenter& log) {
    // Nobody installs without someone accepting the licence agreement.
    if (!options.acceptLicence) {
        log.Line("The licence agreement was not accepted: /ACCEPTLICENCE is missing; nothing was installed");
        return ExitCode::LicenceNotAccepted;
    }
    log.Line("The licence agreement was accepted by /ACCEPTLICENCE");
    if (options.allUsers) {
        // Elevation is only checked here, never asked for: without it the run ends before anything
        // is installed.
        if (!win::IsElevated()) {
            log.Line(
                "/ALLUSERS needs an elevated administrator, and this account is not elevated; nothing "
                "was installed");
            return ExitCode::NotElevated;
        }
        log.Line("/ALLUSERS: running as an elevated administrator");
    }

    const HMODULE payload = MyTools::PayloadModule();
    // This has to come before the log line and the install options below, which both read
    // PackageVersion.
    if (const std::optional<win::Failure> unread = MyTools::LoadPackageVersion(payload)) {
        log.Line("The catalogue cannot be read: {}", win::FailureText(*unread));
        return ExitCode::DamagedSetup;
    }
    log.Line("Payload version {}", MyTools::PackageVersion);

    const MyTools::InstallOptions install{
        .installation =
            MyTools::InstallationOfRun(core::TargetFolderText(options.folder.value_or(core::kDefaultTargetFolder)),
                                       MyTools::PackageVersion, options.allUsers, win::IsElevated()),
        .folderGiven = options.folder.has_value(),
        .allowDowngrade = options.allowDowngrade,
        .desktopLink = options.desktopLink,
        .startMenuLink = options.startMenuLink,
    };
    if (!install.desktopLink && !install.startMenuLink) log.Line("Links: none asked for");

    // COM on this thread for the links; the window of /SILENT needs the
    // rest of what the application starts.
    toolkit::Application application;
    if (const std::optional<win::Failure>& failed = application.StartFailure()) {
        log.Line("Setup failed: {}", win::FailureText(*failed));
        return ExitCode::SetupFault;
    }
    // Declared after the application, so it is destroyed before it on every return. It stays empty
    // unless /SILENT asks for a window.
    std::optional<TForm2> window;
    UnseenProgress unseen;
    core::ProgressModel* progress = &unseen;
    if (options.visibility == core::Visibility::Silent) {
        window.emplace(nullptr, payload);
        if (const toolkit::Outcome& failed = window->StartFailure()) {
            log.Line("Setup failed: {}", win::FailureText(*failed));
            return ExitCode::SetupFault;
        }
        window->ShowUnattendedRun();
        // The pointer now leads into the window, so the window must exist until the sequence has
        // returned.
        progress = &window->G1;
    }
    const ExitCode code = MyTools::InstallSequence(payload, log).Run(install, *progress);
    if (window) window->Close();
    return code;
}

}  // namespace

ExitCode RunUnattended(const core::SetupOptions& options, LogPresenter& log) {
    // What the window of /SILENT would report in a box goes to the log:
    // nobody is there to answer a box.
    const toolkit::ErrorReportRedirect reportToLog(
        [&log](const wchar_t* text) { log.Line("The window reported: {}", text); });
    // The redirect's callback holds log by reference and is in place before Run creates the
    // application and the window, and until both are gone.
    return Run(options, log);
}

}  // namespace ui
