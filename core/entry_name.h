#pragma once
// The rule that turns a catalogue line into the name of the raw-data entry that
// carries the file. The packer and the installer share this one definition.
#include <string>
#include <string_view>

namespace core {

// Every space, hyphen, full stop and backslash becomes an underscore; nothing
// else changes (lookup ignores letter case).
std::wstring ResourceNameOf(std::wstring_view line);

}  // namespace core
