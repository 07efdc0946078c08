#pragma once
// The installer's Win32 operations. Operations that may fail in ordinary use
// return a flag and let nothing escape; those that fail only when the program
// is badly packaged or the platform is broken raise core::Error.
#include <windows.h>

#include <string>
#include <vector>

#include "core/file_name.h"
#include "core/outcome.h"
#include "core/progress.h"

// The names of the file operations below are the installer's own; the Win32
// macros of the same names would silently turn them into other functions.
#undef DeleteFile
#undef CreateDirectory

// The payload version: "_____" until the main window has read the catalogue.
extern std::wstring PackageVersion;

namespace MyTools {

using core::ExtractFileBaseName;

// --- payload store -------------------------------------------------------
// The module that carries the payload: the running executable.
HMODULE PayloadModule();

// Clears list and fills it with the lines of the raw-data entry, decoded from
// code page 1252. Raises core::ResourceNotFound when the entry is missing (the
// list is then empty). Lookup ignores letter case.
void LoadResourceList(const std::wstring& entryName, std::vector<std::wstring>& list);
void LoadResourceList(HMODULE module, const std::wstring& entryName, std::vector<std::wstring>& list);

// --- extraction ------------------------------------------------------------
// Writes every catalogue file into targetFolder, one progress step per file;
// stops at the first failure. Never raises.
bool UnpackAllFiles(const std::wstring& targetFolder, core::ProgressModel& progress);
bool UnpackAllFiles(HMODULE module, const std::wstring& targetFolder, core::ProgressModel& progress);

// Writes one entry to folder + relativePath (folder ends with a backslash).
// The file is replaced whole or not at all. Never raises.
bool ExtractResourceFile(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                         const std::wstring& relativePath);

// --- helpers -------------------------------------------------------------------
std::wstring GetSystemDir();
bool WriteRegString(const std::wstring& keyPath, const std::wstring& valueName, const std::wstring& data);

bool DirectoryExists(const std::wstring& path);
// Creates path and every missing parent; raises core::Error for the empty path.
// Returns whether the folder exists afterwards.
bool ForceDirectories(const std::wstring& path);
bool CreateDir(const std::wstring& path);
bool DeleteFile(const std::wstring& path);
bool RenameFile(const std::wstring& oldName, const std::wstring& newName);
std::wstring GetCurrentDir();
bool SetCurrentDir(const std::wstring& path);

// --- shortcuts -----------------------------------------------------------------
// One shell link on the desktop or in the Start-menu group; raises core::Error
// with the reason when the link cannot be written. The calling thread must
// have initialised COM. Where the user's "Shell Folders" value is absent or
// empty the shell names the folder; the link never lands in a drive root.
void CreateShortcut(const std::wstring& targetPath, const std::wstring& arguments, const std::wstring& workingFolder,
                    const std::wstring& groupName, bool onDesktop);

}  // namespace MyTools

// --- installation run ---------------------------------------------------------
bool PrepareTargetFolder(const std::wstring& folder);
core::InstallResult InstallInto(const std::wstring& folder, core::ProgressModel& progress);
core::InstallResult InstallInto(HMODULE module, const std::wstring& folder, core::ProgressModel& progress);
