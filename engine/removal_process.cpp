#include "engine/removal_process.h"

#include <windows.h>
// RtlGenRandom (advapi32's SystemFunction036), which advapi32 exports on
// every Windows this program runs on.
#include <ntsecapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/security_text.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "win/elevation.h"
#include "win/os_error.h"
#include "win/paths.h"
#include "win/scope_exit.h"
#include "win/security.h"

namespace MyTools {

namespace {

std::wstring HandleText(HANDLE handle) {
    return core::DecimalText(static_cast<long long>(reinterpret_cast<std::uintptr_t>(handle)));
}

// The handle a text of HandleText's names: decimal digits only, within a
// pointer's range; anything else, and 0, names none.
HANDLE HandleOf(const std::wstring& text) {
    if (text.empty()) return nullptr;
    std::uintptr_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return nullptr;
        const auto digit = static_cast<std::uintptr_t>(c - L'0');
        if (value > (UINTPTR_MAX - digit) / 10) return nullptr;
        value = value * 10 + digit;
    }
    return reinterpret_cast<HANDLE>(value);
}

// Reads source and writes it as a new file copy; before the writer lets go,
// the copy is opened again for reading, so that at no moment may anyone
// else delete, rename or write it.
win::Result<win::UniqueFile> WriteHeldCopy(const std::wstring& source, const std::wstring& copy) {
    const win::UniqueFile in(::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) return win::LastFailure("Unable to read {}", source);
    // The reader below must be let in: the writer shares reading.
    win::UniqueFile out(::CreateFileW(copy.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return win::LastFailure("Unable to create {}", copy);
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return win::LastFailure("Unable to read {}", source);
        if (read == 0) break;
        DWORD written = 0;
        if (!::WriteFile(out.Get(), buffer.data(), read, &written, nullptr) || written != read)
            return win::LastFailure("Unable to write {}", copy);
    }
    // Opened while the writer is still open, so it must share writing: from
    // here on no one can delete, rename or replace the copy.
    const win::UniqueFile bridge(::CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!bridge) return win::LastFailure("Unable to open {}", copy);
    out.Reset();
    // Once the writer is gone, a handle that shares reading alone keeps
    // writers out too; it fails if someone opened the copy for writing in
    // between. The loader shares no writing either, so the copy still starts.
    win::UniqueFile held(::CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held) return win::LastFailure("Unable to open {}", copy);
    return held;
}

// The outcome on the pipe: the code, then whether a failure follows, then
// its code and its two texts, each as a count of characters and the
// characters. The pipe is this run's own and inherited by the copy alone.
bool WriteAll(HANDLE pipe, const void* data, DWORD size) {
    DWORD written = 0;
    return ::WriteFile(pipe, data, size, &written, nullptr) && written == size;
}

bool WriteText(HANDLE pipe, const std::wstring& text) {
    const DWORD count = static_cast<DWORD>(text.size());
    return WriteAll(pipe, &count, sizeof(count)) &&
           WriteAll(pipe, text.data(), static_cast<DWORD>(count * sizeof(wchar_t)));
}

void WriteOutcome(HANDLE pipe, const RemovalOutcome& outcome) {
    const DWORD words[] = {static_cast<DWORD>(outcome.code), outcome.notRemoved ? 1u : 0u};
    if (!WriteAll(pipe, words, sizeof(words)) || !outcome.notRemoved) return;
    const DWORD code = outcome.notRemoved->why.code;
    if (WriteAll(pipe, &code, sizeof(code)) && WriteText(pipe, outcome.notRemoved->what))
        WriteText(pipe, outcome.notRemoved->why.text);
}

bool ReadAll(HANDLE pipe, void* data, DWORD size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        DWORD read = 0;
        if (!::ReadFile(pipe, bytes, size, &read, nullptr) || read == 0) return false;
        bytes += read;
        size -= read;
    }
    return true;
}

// A removal's path and Windows' text: far below this.
constexpr DWORD kLongestText = 65536;

bool ReadText(HANDLE pipe, std::wstring& text) {
    DWORD count = 0;
    if (!ReadAll(pipe, &count, sizeof(count)) || count > kLongestText) return false;
    text.resize(count);
    return ReadAll(pipe, text.data(), static_cast<DWORD>(count * sizeof(wchar_t)));
}

}  // namespace

