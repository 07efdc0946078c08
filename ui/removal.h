#pragma once
// The removal as Apps & features or a deployment tool starts it: /UNINSTALL
// asks once and shows the outcome; with /VERYSILENT it shows nothing and
// reports through its exit code and the log.
#include "core/command_line.h"
#include "core/exit_code.h"
#include "ui/log_presenter.h"

namespace ui {

// Never raises.
core::ExitCode RunRemoval(const core::SetupOptions& options, LogPresenter& log);

}  // namespace ui
