#pragma once
// The installation run: the target folder made ready, then the payload
// unpacked, files of earlier versions removed, the language modules renamed
// and registered, all condensed into one outcome code.
#include <windows.h>

#include <functional>
#include <string>

#include "core/outcome.h"
#include "core/progress.h"

namespace MyTools {

// Whether folder exists, after creating it with its parents when it did not;
// raises core::Error only for the empty folder.
bool PrepareTargetFolder(const std::wstring& folder);

// Told, in plain English, each file removed or renamed and the registry
// value written or refused, as it happens; the files written show in the
// progress (one step per file). For the unattended run's log.
using RunReport = std::function<void(const std::wstring& line)>;

// Never raises.
core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress);
core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress,
                                const RunReport& report = {});

}  // namespace MyTools
