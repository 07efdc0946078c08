#pragma once
// The installation without a person: /SILENT (the main window shows the
// progress and closes itself) or /VERYSILENT (no window). It reports only
// through its exit code and the log.
#include "core/command_line.h"
#include "core/exit_code.h"
#include "ui/log_presenter.h"

namespace ui {

// Never raises; what a window of /SILENT would report in a box goes to the log.
core::ExitCode RunUnattended(const core::SetupOptions& options, LogPresenter& log);

}  // namespace ui
