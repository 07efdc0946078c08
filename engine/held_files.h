#pragma once
// Files in use: a file the run will replace or delete that another program
// holds open, so that it cannot be replaced.
#include <windows.h>

#include <string>
#include <vector>

namespace MyTools {

struct HeldFile {
    std::wstring path;     // empty when every file can be replaced
    std::wstring program;  // the program holding it, when the system can tell
};

// The first file that the run will replace or delete and that another program
// holds open so that it cannot be replaced: opening it for writing and
// deleting with no sharing fails with a sharing or lock violation. Never
// raises.
HeldFile FindHeldFile(HMODULE module, const std::wstring& folder);

// The first of paths (full paths) that exists and that another program holds
// open in the same sense; the files the removal deletes. Never raises.
HeldFile FirstHeldFile(const std::vector<std::wstring>& paths);

}  // namespace MyTools
