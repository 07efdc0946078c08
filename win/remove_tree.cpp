// Used by the tests and the benchmarks, never by the setup program, which
// removes nothing but the files it names: in a file of its own, so that the
// program's link leaves it out (the linker takes a file's functions all
// together once it takes the file, through the file's unwind table).
#include "win/file_system.h"
#include "win/unique.h"

namespace win {

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data;
    const UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace win
