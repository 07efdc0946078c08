/*
 * Measures room first and returns at once when it lacks, leaving held empty; only then is a held
 * file looked for.
 */
#include "engine/run_check.h"

namespace MyTools {

RunBlocker FindRunBlocker(HMODULE module, const std::wstring& folder) {
    RunBlocker blocker;
    blocker.room = MeasureRoom(module, folder);
    if (blocker.room.Lacking()) {
        blocker.kind = BlockerKind::NoRoom;
        return blocker;
    }
    blocker.held = FindHeldFile(module, folder);
    if (!blocker.held.path.empty()) blocker.kind = BlockerKind::FileInUse;
    return blocker;
}

}  // namespace MyTools
