#include "engine/install_log.h"

#include <string>

#include "core/file_name.h"
#include "core/format.h"
#include "core/security_text.h"
#include "core/text.h"
#include "win/file_system.h"
#include "win/held_folders.h"
#include "win/paths.h"
#include "win/security.h"

namespace MyTools {

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring TwoDigits(WORD value) { return core::DecimalText(value + 100).substr(1); }

// Local time as an administrator reads it beside the machine's other logs:
// 2026-12-17 04:40:01.123.
std::wstring Now() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    return core::Format("{}-{}-{} {}:{}:{}.{}", {core::DecimalText(t.wYear), TwoDigits(t.wMonth), TwoDigits(t.wDay),
                                                 TwoDigits(t.wHour), TwoDigits(t.wMinute), TwoDigits(t.wSecond),
                                                 core::DecimalText(t.wMilliseconds + 1000).substr(1)});
}

// Appending only: other runs' lines stay, and others may read it meanwhile.
constexpr DWORD kLogSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// An elevated run's log: every folder on the way held from the root down,
// so that none becomes a link between the look and the open; the folders a
// new PC lacks made by this run, writable by the administrators alone; and
// the file itself opened, not what a link there names.
struct ElevatedOpen {
    win::UniqueFile file;
    std::optional<win::Failure> refusal;
};

ElevatedOpen OpenElevated(const std::wstring& named, const InstallLog::FolderMaker& makeFolder) {
    // As the system reads it: forward slashes and ".." would otherwise hide
    // folders from the walk below that the open then passes.
    const std::wstring path = win::FullPath(named);
    if (path.empty()) return {};
    const std::wstring folder = core::ExtractFolderPart(path);
    win::Result<win::HeldFolders> held = win::HeldFolders::Hold(folder);
    if (!held) {
        if (held.Why().code == win::kReparsePointEncountered) return {{}, held.Why()};
        return {};
    }
    // Declared here so the levels made below stay held, with those above
    // them, until the file is open.
    win::Result<win::HeldFolders> made = win::HeldFolders{};
    if (!held->Missing().empty()) {
        const win::Result<win::SecurityDescriptor> descriptor =
            win::SecurityDescriptor::FromSddl(core::AdministratorsFolderSddl());
        if (!descriptor) return {};
        SECURITY_ATTRIBUTES attributes = descriptor->Attributes();
        // Shallowest first; a level that appeared meanwhile was not made
        // with this protection, and no log is better than one in it.
        for (const std::wstring& level : held->Missing()) {
            const BOOL created =
                makeFolder ? makeFolder(level, &attributes) : ::CreateDirectoryW(level.c_str(), &attributes);
            if (!created) return {};
        }
        made = win::HeldFolders::Hold(folder);
        if (!made) {
            if (made.Why().code == win::kReparsePointEncountered) return {{}, made.Why()};
            return {};
        }
        if (!made->Missing().empty()) return {};
    }
    win::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kLogSharing, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info)) return {};
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return {{},
                win::StatusFailure(win::kReparsePointEncountered,
                                   "\"{}\" is a link or another reparse point, not a plain file", path)};
    // Another name of the same file may be one that the run writes or
    // removes, or that a standard user reads.
    if (info.nNumberOfLinks > 1)
        return {{},
                win::Failure{ERROR_NOT_SUPPORTED,
                             core::Format("\"{}\" has {} names (hard links); a log is written to a file of one "
                                          "name only",
                                          {path, core::DecimalText(static_cast<long long>(info.nNumberOfLinks))})}};
    // The folders go with this function: the open file is what is written,
    // whatever becomes of the names above it.
    return {std::move(file), std::nullopt};
}

}  // namespace

InstallLog::InstallLog(const std::wstring& path, bool elevated, const FolderMaker& makeFolder) {
    if (elevated) {
        ElevatedOpen opened = OpenElevated(path, makeFolder);
        m_file = std::move(opened.file);
        m_refusal = std::move(opened.refusal);
        return;
    }
    // A standard user's run writes only where that user may: a log named in
    // a folder that a new PC lacks (under ProgramData, say) must still be
    // written; a folder that cannot be made leaves no log.
    const std::wstring folder = core::ExtractFolderPart(path);
    if (!folder.empty() && !win::IsFolder(folder)) win::CreateFolderWithParents(folder);
    m_file.Reset(::CreateFileW(path.c_str(), FILE_APPEND_DATA, kLogSharing, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
}

void InstallLog::Line(const std::wstring& text) noexcept {
    if (!m_file || m_givenUp) return;
    std::string bytes = Utf8(core::Format("{}  {}{}", {Now(), m_tag, text}));
    bytes += "\r\n";
    DWORD written = 0;
    // Given up: a log must not slow or change the run. The file stays open,
    // so that the handle win::LastWordsLog holds names no other file.
    if (!::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        m_givenUp = true;
}

}  // namespace MyTools