// A failure the copy began to tell but did not finish is told as far as it
// came.
std::optional<RemovalOutcome> ReadRemovalOutcome(HANDLE pipe) {
    DWORD words[2] = {};
    if (!ReadAll(pipe, words, sizeof(words))) return std::nullopt;
    RemovalOutcome outcome{static_cast<core::ExitCode>(words[0]), std::nullopt};
    if (words[1] == 0) return outcome;
    NotRemoved notRemoved;
    if (ReadAll(pipe, &notRemoved.why.code, sizeof(DWORD)) && ReadText(pipe, notRemoved.what))
        ReadText(pipe, notRemoved.why.text);
    outcome.notRemoved = std::move(notRemoved);
    return outcome;
}

win::Result<std::wstring> TemporaryFolder() {
    using TempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);
    // Looked up, not imported: Windows 7 and Wine lack it, and an import
    // would stop the program before it starts.
    TempPathFunction tempPath = &::GetTempPathW;
    if (const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll")) {
        if (const FARPROC found = ::GetProcAddress(kernel, "GetTempPath2W"))
            tempPath = reinterpret_cast<TempPathFunction>(reinterpret_cast<void*>(found));
    }
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = tempPath(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return win::LastFailure(core::Format("The temporary folder cannot be found"));
    return std::wstring(temp, length);
}

std::wstring RandomCopyFolderName() {
    unsigned char bytes[16];
    if (!::RtlGenRandom(bytes, sizeof(bytes))) return {};
    std::wstring name = kCopyFolderPrefix;
    for (const unsigned char byte : bytes) name += core::HexText(byte, 2);
    return name;
}

unsigned long CreateFolder(const std::wstring& folder, SECURITY_ATTRIBUTES& security) {
    return ::CreateDirectoryW(folder.c_str(), &security) ? ERROR_SUCCESS : win::LastFailure({}).code;
}

win::Result<TemporaryCopy> MakeTemporaryCopy(const std::wstring& source, const CopyPlace& place) {
    const win::Result<std::wstring> user = win::CurrentUserSid();
    if (!user) return user.Why();
    const win::Result<win::SecurityDescriptor> descriptor =
        win::SecurityDescriptor::FromSddl(core::PrivateFolderSddl(place.elevated, *user));
    if (!descriptor) return descriptor.Why();
    SECURITY_ATTRIBUTES security = descriptor->Attributes();

    TemporaryCopy made;
    for (int tries = 0; made.folder.empty(); ++tries) {
        if (tries == kCopyFolderTries) {
            return win::Failure{ERROR_ALREADY_EXISTS,
                                core::Format("Every one of {} new folder names was taken in {}",
                                             {core::DecimalText(kCopyFolderTries), place.temporaryFolder})};
        }
        const std::wstring name = place.names();
        if (name.empty())
            return win::LastFailure(core::Format("The system gave no random name for the removal's folder"));
        const std::wstring folder = core::JoinPath(place.temporaryFolder, name);
        // A folder that is there already was made by someone else, whatever
        // it holds: never used.
        const unsigned long code = place.createFolder(folder, security);
        if (code == ERROR_ALREADY_EXISTS) continue;
        if (code != ERROR_SUCCESS) return win::StatusFailure(code, "Unable to create folder: {}", folder);
        made.folder = folder;
    }
    win::ScopeExit undo([&] { ::RemoveDirectoryW(made.folder.c_str()); });
    made.copy = core::JoinPath(made.folder, core::kUninstallerName);
    win::Result<win::UniqueFile> held = WriteHeldCopy(source, made.copy);
    if (!held) {
        ::DeleteFileW(made.copy.c_str());
        return held.Why();
    }
    made.held = std::move(*held);
    undo.Release();
    return made;
}

