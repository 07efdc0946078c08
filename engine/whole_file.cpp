#include "engine/whole_file.h"

#include "core/file_name.h"
#include "core/temporary_name.h"
#include "win/scope_exit.h"
#include "win/unique.h"

namespace MyTools {

namespace {

// The longest path Windows takes without the long-path prefix.
constexpr std::size_t kMaxPathLength = MAX_PATH - 1;

// Entries are written in pieces of this size. Under Wine, one write of a
// whole large entry straight from the mapped program took about a third
// longer than pieces of 256 KB to 1 MB (256 MB payload); smaller pieces cost
// more calls, larger ones come back towards the single write.
constexpr DWORD kWritePiece = 1u << 20;

// "~pk<pid>-<n>.tmp" where it fits within the limit. Nearer to it the name is
// "~", "~0" ... "~z", "~00" ...: the shortest that is free, no longer than
// the final name for the first tries, so that a file whose own path fits can
// still be written.
std::wstring FreshName(std::size_t folderLength, unsigned attempt) {
    const std::wstring name = core::TemporaryFileName(::GetCurrentProcessId(), attempt);
    if (folderLength + name.size() <= kMaxPathLength) return name;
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
win::Result<win::UniqueFile> CreateFresh(const std::wstring& target, std::wstring& path) {
    const std::wstring folder = core::ExtractFolderPart(target);
    for (unsigned attempt = 0;; ++attempt) {
        path = folder + FreshName(folder.size(), attempt);
        win::UniqueFile file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        const DWORD code = ::GetLastError();
        if ((code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) || attempt >= 100)
            return win::StatusFailure(code, "Unable to create a file beside {}", target);
    }
}

}  // namespace

std::optional<win::Failure> WriteWholeFile(const std::wstring& path, const void* data, DWORD size,
                                           WriteFunction write) {
    std::wstring freshPath;
    win::Result<win::UniqueFile> created = CreateFresh(path, freshPath);
    if (!created) return created.Why();
    win::UniqueFile fresh = std::move(*created);
    // Unless the move takes the new file over, it goes, however the write ends;
    // a file still open cannot be deleted.
    win::ScopeExit removeFresh([&] {
        fresh.Reset();
        ::DeleteFileW(freshPath.c_str());
    });
    const auto* bytes = static_cast<const BYTE*>(data);
    DWORD done = 0;
    do {
        const DWORD piece = size - done < kWritePiece ? size - done : kWritePiece;
        DWORD written = 0;
        if (!write(fresh.Get(), bytes + done, piece, &written, nullptr))
            return win::LastFailure("Unable to write {}", path);
        if (written != piece) return win::StatusFailure(ERROR_WRITE_FAULT, "Unable to write {}", path);
        done += piece;
    } while (done < size);
    // Closing can be where a delayed write fails, so it is checked.
    if (!::CloseHandle(fresh.Release())) return win::LastFailure("Unable to write {}", path);
    if (!::MoveFileExW(freshPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return win::LastFailure("Unable to replace {}", path);
    removeFresh.Release();
    return std::nullopt;
}

}  // namespace MyTools
