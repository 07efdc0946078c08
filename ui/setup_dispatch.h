#pragma once
// The program as anyone starts it: the command line read, then the wizard or
// an installation without a person, one exit code either way.
#include <optional>
#include <string>

#include "core/exit_code.h"
#include "engine/install_observer.h"
#include "win/callback.h"

namespace ui {

// What the command line gives the wizard: the folder of /DIR for its field,
// and the log of /LOG to tell its run (null without /LOG).
struct WizardStart {
    std::optional<std::wstring> folder;
    MyTools::InstallObserver* log = nullptr;
};

// Reads commandLine (the process's own, program name first) and runs what it
// asks for. wizard runs the interactive program and returns its code.
// Without /SILENT or /VERYSILENT, /? and a bad command line show a box; with
// either, nothing ever waits for a person: the list of switches and every
// problem go to the log. Never raises.
core::ExitCode RunSetup(const wchar_t* commandLine, const win::Callback<core::ExitCode(const WizardStart&)>& wizard);

}  // namespace ui
