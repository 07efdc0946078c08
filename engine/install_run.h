#pragma once
// The installation run: the target folder made ready, then the payload
// unpacked, files of earlier versions removed, the language modules renamed
// and registered, all condensed into one outcome code.
#include <windows.h>

#include <string>

#include "core/outcome.h"
#include "core/progress.h"
#include "engine/install_observer.h"
#include "win/file_system.h"

namespace MyTools {

// Whether folder exists, after creating it with its parents when it did not;
// false for the empty folder.
bool PrepareTargetFolder(const std::wstring& folder);
// The same, with Windows' code for a folder that could not be made
// (ERROR_SUCCESS when it exists afterwards); the levels it makes get
// security when given. Never raises.
unsigned long MakeTargetFolder(const std::wstring& folder, const SECURITY_ATTRIBUTES* security = nullptr,
                               win::CreateFolderCall create = ::CreateDirectoryW);

// Never raises.
core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress);
core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress,
                                InstallObserver* observer = nullptr);

}  // namespace MyTools
