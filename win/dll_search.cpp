#include "win/dll_search.h"

#include "win/paths.h"
#include "win/proc.h"

namespace win {

namespace {

// Modules that the window classes, themes, COM, the shell, the picture
// decoder and the security checks of the system DLLs load by name. Names a
// Windows version lacks simply fail to load.
constexpr const wchar_t* kPlantedNames[] = {
    L"uxtheme.dll",   L"dwmapi.dll",      L"propsys.dll",     L"cryptbase.dll",       L"oleacc.dll",
    L"windowscodecs.dll", L"msimg32.dll", L"userenv.dll",     L"version.dll",         L"cryptsp.dll",
    L"profapi.dll",   L"sspicli.dll",     L"ntmarta.dll",     L"wtsapi32.dll",        L"apphelp.dll",
    L"dwrite.dll",    L"shcore.dll",      L"linkinfo.dll",    L"ntshrui.dll",         L"cscapi.dll",
    L"srvcli.dll",    L"netutils.dll",    L"textshaping.dll", L"windows.storage.dll", L"kernel.appcore.dll",
    L"edputil.dll",   L"winmm.dll",       L"bcrypt.dll",      L"msasn1.dll",          L"iertutil.dll",
};

}  // namespace

void NarrowDllSearch() noexcept {
    // Looked up: Windows 7 without its 2011 loader update lacks it, and an
    // import would keep the program from starting there at all.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto narrow =
        GetProc<SetDefaultDllDirectoriesFn>(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (narrow && narrow(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Without the loader update the working folder at least leaves the
    // search; the program's own folder stays, which the preloading covers.
    ::SetDllDirectoryW(L"");
}

UniqueModule LoadSystemDll(const wchar_t* name) noexcept {
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return UniqueModule();
    // The altered search makes the DLL's own imports come from the system
    // folder too.
    return UniqueModule(::LoadLibraryExW((folder + L'\\' + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void PreloadSystemDlls() noexcept {
    // The modules stay loaded for the life of the program.
    for (const wchar_t* name : kPlantedNames) LoadSystemDll(name).Release();
}

HMODULE CommonControls() noexcept { return ::LoadLibraryW(L"comctl32.dll"); }

}  // namespace win
