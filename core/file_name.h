#pragma once
// Path text operations. A path separator here is a backslash or a colon, the
// way Windows paths split into folder and file name.
#include <string>
#include <string_view>

namespace core {

// The file-name part of a path without its extension: C:\x\a.b.c gives a.b,
// C:\x\.cfg gives the empty string.
std::wstring ExtractFileBaseName(std::wstring_view path);

// Everything up to and including the last backslash or colon; empty when the
// path has neither.
std::wstring ExtractFolderPart(std::wstring_view path);

// Why Windows would not keep `part`, one folder or file name, as written:
// a character it forbids in names, a device name (CON, nul.txt, COM1, ...,
// with any extension), or a trailing full stop or space, which it drops so
// that "twin." becomes "twin". Empty when Windows keeps the name. Checks
// ASCII only: what else may be in a name is the caller's business.
std::wstring NamePartProblem(std::wstring_view part);

}  // namespace core
