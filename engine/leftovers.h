#pragma once
// What a killed run leaves in the product's folder: the temporary file it was
// writing when it stopped (see whole_file.h). The next run removes it.
#include <string>
#include <vector>

namespace MyTools {

// Deletes from folder (not below it) every file named as a run names its
// temporary file, but for those of this process, and returns the names of
// those it deleted, for a log to tell. A file still held by a run that goes on
// cannot be deleted and is left; so is anything else that fails. Never raises.
std::vector<std::wstring> RemoveLeftoverTemporaries(const std::wstring& folder) noexcept;

}  // namespace MyTools
