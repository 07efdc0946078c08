#pragma once
// Checks made before the target folder is made (it need not exist yet) and
// before the installation run writes anything. A run that stops half-way
// leaves some files new and some old; the two usual causes, a disk too full
// and a file held by a running program, are found here instead, while nothing
// has changed yet.
#include <windows.h>

#include <string>

namespace MyTools {

struct Room {
    ULONGLONG needed = 0;  // the most the run adds to the volume at any moment
    ULONGLONG free = 0;    // what the volume has free for this user
    bool known = false;    // false when the free space cannot be read
};

// Walks the catalogue as the run will: each file is written beside the one it
// replaces, which is freed only once the new one is complete. Sizes are taken
// in whole clusters. Never raises; a catalogue that cannot be read needs no
// room (the run then fails without writing).
Room MeasureRoom(HMODULE module, const std::wstring& folder);

struct HeldFile {
    std::wstring path;     // empty when every file can be replaced
    std::wstring program;  // the program holding it, when the system can tell
};

// The first file that the run will replace or delete and that another program
// holds open so that it cannot be replaced: opening it for writing and
// deleting with no sharing fails with a sharing or lock violation. Never
// raises.
HeldFile FindHeldFile(HMODULE module, const std::wstring& folder);

// The programs that hold path open, as the Restart Manager names them, joined
// by ", "; empty when it cannot tell. The manager's library is loaded by its
// full path in the system folder, never through the search path.
std::wstring ProgramsHolding(const std::wstring& path);

// The text of the error box that keeps the run from starting, or empty when
// it may start.
std::wstring RunBlocker(HMODULE module, const std::wstring& folder);

}  // namespace MyTools
