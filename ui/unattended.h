#pragma once
// The program as a deployment tool starts it: the command line read, then
// either the wizard (no switches) or an installation without a person, which
// reports only through its exit code and its log.
#include <functional>

#include "core/exit_code.h"

namespace ui {

// Reads commandLine (the process's own, program name first) and runs what it
// asks for. wizard runs the interactive program and returns its code; it is
// called only for a command line without switches. /? and a bad command line
// without /SILENT or /VERYSILENT show a box. Never raises.
core::ExitCode RunSetup(const wchar_t* commandLine, const std::function<core::ExitCode()>& wizard);

}  // namespace ui
