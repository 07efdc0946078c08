#pragma once
// The path and file-system helpers the installation relies on, by the names
// the product uses, over the Windows base layer. Names are compared by the
// file system itself, without regard to letter case.
//
// DeleteFile is also a macro of <windows.h>, included first here: the name
// becomes DeleteFileW in this header and in every caller alike, still inside
// MyTools, so nothing needs undefining and includers keep the macro.
#include <windows.h>

#include <string>

#include "core/file_name.h"

namespace MyTools {

using core::ExtractFileBaseName;

// The system folder, or the empty string.
std::wstring GetSystemDir();

bool DirectoryExists(const std::wstring& path);
// Creates path and every missing parent. Returns whether the folder exists
// afterwards; false for the empty path.
bool ForceDirectories(const std::wstring& path);
bool CreateDir(const std::wstring& path);
bool DeleteFile(const std::wstring& path);
// Refuses an existing newName.
bool RenameFile(const std::wstring& oldName, const std::wstring& newName);
std::wstring GetCurrentDir();
bool SetCurrentDir(const std::wstring& path);

}  // namespace MyTools
