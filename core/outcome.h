#pragma once
// The one code an installation run ends with, and the line the main window
// shows for it.

namespace core {

enum class InstallResult : int {
    Installed = 1,
    CopyFailed = -333,      // extraction failed; also the starting value
    RenameFailed = -444,    // a language module could not be renamed
    RegistryFailed = -222,  // the locale value could not be written
};

constexpr bool Succeeded(InstallResult code) { return static_cast<int>(code) > 0; }

// The failure line of a code; the success text belongs to the main window, so
// Installed gives the empty string.
const wchar_t* OutcomeLine(InstallResult code);

}  // namespace core
