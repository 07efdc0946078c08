#include "win/dll_search.h"

#include <string>

#include "win/os_error.h"

namespace win {

namespace {

// Not named in the headers of Windows 7 without the update; the values are
// the documented ones.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

// Modules that the window classes, themes, COM, the shell, the picture
// decoder and the security checks of the system DLLs load by name. Names a
// Windows version lacks simply fail to load.
constexpr const wchar_t* kPlantedNames[] = {
    L"uxtheme.dll",  L"dwmapi.dll",   L"propsys.dll",    L"cryptbase.dll",      L"oleacc.dll",
    L"windowscodecs.dll", L"msimg32.dll", L"userenv.dll", L"version.dll",       L"cryptsp.dll",
    L"profapi.dll",  L"sspicli.dll",  L"ntmarta.dll",    L"wtsapi32.dll",       L"apphelp.dll",
    L"dwrite.dll",   L"shcore.dll",   L"linkinfo.dll",   L"ntshrui.dll",        L"cscapi.dll",
    L"srvcli.dll",   L"netutils.dll", L"textshaping.dll", L"windows.storage.dll", L"kernel.appcore.dll",
    L"edputil.dll",  L"winmm.dll",    L"bcrypt.dll",     L"msasn1.dll",         L"iertutil.dll",
};

}  // namespace

void NarrowDllSearch() noexcept {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto narrow = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(::GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (narrow && narrow(kSearchSystem32)) return;
    // Without the loader update the working folder at least leaves the
    // search; the program's own folder stays, which the preloading covers.
    ::SetDllDirectoryW(L"");
}

void PreloadSystemDlls() noexcept {
    wchar_t system[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    for (const wchar_t* name : kPlantedNames) {
        const std::wstring path = std::wstring(system, length) + L"\\" + name;
        // The altered search makes the DLL's own imports come from the system
        // folder too. The modules stay loaded for the life of the program.
        ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
}

HMODULE CommonControls() {
    const HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    CheckBool(module != nullptr, L"Cannot load the common controls");
    return module;
}

}  // namespace win
