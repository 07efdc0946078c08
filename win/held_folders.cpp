#include "win/held_folders.h"

#include <winioctl.h>

#include <cstddef>

#include "core/file_name.h"
#include "core/format.h"

namespace win {

namespace {

// The part of REPARSE_DATA_BUFFER that a mount point (junction or volume)
// carries: the kernel's target name comes first in PathBuffer.
struct MountPointData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    wchar_t pathBuffer[1];
};

// A volume mount point names the volume itself, "\??\Volume{GUID}\"; a
// junction names a folder.
bool IsVolumeMountPoint(HANDLE handle) {
    alignas(DWORD) BYTE buffer[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD returned = 0;
    if (!::DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer, sizeof(buffer), &returned, nullptr))
        return false;
    const auto* data = reinterpret_cast<const MountPointData*>(buffer);
    const std::size_t start = offsetof(MountPointData, pathBuffer) + data->substituteOffset;
    if (returned < start + data->substituteLength) return false;
    const std::wstring_view target(reinterpret_cast<const wchar_t*>(buffer + start),
                                   data->substituteLength / sizeof(wchar_t));
    return target.starts_with(L"\\??\\Volume{");
}

// Wine opens the folder a Unix link points to and answers no tag for the
// handle; only its listing marks the name as a reparse point, with no tag,
// where Windows always gives one. On Windows the handle's answer stands.
bool ListedAsUntaggedReparsePoint(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    const UniqueFind found(::FindFirstFileW(path.c_str(), &data));
    return found && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && data.dwReserved0 == 0;
}

std::wstring WithoutTrailingBackslashes(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

UniqueFile OpenNoFollow(const std::wstring& path) {
    // Listing is a right that takes part in sharing: with attributes alone
    // the system would not keep others from deleting while this is open.
    return UniqueFile(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

Result<bool> IsLink(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof(info)))
        return LastFailure(core::Format("The attributes cannot be read"));
    if (!(info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    // Cloud files, deduplicated files and the like are the file itself; only a
    // name surrogate stands for another place.
    if (!IsReparseTagNameSurrogate(info.ReparseTag)) return false;
    if (info.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT && IsVolumeMountPoint(handle)) return false;
    return true;
}

Result<HeldFolders> HeldFolders::Hold(const std::wstring& path) {
    HeldFolders held;
    const std::wstring target = WithoutTrailingBackslashes(path);
    const std::wstring root = core::RootOf(target);
    if (!core::IsFullPath(target))
        return StatusFailure(ERROR_BAD_PATHNAME, "\"{}\" is not a full path", path);
    held.m_deepest = WithoutTrailingBackslashes(root);
    std::size_t start = root.size();
    bool missing = false;
    while (start < target.size()) {
        std::size_t end = target.find(L'\\', start);
        if (end == std::wstring::npos) end = target.size();
        if (end == start) {  // a doubled backslash
            ++start;
            continue;
        }
        const std::wstring level = target.substr(0, end);
        start = end + 1;
        if (missing) {
            held.m_missing.push_back(level);
            continue;
        }
        UniqueFile handle = OpenNoFollow(level);
        if (!handle) {
            const Failure why = LastFailure("Unable to open the folder {}", level);
            if (why.code != ERROR_FILE_NOT_FOUND && why.code != ERROR_PATH_NOT_FOUND) return why;
            missing = true;
            held.m_missing.push_back(level);
            continue;
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(handle.Get(), &info))
            return LastFailure("Unable to read the folder {}", level);
        const Result<bool> link = IsLink(handle.Get());
        if (!link) return Failure{link.Why().code, core::Format("{}: {}", {link.Why().text, level})};
        if (*link || ListedAsUntaggedReparsePoint(level))
            return StatusFailure(kReparsePointEncountered, "\"{}\" is a junction or symbolic link", level);
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return StatusFailure(ERROR_DIRECTORY, "\"{}\" is a file, not a folder", level);
        held.m_handles.push_back(std::move(handle));
        held.m_deepest = level;
    }
    return held;
}

}  // namespace win
