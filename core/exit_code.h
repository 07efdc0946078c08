#pragma once
// What every run of the program ends with: one code that says what happened,
// for the deployment tools that read nothing else. The table itself is
// core/exit_codes.inc, shared with the build's winget manifest.
#include <span>

#include "core/outcome.h"

namespace core {

enum class ExitCode : unsigned long {
#define SETUP_EXIT_CODE(name, code, winget, meaning, removal) name = code,
#include "core/exit_codes.inc"
#undef SETUP_EXIT_CODE
};

struct ExitCodeInfo {
    ExitCode code;
    const char* name;    // as in the table, e.g. "DiskFull"
    const char* winget;  // winget's name for it; empty when none fits
    const char* meaning;
    const char* removal;  // what it says of a removal; empty where a removal never ends so
};

// Every code, in the order of the table.
std::span<const ExitCodeInfo> ExitCodes();

// The entry of a code; the table holds every ExitCode.
const ExitCodeInfo& InfoOf(ExitCode code);

// What code says of an installation, or of a removal: the removal's own
// text where the table has one, the installation's otherwise.
const char* MeaningOf(ExitCode code, bool removal);

// The code of an installation run's outcome.
ExitCode ExitCodeOf(InstallResult result);

}  // namespace core
