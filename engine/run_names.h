#pragma once
// The names the installation run deletes and renames in the target folder,
// shared by the run and by the checks made before it.

namespace MyTools {

// Files of the preceding generation of the service application.
inline constexpr const wchar_t* kObsoleteFiles[] = {
    L"Kesto.dll",
    L"Vimsel.dll",
    L"Kesto.cnt",
    L"Kesto.hlp",
};

// The language modules of an earlier installation of this one give way to the
// fresh ".dk" files, which then take their names.
struct LanguageModule {
    const wchar_t* fresh;
    const wchar_t* installed;
};
inline constexpr LanguageModule kLanguageModules[] = {
    {L"tarvo.dk", L"tarvo.dll"},
    {L"Sekvo.dk", L"Sekvo.dll"},
};

}  // namespace MyTools
