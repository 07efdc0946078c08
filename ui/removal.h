#pragma once
// The removal as Apps & features or a deployment tool starts it: /UNINSTALL
// asks once and shows the outcome; with /VERYSILENT it shows nothing and
// reports through its exit code and the log. Which installation goes, and
// what that needs, the engine decides (engine/removal_choice.h); this only
// shows and asks.
#include <optional>
#include <string>

#include "core/command_line.h"
#include "core/exit_code.h"
#include "engine/removal_choice.h"
#include "engine/removal_process.h"
#include "ui/log_presenter.h"

namespace ui {

// The tag of a removal's log lines: the first part (the program as started,
// and an elevated restart of it) and the copy in the temporary folder write
// one log, each process's lines under its own tag and process id.
std::wstring RemovalLogTag(const core::SetupOptions& options, unsigned long processId);

// Before the one-setup lock is taken: the choice told (log, and a box for a
// person where nothing goes), and the administrator prompt where a
// machine-wide installation needs one (this program again, elevated, with
// commandLine's arguments and /ELEVATED; the code it ends with). The code to end with, or
// nothing when this run goes on to RunRemoval.
std::optional<core::ExitCode> BeforeRemoval(const core::SetupOptions& options, const std::wstring& commandLine,
                                            const MyTools::RemovalChoice& choice, LogPresenter& log,
                                            const MyTools::ElevatedStarter& elevate = MyTools::StartElevated);

core::ExitCode RunRemoval(const core::SetupOptions& options, const MyTools::RemovalTarget& target,
                          LogPresenter& log);

}  // namespace ui
