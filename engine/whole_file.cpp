#include "engine/whole_file.h"

#include <cwchar>
#include <iterator>

#include "core/file_name.h"
#include "win/os_error.h"
#include "win/unique.h"

namespace engine {

namespace {

// The new file beside the target: closed, and removed unless the move took it
// over, whichever way the write ends.
class FreshFile {
public:
    FreshFile(win::UniqueFile file, std::wstring path) : m_file(std::move(file)), m_path(std::move(path)) {}
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;
    ~FreshFile() {
        m_file.Reset();  // a file still open cannot be deleted
        if (!m_moved) ::DeleteFileW(m_path.c_str());
    }
    HANDLE Handle() const { return m_file.Get(); }
    const std::wstring& Path() const { return m_path; }
    // Closing can be where a delayed write fails, so it is checked.
    BOOL Close() { return ::CloseHandle(m_file.Release()); }
    void Moved() { m_moved = true; }

private:
    win::UniqueFile m_file;
    std::wstring m_path;
    bool m_moved = false;
};

// The longest path Windows takes without the long-path prefix.
constexpr std::size_t kMaxPathLength = MAX_PATH - 1;

// "~pk<pid>-<n>.tmp" where it fits within the limit. Nearer to it the name is
// "~", "~0" ... "~z", "~00" ...: the shortest that is free, no longer than
// the final name for the first tries, so that a file whose own path fits can
// still be written.
std::wstring FreshName(std::size_t folderLength, unsigned attempt) {
    wchar_t name[48];
    std::swprintf(name, std::size(name), L"~pk%lx-%u.tmp", static_cast<unsigned long>(::GetCurrentProcessId()),
                  attempt);
    if (folderLength + std::wcslen(name) <= kMaxPathLength) return name;
    std::wstring shortName = L"~";
    if (attempt == 0) return shortName;
    constexpr wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
    // Bijective base 36, so that every length is used up before a longer one.
    for (unsigned n = attempt; n > 0; n = (n - 1) / 36) shortName.insert(1, 1, kDigits[(n - 1) % 36]);
    return shortName;
}

// A fresh file in the target's own folder, so the final move never crosses
// volumes. CREATE_NEW never opens a file that is already there, so a payload
// file that happens to carry such a name is never touched: the next name is
// tried instead.
FreshFile CreateFresh(const std::wstring& target) {
    const std::wstring folder = core::ExtractFolderPart(target);
    for (unsigned attempt = 0;; ++attempt) {
        std::wstring path = folder + FreshName(folder.size(), attempt);
        win::UniqueFile file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return FreshFile(std::move(file), std::move(path));
        const DWORD code = ::GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt >= 100) {
            win::ThrowOsError(L"Unable to create a file beside " + target, code);
        }
    }
}

}  // namespace

void WriteWholeFile(const std::wstring& path, const void* data, DWORD size, WriteFunction write) {
    FreshFile fresh = CreateFresh(path);
    DWORD written = 0;
    win::CheckBool(write(fresh.Handle(), data, size, &written, nullptr), L"Unable to write " + path);
    if (written != size) win::ThrowOsError(L"Unable to write " + path, ERROR_WRITE_FAULT);
    win::CheckBool(fresh.Close(), L"Unable to write " + path);
    win::CheckBool(
        ::MoveFileExW(fresh.Path().c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
        L"Unable to replace " + path);
    fresh.Moved();
}

}  // namespace engine
