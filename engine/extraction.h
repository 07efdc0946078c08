#pragma once
// Unpacking the payload into the target folder.
#include <windows.h>

#include <string>

#include "core/progress.h"
#include "engine/install_observer.h"

namespace MyTools {

// Writes every catalogue file into targetFolder, one progress step per file;
// stops at the first failure. Never raises.
bool UnpackAllFiles(const std::wstring& targetFolder, core::ProgressModel& progress);
// observer, when given, hears each file written (and what it replaced) and
// the file the copying stopped at, with the reason.
bool UnpackAllFiles(HMODULE module, const std::wstring& targetFolder, core::ProgressModel& progress,
                    InstallObserver* observer = nullptr);

// Writes one entry to folder + relativePath (folder ends with a backslash).
// The file is replaced whole or not at all. Never raises.
bool ExtractResourceFile(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                         const std::wstring& relativePath);

}  // namespace MyTools