RemovalOutcome RunRemovalFromCopy(const std::wstring& arguments) {
    const auto failed = [](const std::wstring& what, const Failure& why) {
        return RemovalOutcome{core::ExitCode::RemovalFailed, NotRemoved{what, why}};
    };
    const win::Result<std::wstring> temp = TemporaryFolder();
    if (!temp) return failed(core::Format("The removal's copy"), temp.Why());
    win::Result<TemporaryCopy> made = MakeTemporaryCopy(win::ModulePath(), {*temp, win::IsElevated()});
    if (!made) return failed(core::Format("The removal's copy"), made.Why());
    const std::wstring& copy = made->copy;

    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    win::UniqueHandle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.Put(), writeEnd.Put(), &inherited, 0))
        return failed(copy, win::LastFailure(core::Format("Unable to start the removal")));
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
    win::UniqueHandle self;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), self.Put(),
                           SYNCHRONIZE, TRUE, 0))
        return failed(copy, win::LastFailure(core::Format("Unable to start the removal")));
    std::wstring command = core::Format("{} {} /REMOVING={},{}", {core::QuotedArgument(copy), arguments,
                                                                 HandleText(writeEnd.Get()), HandleText(self.Get())});
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // Its working folder is the temporary one: the product's folder must be
    // free to go.
    const std::wstring workingFolder = core::ExtractFolderPart(copy);
    if (!::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          workingFolder.c_str(), &startup, &process))
        return failed(copy, win::LastFailure("Unable to start {}", copy));
    // Started: the image is mapped, and the copy may be let go.
    made->held.Reset();
    const win::UniqueHandle thread(process.hThread), child(process.hProcess);
    writeEnd.Reset();  // so that the read ends when the copy ends without a word

    if (std::optional<RemovalOutcome> told = ReadRemovalOutcome(readEnd.Get())) return *told;
    ::WaitForSingleObject(child.Get(), INFINITE);
    DWORD ended = static_cast<DWORD>(core::ExitCode::RemovalFailed);
    ::GetExitCodeProcess(child.Get(), &ended);
    return failed(copy, {0, core::Format("The removal ended without a result (exit code {})",
                                         {core::DecimalText(static_cast<long long>(ended))})});
}

RemovalHandoff::RemovalHandoff(const std::wstring& text) {
    const std::size_t comma = text.find(L',');
    if (comma == std::wstring::npos) return;
    m_pipe.Reset(HandleOf(text.substr(0, comma)));
    m_first.Reset(HandleOf(text.substr(comma + 1)));
}

void RemovalHandoff::Report(const RemovalOutcome& outcome) noexcept {
    if (!m_pipe) return;
    WriteOutcome(m_pipe.Get(), outcome);
    m_pipe.Reset();
}

void RemovalHandoff::WaitForFirstPart() noexcept {
    if (m_first) ::WaitForSingleObject(m_first.Get(), INFINITE);
    m_first.Reset();
}

std::wstring ArgumentsOf(std::wstring_view commandLine) {
    // As the runtime reads argv[0]: up to the closing quote when it opens
    // with one, else up to the first blank; no escapes in it.
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const std::size_t close = commandLine.find(L'"', 1);
        at = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        at = std::min(commandLine.find_first_of(L" \t"), commandLine.size());
    }
    const std::size_t rest = commandLine.find_first_not_of(L" \t", at);
    return rest == std::wstring_view::npos ? std::wstring() : std::wstring(commandLine.substr(rest));
}

win::Result<unsigned long> StartElevated(const std::wstring& program, const std::wstring& arguments) {
    // The shell may hand the verb to an extension that needs COM on this
    // thread.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const win::ScopeExit uninitialise([com] {
        if (SUCCEEDED(com)) ::CoUninitialize();
    });
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof(start);
    // No box of the shell's: the failure goes back to the removal, which
    // logs it and shows its own.
    start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.lpVerb = L"runas";
    start.lpFile = program.c_str();
    start.lpParameters = arguments.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&start))
        return win::LastFailure("Unable to start {} as an administrator", program);
    const win::UniqueHandle elevated(start.hProcess);
    if (!elevated)
        return win::Failure{0, core::Format("The shell started {} without a process to wait for", {program})};
    ::WaitForSingleObject(elevated.Get(), INFINITE);
    DWORD code = 0;
    if (!::GetExitCodeProcess(elevated.Get(), &code))
        return win::LastFailure(core::Format("The exit code of the elevated removal cannot be read"));
    return static_cast<unsigned long>(code);
}

ElevatedEnding EndingOfElevated(const win::Result<unsigned long>& started) {
    if (started) return {static_cast<core::ExitCode>(*started), std::nullopt};
    if (started.Why().code == ERROR_CANCELLED) return {core::ExitCode::Cancelled, std::nullopt};
    return {core::ExitCode::NotElevated, started.Why()};
}

void ScheduleOwnRemoval() noexcept {
    const std::wstring self = win::ModulePath();
    if (self.empty()) return;
    // Only an administrator may ask; a standard user's copy stays in his
    // temporary folder, which Windows cleans.
    if (::MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        const std::wstring folder = core::ExtractFolderPart(self);
        ::MoveFileExW(folder.substr(0, folder.size() - 1).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

}  // namespace MyTools
