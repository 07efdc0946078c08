#pragma once
// Path text operations. A path separator here is a backslash or a colon, the
// way Windows paths split into folder and file name; the folder rules also take
// a forward slash, which Windows reads as a backslash.
#include <string>
#include <string_view>

namespace core {

// Where the service software goes unless the person or the command line says
// otherwise.
inline constexpr wchar_t kDefaultTargetFolder[] = L"c:\\Program Files\\Morvik\\ORBANT";
// The maker's folder above it, which the installation makes and the
// removal takes again once nothing else is in it.
inline constexpr wchar_t kMakerFolder[] = L"Morvik";

// The file-name part of a path without its extension: C:\x\a.b.c gives a.b,
// C:\x\.cfg gives the empty string.
std::wstring ExtractFileBaseName(std::wstring_view path);

// Everything up to and including the last backslash or colon; empty when the
// path has neither.
std::wstring ExtractFolderPart(std::wstring_view path);

// Why Windows would not keep `part`, one folder or file name, as written:
// a character it forbids in names, a device name (CON, nul.txt, COM1, ...,
// with any extension), or a trailing full stop or space, which it drops so
// that "twin." becomes "twin". Empty when Windows keeps the name. Beyond
// ASCII it knows only the superscript digits that make COM¹ and LPT³ devices:
// what else may be in a name is the caller's business.
std::wstring NamePartProblem(std::wstring_view part);

// folder and name with exactly one backslash between them, so that a drive
// root gives C:\tarvo.exe, not C:\\tarvo.exe. A leading backslash of name
// is one of the two.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The root of a path with its backslash: "C:\\" of a drive path,
// "\\\\server\\share\\" of a network path; a path with neither is returned as
// it is.
std::wstring RootOf(std::wstring_view path);

// A folder text in the form a program uses for itself: \\?\C:\x becomes
// C:\x, \\?\UNC\server\share becomes \\server\share, and every forward
// slash a backslash. A device path (\\.\x) is returned as it is.
std::wstring NormalisedFolderText(std::wstring_view folder);

// Why a folder text cannot be the target folder, or empty when it can: a
// device path that is still one after NormalisedFolderText, or the first
// folder name below the drive or share that NamePartProblem refuses, a
// forward slash separating names as a backslash does (so ".." is refused
// however it is written).
std::wstring FolderTextProblem(std::wstring_view folder);

// Whether path names its place by itself: a drive letter with the root's
// backslash, or a network path. Anything else would follow the working
// folder of whatever started the program.
bool IsFullPath(std::wstring_view path);

// The target folder as the program holds it, from the field or /DIR:
// NormalisedFolderText, and no backslash at the end but for a drive root.
std::wstring TargetFolderText(std::wstring_view folder);

// Why path cannot be the log's file as text alone, or empty when it can: not a
// full path, a device path (\\.\COM1), or a device name as its file name
// (CON, nul.txt). Whether it is a folder or a file of the installation is for
// the caller, who knows the disk and the catalogue.
std::wstring LogPathProblem(std::wstring_view path);

}  // namespace core
