#pragma once
// Where the removal runs. A program cannot delete its own file while it runs,
// and the uninstaller lives in the folder it removes; so it copies itself to
// the temporary folder and the copy does the removal. The first process waits
// for the copy's result and ends with it, so that whoever started the
// removal (Apps & features, a deployment tool) reads the real outcome; the
// copy then removes the uninstaller and the folder once the first is gone.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/exit_code.h"
#include "engine/install_observer.h"
#include "engine/removal_sequence.h"
#include "win/callback.h"
#include "win/failure.h"
#include "win/unique.h"

namespace MyTools {

// The copy runs elevated when the removal does, from the temporary folder of
// that account; for SYSTEM (a deployment tool) that is C:\Windows\Temp,
// where every user may make folders. So the copy's folder is new (made by
// this run, never one found there), named unpredictably, and carries a
// protected list that leaves standard users out; the copy is written into it
// by this run and held open until it has started.
inline constexpr wchar_t kCopyFolderPrefix[] = L"Morvik.Tarvo-";
// Names tried before the removal gives up: each taken name is a folder
// someone else made, so a hundred in a row is an attack, not chance.
inline constexpr int kCopyFolderTries = 100;

// The temporary folder of this account, with its backslash: GetTempPath2W
// where the system has it (Windows 11 and the updated Windows 10 give SYSTEM
// C:\Windows\SystemTemp, which only SYSTEM and the administrators may
// list), else GetTempPathW. Wine 8 lacks GetTempPath2W.
win::Result<std::wstring> TemporaryFolder();

// kCopyFolderPrefix and 32 hex digits of the system's random bytes; empty
// when the system gives none.
std::wstring RandomCopyFolderName();

// CreateDirectoryW with security; ERROR_SUCCESS or Windows' code.
unsigned long CreateFolder(const std::wstring& folder, SECURITY_ATTRIBUTES& security);

// Where and how the copy is made; a test supplies the names and watches the
// folder being made.
struct CopyPlace {
    std::wstring temporaryFolder;
    bool elevated = false;
    win::Callback<std::wstring()> names = RandomCopyFolderName;
    win::Callback<unsigned long(const std::wstring&, SECURITY_ATTRIBUTES&)> createFolder = CreateFolder;
};

// The copy and its folder. held reads the copy and lets no one delete or
// rename it, nor write it (the writer's handle is gone); keep it until
// CreateProcessW has returned. CreateProcessW opens the image for reading
// and executing and shares no writing itself, so held asks for reading
// alone and shares reading.
struct TemporaryCopy {
    std::wstring folder;
    std::wstring copy;
    win::UniqueFile held;
};

// Makes a new folder in place.temporaryFolder (another name on
// ERROR_ALREADY_EXISTS only, at most kCopyFolderTries) with the descriptor
// of core::PrivateFolderSddl, and writes source into it as kUninstallerName,
// a new file. On failure nothing of this run is left.
win::Result<TemporaryCopy> MakeTemporaryCopy(const std::wstring& source, const CopyPlace& place);

// What a removal ended with, and the first thing it could not remove.
struct RemovalOutcome {
    core::ExitCode code = core::ExitCode::Success;
    std::optional<NotRemoved> notRemoved;
};

// Starts the copy with arguments (after its own name) and an inherited pipe
// and handle to this process, appended as /REMOVING=<pipe>,<process>. Waits
// for the copy's outcome and returns it; a copy that cannot be started or
// ends without one gives RemovalFailed with the reason.
RemovalOutcome RunRemovalFromCopy(const std::wstring& arguments);

// The copy's side: what /REMOVING passed. Invalid handles when the text is
// not two handle values.
class RemovalHandoff {
public:
    explicit RemovalHandoff(const std::wstring& text);
    // The outcome the first process ends with; the pipe is closed after it.
    void Report(const RemovalOutcome& outcome) noexcept;
    // Returns once the first process has ended (its file can go then).
    void WaitForFirstPart() noexcept;

private:
    win::UniqueHandle m_pipe;
    win::UniqueHandle m_first;
};

// The first part's side of the pipe: the outcome the copy reported, or
// nothing when it ended before it told its code.
std::optional<RemovalOutcome> ReadRemovalOutcome(HANDLE pipe);

// The arguments of a whole command line, after the program's name, as
// written: quoted or not, the program's name ends where Windows ends it.
std::wstring ArgumentsOf(std::wstring_view commandLine);

// Starts program with arguments through the administrator prompt (the
// "runas" verb), waits for it and gives its exit code; the failure of
// ShellExecuteExW when it does not start (ERROR_CANCELLED when the person
// declined the prompt).
win::Result<unsigned long> StartElevated(const std::wstring& program, const std::wstring& arguments);
using ElevatedStarter = win::Callback<win::Result<unsigned long>(const std::wstring&, const std::wstring&)>;

// What a run that asked for elevation ends with: the elevated run's code
// when it ran; Cancelled when the person declined; else NotElevated, as
// without the prompt, with the reason (a policy that refuses elevation, no
// administrator account to give).
struct ElevatedEnding {
    core::ExitCode code;
    std::optional<Failure> refused;
};
ElevatedEnding EndingOfElevated(const win::Result<unsigned long>& started);

// This program's copy and its folder in the temporary folder go at the next
// start of Windows where this account may ask for that; else the temporary
// folder keeps them until it is cleaned.
void ScheduleOwnRemoval() noexcept;

}  // namespace MyTools
