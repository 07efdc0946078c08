/*
 * Asks Windows for paths and returns them as strings. ModulePath grows a buffer of its own,
 * because its call signals a short buffer differently; the folder and full-path queries pass
 * GrowingString a small lambda that settles the argument order. FullFolderPath builds on FullPath
 * and gives a form fit for SamePath, which looks only at text.
 */
#include "win/paths.h"

#include "win/strings.h"

namespace win {

std::wstring ModulePath(HMODULE module) {
    // This call reports a path cut off to the buffer by returning the
    // buffer's full size, not the size it needs.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A 300-character path fills the first 260, so 260 < 260 fails and the buffer doubles to
        // 520; the next call returns 300, the null not counted.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring CurrentFolder() {
    return GrowingString([](wchar_t* buffer, DWORD size) { return ::GetCurrentDirectoryW(size, buffer); });
}

std::wstring SystemFolder() {
    return GrowingString([](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); });
}

bool SetCurrentFolder(const std::wstring& path) { return ::SetCurrentDirectoryW(path.c_str()) != FALSE; }

std::wstring FullPath(const std::wstring& path) {
    return GrowingString(
        [&path](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

std::wstring FullFolderPath(const std::wstring& path) {
    std::wstring full = FullPath(path);
    if (full.empty()) return path;
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                  TRUE) == CSTR_EQUAL;
}

}  // namespace win
