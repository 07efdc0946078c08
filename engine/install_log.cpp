#include "engine/install_log.h"

#include <string>

#include "core/file_name.h"
#include "core/text.h"
#include "win/file_system.h"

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

std::wstring TwoDigits(WORD value) { return (value < 10 ? L"0" : L"") + core::DecimalText(value); }

// Local time as an administrator reads it beside the machine's other logs:
// 2026-12-17 04:40:01.123.
std::wstring Now() {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    const std::wstring millis = core::DecimalText(t.wMilliseconds + 1000).substr(1);
    return core::DecimalText(t.wYear) + L"-" + TwoDigits(t.wMonth) + L"-" + TwoDigits(t.wDay) + L" " +
           TwoDigits(t.wHour) + L":" + TwoDigits(t.wMinute) + L":" + TwoDigits(t.wSecond) + L"." + millis;
}

}  // namespace

InstallLog::InstallLog(const std::wstring& path) {
    // A log named in a folder that a new PC lacks (under ProgramData, say)
    // must still be written; a folder that cannot be made leaves no log.
    const std::wstring folder = core::ExtractFolderPart(path);
    if (!folder.empty() && !win::IsFolder(folder)) win::CreateFolderWithParents(folder);
    // Appending only: other runs' lines stay, and others may read it meanwhile.
    m_file.Reset(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void InstallLog::Line(const std::wstring& text) noexcept {
    if (!m_file) return;
    try {
        std::string bytes = Utf8(Now() + L"  " + text);
        bytes += "\r\n";
        DWORD written = 0;
        if (!::WriteFile(m_file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            m_file.Reset();  // given up: a log must not slow or change the run
    } catch (...) {
    }
}

}  // namespace MyTools
