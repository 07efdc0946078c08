#pragma once
// Where the program lets Windows look for DLLs. The program runs elevated,
// mostly from a Downloads folder that anyone's browser writes into, so no DLL
// may come from its own folder or from the working folder.
#include <windows.h>

#include "win/proc.h"
#include "win/unique.h"

namespace win {

// Narrows every later search by name to the system folder. Call it as the
// program's first statement: until then a name-only load still looks beside
// the program. Never raises.
void NarrowDllSearch() noexcept;

// Loads, by full path in the system folder, the DLLs that Windows and its
// components load by name and that are no KnownDLLs. Loaded once, a DLL is
// found by name afterwards without any search, which closes the gap left by
// systems whose search cannot be narrowed (Windows 7 without its 2011 loader
// update) and by delayed imports of system DLLs. Never raises.
void PreloadSystemDlls() noexcept;

// The one way the program loads a system DLL that is no KnownDLL: by its
// full path in the system folder, with the DLL's own imports taken from there
// too. Owned by the result (Release() keeps it for the program's life); null
// when it cannot be loaded, GetLastError() then saying why. Never raises.
UniqueModule LoadSystemDll(const wchar_t* name) noexcept;

// The common controls (version 6 through the manifest), loaded by name once
// the search is narrowed: they are no KnownDLL, so they are not imported. The
// one exception to LoadSystemDll: a full path would bypass the side-by-side
// lookup and give version 5.
// Null when they cannot be loaded, GetLastError() then saying why.
HMODULE CommonControls() noexcept;

// A function of the common controls by name, or null when they lack it or
// cannot be loaded, GetLastError() then saying which.
template <typename Fn>
Fn CommonControlsFunction(const char* name) noexcept {
    return GetProc<Fn>(CommonControls(), name);
}

}  // namespace win
