#pragma once
// The folder-selection dialog: modal, with a folder-name field, a folder tree
// and a drive list. A typed folder that does not exist may be confirmed: the
// user is asked whether to create it; Yes creates it with every missing
// parent and closes the dialog, No keeps the dialog open.
//
// A folder the main window's rules refuse (core::FolderTextProblem: a device
// path, a name Windows would alter) is refused with an error box before the
// question, and the dialog stays open; so does one that cannot be made, of
// which nothing is left.
//
// Its window is a toolkit form captioned kSelectDirectoryCaption holding an
// Edit (the folder name), a SysTreeView32, a ComboBox of drives and the
// buttons "OK" (default) and "Cancel"; the question is a message box with
// Yes and No.
#include <windows.h>

#include <string>

namespace toolkit {

inline constexpr wchar_t kSelectDirectoryCaption[] = L"Select Directory";
inline constexpr wchar_t kCreateFolderQuestion[] = L"The specified directory does not exist. Create it?";
inline constexpr wchar_t kCreateFolderCaption[] = L"Confirm";

// Opens on folder (made absolute against the working folder). A folder that
// does not exist yet opens the tree at its nearest existing parent, expanded
// and selected, with the whole folder in the name field, so that OK creates
// the rest; the working folder when no parent exists (a missing drive). On confirmation folder becomes the
// chosen folder, absolute and without a trailing backslash except at a drive
// root, and the result is true; otherwise folder is left unchanged.
// newFolders, when given, is what every folder the dialog makes gets at the
// moment it is made. A dialog that cannot be made is reported by the default
// error report, and the result is false.
bool SelectDirectory(std::wstring& folder, const SECURITY_ATTRIBUTES* newFolders = nullptr);

}  // namespace toolkit
