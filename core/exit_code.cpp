/*
 * Answers questions about exit codes from one table, expanded from the same list as the
 * enumerators, so a new row reaches both.
 */
#include "core/exit_code.h"

namespace core {

namespace {

constexpr ExitCodeInfo kExitCodes[] = {
#define SETUP_EXIT_CODE(name, code, winget, meaning, removal) {ExitCode::name, #name, winget, meaning, removal},
#include "core/exit_codes.inc"
#undef SETUP_EXIT_CODE
};

}  // namespace

std::span<const ExitCodeInfo> ExitCodes() { return kExitCodes; }

const ExitCodeInfo& InfoOf(ExitCode code) {
    for (const ExitCodeInfo& info : kExitCodes) {
        if (info.code == code) return info;
    }
    return kExitCodes[0];  // unreachable: every enumerator comes from the table
}

const char* MeaningOf(ExitCode code, bool removal) {
    const ExitCodeInfo& info = InfoOf(code);
    // A row without a removal text must hold an empty string, not null: its first character is
    // read here to choose.
    return removal && *info.removal ? info.removal : info.meaning;
}

ExitCode ExitCodeOf(InstallResult result) {
    switch (result) {
        case InstallResult::Installed: return ExitCode::Success;
        case InstallResult::CopyFailed: return ExitCode::CopyFailed;
        case InstallResult::RenameFailed: return ExitCode::LanguageFailed;
        case InstallResult::RegistryFailed: return ExitCode::RegistryFailed;
    }
    // A result that matches no case above ends as SetupFault, not as a success.
    return ExitCode::SetupFault;
}

}  // namespace core
