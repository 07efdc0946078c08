#include "engine/removal_process.h"

#include <cstdint>
#include <cwchar>

#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/registry.h"
#include "win/os_error.h"
#include "win/paths.h"

namespace MyTools {

namespace {

std::wstring HandleText(HANDLE handle) {
    return core::DecimalText(static_cast<long long>(reinterpret_cast<std::uintptr_t>(handle)));
}

HANDLE HandleOf(const std::wstring& text) {
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != L'\0' || value == 0) return nullptr;
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

// A folder of this run's own in the temporary folder, with this program's
// copy in it; empty on failure, with the code in failure.
std::wstring CopyToTemporaryFolder(Failure& failure) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) {
        failure = {::GetLastError(), L"The temporary folder cannot be found"};
        return {};
    }
    const std::wstring folder = core::JoinPath(temp, L"Morvik.Tarvo-" + core::HexText(::GetCurrentProcessId()));
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        failure = {::GetLastError(), L"Unable to create folder: " + folder};
        return {};
    }
    const std::wstring copy = core::JoinPath(folder, core::kUninstallerName);
    if (!::CopyFileW(win::ModulePath().c_str(), copy.c_str(), FALSE)) {
        failure = {::GetLastError(), L"Unable to copy the uninstaller to " + copy};
        return {};
    }
    return copy;
}

}  // namespace

std::optional<EntryScope> FindEntryScope(const std::wstring& folder) {
    for (const EntryScope scope : {EntryScope::Machine, EntryScope::User}) {
        const HKEY root = scope == EntryScope::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const std::wstring location = ReadStringValue(root, core::kUninstallKey, L"InstallLocation");
        if (!location.empty() && core::EqualsIgnoringCase(core::TargetFolderText(location), folder)) return scope;
    }
    return std::nullopt;
}

core::ExitCode RunRemovalFromCopy(const std::wstring& arguments, Failure& failure) {
    const std::wstring copy = CopyToTemporaryFolder(failure);
    if (copy.empty()) return core::ExitCode::RemovalFailed;

    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    win::UniqueHandle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.Put(), writeEnd.Put(), &inherited, 0)) {
        failure = {::GetLastError(), L"Unable to start the removal"};
        return core::ExitCode::RemovalFailed;
    }
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    win::UniqueHandle self;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), self.Put(),
                           SYNCHRONIZE, TRUE, 0)) {
        failure = {::GetLastError(), L"Unable to start the removal"};
        return core::ExitCode::RemovalFailed;
    }
    std::wstring command = core::QuotedArgument(copy) + L" " + arguments + L" /REMOVING=" +
                           HandleText(writeEnd.Get()) + L"," + HandleText(self.Get());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Its working folder is the temporary one: the product's folder must be
    // free to go.
    const std::wstring workingFolder = core::ExtractFolderPart(copy);
    if (!::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          workingFolder.c_str(), &startup, &process)) {
        failure = {::GetLastError(), L"Unable to start " + copy};
        return core::ExitCode::RemovalFailed;
    }
    const win::UniqueHandle thread(process.hThread), child(process.hProcess);
    writeEnd.Reset();  // so that the read ends when the copy ends without a word

    DWORD code = 0, read = 0;
    if (::ReadFile(readEnd.Get(), &code, sizeof(code), &read, nullptr) && read == sizeof(code))
        return static_cast<core::ExitCode>(code);
    ::WaitForSingleObject(child.Get(), INFINITE);
    DWORD ended = static_cast<DWORD>(core::ExitCode::RemovalFailed);
    ::GetExitCodeProcess(child.Get(), &ended);
    failure = {0, L"The removal ended without a result (exit code " +
                      core::DecimalText(static_cast<long long>(ended)) + L")"};
    return core::ExitCode::RemovalFailed;
}

RemovalHandoff::RemovalHandoff(const std::wstring& text) {
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring::npos) return;
    m_pipe.Reset(HandleOf(text.substr(0, comma)));
    m_first.Reset(HandleOf(text.substr(comma + 1)));
}

void RemovalHandoff::Report(core::ExitCode code) noexcept {
    if (!m_pipe) return;
    const DWORD value = static_cast<DWORD>(code);
    DWORD written = 0;
    ::WriteFile(m_pipe.Get(), &value, sizeof(value), &written, nullptr);
    m_pipe.Reset();
}

void RemovalHandoff::WaitForFirstPart() noexcept {
    if (m_first) ::WaitForSingleObject(m_first.Get(), INFINITE);
    m_first.Reset();
}

void ScheduleOwnRemoval() noexcept {
    try {
        const std::wstring self = win::ModulePath();
        if (self.empty()) return;
        // Only an administrator may ask; a standard user's copy stays in
        // his temporary folder, which Windows cleans.
        if (::MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
            const std::wstring folder = core::ExtractFolderPart(self);
            ::MoveFileExW(folder.substr(0, folder.size() - 1).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
    } catch (...) {
    }
}

}  // namespace MyTools
