#pragma once
// Checks made before the target folder is made (it need not exist yet) and
// before the installation run writes anything. A run that stops half-way
// leaves some files new and some old; the two usual causes, a disk too full
// and a file held by a running program, are found here instead, while nothing
// has changed yet. What is found is returned as it is; the wizard and the
// unattended run each tell it in their own way.
#include <windows.h>

#include <string>

#include "engine/held_files.h"
#include "engine/restart_manager.h"
#include "engine/room.h"

namespace MyTools {

enum class BlockerKind {
    None,       // the run may start
    NoRoom,     // room says how much is needed and free
    FileInUse,  // held names the file and, where the system can tell, its program
};

struct RunBlocker {
    BlockerKind kind = BlockerKind::None;
    Room room;
    HeldFile held;
};

// Room first: on a full disk the user frees space before closing programs.
// Never raises.
RunBlocker FindRunBlocker(HMODULE module, const std::wstring& folder);

}  // namespace MyTools
