/*
 * Turns an installation result into its failure line, a literal nobody frees.
 */
#include "core/outcome.h"

namespace core {

const wchar_t* OutcomeLine(InstallResult code) {
    switch (code) {
        case InstallResult::Installed: return L"";
        case InstallResult::CopyFailed: return L"Errors encountered during copying.";
        case InstallResult::RenameFailed: return L"Errors encountered during installing English language version.";
        case InstallResult::RegistryFailed: return L"Errors encountered during creating registry keys.";
    }
    // A number cast to the enum without matching an enumerator ends here.
    return L"";
}

}  // namespace core
