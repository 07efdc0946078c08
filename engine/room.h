#pragma once
// Room on the disk: what the installation run adds to the target's volume at
// its peak, against what the volume has free.
#include <windows.h>

#include <string>

namespace MyTools {

struct Room {
    ULONGLONG needed = 0;  // the most the run adds to the volume at any moment
    ULONGLONG free = 0;    // what the volume has free for this user
    bool known = false;    // false when the free space cannot be read

    bool Lacking() const { return known && needed > free; }
};

// Walks the catalogue as the run will: each file is written beside the one it
// replaces, which is freed only once the new one is complete. Sizes are taken
// in whole clusters. Never raises; a catalogue that cannot be read needs no
// room (the run then fails without writing).
Room MeasureRoom(HMODULE module, const std::wstring& folder);

}  // namespace MyTools
