#pragma once
// The paths a process knows about itself: its modules' files and its working
// folder, and a path made absolute against that folder.
#include <windows.h>

#include <string>

namespace win {

// The full path of a module's file; nullptr names the running executable.
// The empty string when the system cannot say.
std::wstring ModulePath(HMODULE module = nullptr);

// The process's working folder; the empty string when the system cannot say.
std::wstring CurrentFolder();
bool SetCurrentFolder(const std::wstring& path);

// The system folder (System32, or SysWOW64 for a 32-bit program on 64-bit
// Windows); the empty string when the system cannot say.
std::wstring SystemFolder();

// path made absolute against the working folder, "." and ".." resolved; the
// empty string when the system refuses it.
std::wstring FullPath(const std::wstring& path);

// FullPath without trailing backslashes, but for a drive root's own
// ("C:\\"): the form in which a folder is shown and compared. path itself when
// the system refuses it.
std::wstring FullFolderPath(const std::wstring& path);

// Whether two paths name the same file by their text, as the file system
// compares names: case ignored through the system's own uppercase table, so
// that "æ" and "Æ" match as "a" and "A" do. Spellings of one folder that
// differ otherwise (a short name, a link) are not the same text.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace win
