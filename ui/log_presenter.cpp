/*
 * Turns what happens in an installation or a removal into lines of one InstallLog. The handlers
 * fill a pattern through core::Format, or take a text that is already finished, and hand the
 * result to m_log; a Failure goes through FailureLine, which adds the code. Nothing is remembered
 * between events, so the log's order is the order in which the observers are called. Header
 * belongs before a run and Ending after it; no handler calls either of them.
 */
#include "ui/log_presenter.h"

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/outcome.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "ui/run_blocker_text.h"
#include "win/elevation.h"
#include "win/os_error.h"
#include "win/paths.h"
#include "win/system_info.h"
#include "win/version_resource.h"

namespace ui {

namespace {

// A path without a separator comes back whole: find_last_of gives npos, and npos + 1 wraps to 0. A
// path that ends in a separator gives an empty name.
std::wstring FileNameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// Not rounded to larger units, so a shortage of a few bytes still shows between needed and free.
std::wstring Bytes(ULONGLONG count) {
    return core::Format("{} bytes", {core::DecimalText(static_cast<long long>(count))});
}

}  // namespace

std::wstring FailureLine(const MyTools::Failure& failure) {
    // Without this return a failure that has only a text would end in "(0)", which reads as
    // Windows' code for success.
    if (failure.code == 0) return failure.text;
    // An HRESULT reads as Windows writes one.
    const std::wstring code = failure.code >= 0x80000000u ? core::Format("0x{}", {core::HexText(failure.code, 8)})
                                                          : core::DecimalText(static_cast<long long>(failure.code));
    // The top bit has picked the form: 5 ends the line as "(5)", while 0x80070005 goes through
    // HexText with eight digits and ends it as "(0x80070005)".
    return core::Format("{} ({})", {win::FailureText(failure), code});
}

void LogPresenter::Line(const char* pattern, std::initializer_list<core::FormatArg> args) {
    m_log.Line(core::Format(pattern, args));
}

void LogPresenter::Line(const char* pattern, const std::wstring& value) { m_log.Line(core::Format(pattern, {value})); }

void LogPresenter::Header(const std::wstring& commandLine) {
    // The account's name may take a question to a domain controller: asked
    // only when a log will hold the answer.
    if (!m_log.Open()) return;
    Line("Setup started: {}", commandLine);
    // When no version can be read the line is still written, with "unknown" in its place.
    Line("Setup program {}, version {}", {win::ModulePath(), win::ModuleFileVersion(nullptr).value_or(L"unknown")});
    // Both patterns take the same two values in the same order; only the wording depends on
    // elevation. Keep them in step when one changes.
    Line(win::IsElevated() ? "{}; account {}, elevated" : "{}; account {}, not elevated",
         {win::WindowsDescription(), win::AccountName()});
}

// Both lines come from the same code: first its meaning, worded for an installation or a removal,
// then the enum's own number.
void LogPresenter::Ending(core::ExitCode code, bool removal) {
    Line("Outcome: {}", {core::MeaningOf(code, removal)});
    Line("Exit code {}", core::DecimalText(static_cast<long long>(code)));
}

void LogPresenter::EarlierFound(const MyTools::Installation& earlier) {
    Line("Installed: version {} in {} ({})", {earlier.version, earlier.folder, MyTools::EntryKeyName(earlier.scope)});
}

// The ending is fixed text, so this event may come only from a run that stops before it installs
// anything.
void LogPresenter::EntryUnreadable(const MyTools::Failure& why) { Line("{}; nothing was installed", FailureLine(why)); }

void LogPresenter::FolderFromEntry(const std::wstring& folder) {
    Line("No /DIR: installing into the installed version's folder {}", folder);
}

// Both versions are named, because either may be the one that does not parse, such as "1.2b" or
// one with five parts.
void LogPresenter::VersionsNotCompared(const MyTools::Installation& earlier, const MyTools::Installation& run) {
    Line(
        "Versions not compared: {} (installed) and {} (this setup) are not both numbers separated by dots, at most "
        "four",
        {earlier.version, run.version});
}

// goesOn is a decision already taken by the caller and only picks the ending here. The installed
// version fills the first place in both patterns, this setup's the second.
void LogPresenter::NewerInstalled(const MyTools::Installation& earlier, const MyTools::Installation& run, bool goesOn) {
    Line(goesOn ? "A newer version is installed: {}, this setup has {}; installing it all the same"
                : "A newer version is installed: {}, this setup has {}; nothing was installed (/ALLOWDOWNGRADE "
                  "installs it)",
         {earlier.version, run.version});
}

// Tells the order as well as the folders: if the log stops before the line on the new entry, the
// earlier folder still has its files.
void LogPresenter::Moving(const MyTools::Installation& earlier, const MyTools::Installation& run) {
    Line("Moving the installation from {} to {}; the earlier folder's files go once the new entry is written",
         {earlier.folder, run.folder});
}

void LogPresenter::EarlierFileKept(const std::wstring& path, const MyTools::Failure& why) {
    Line("Not removed from the earlier folder: {}: {}", {path, FailureLine(why)});
}

// The pattern for a complete move has a place for the folder only; the other also names the
// uninstaller, which is still there to remove what stayed.
void LogPresenter::Moved(const MyTools::Installation& earlier, bool complete) {
    Line(complete ? "Moved: nothing of the installation is left in {}"
                  : "Moved, but files of the installation stay in {}, with its uninstaller {}",
         {earlier.folder, earlier.Uninstaller()});
}

void LogPresenter::FolderRefused(const std::wstring& folder, const MyTools::Failure& why) {
    Line("Unable to create folder: {}. {}.", {folder, FailureLine(why)});
}

void LogPresenter::Blocked(const std::wstring& folder, const MyTools::RunBlocker& blocker) {
    // The room figures are read for NoRoom alone. Any other kind is told as a held file, so a new
    // kind needs a branch of its own here.
    if (blocker.kind == MyTools::BlockerKind::NoRoom) {
        Line("Not enough free space to install into {}: the installation needs {}; {} are free",
             {folder, Bytes(blocker.room.needed), Bytes(blocker.room.free)});
    } else {
        m_log.Line(HeldFileText(blocker.held));
    }
}

void LogPresenter::Cleared(const std::wstring& folder, const MyTools::Room& room) {
    Line("Target folder {}", folder);
    // needed and free count only while known is set; otherwise the line would give figures that
    // were not measured.
    if (room.known)
        Line("Room: the installation needs {}; {} are free", {Bytes(room.needed), Bytes(room.free)});
    else
        Line("Room: the free space cannot be read");
    // Fixed text as well: Cleared may be raised only after the search for held files has found
    // none.
    Line("Files in use: none of the files to replace is held open");
}

void LogPresenter::FolderReady(const std::wstring& folder, bool made) {
    Line(made ? "Target folder made: {}" : "Target folder exists: {}", folder);
}

// Keeps why's code but puts the folder in place of its text, so FailureLine writes the folder
// first, then Windows' reason for that code.
void LogPresenter::FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) {
    m_log.Line(FailureLine({why.code, core::Format("Unable to create folder: {}", {folder})}));
}

// An empty fallback means the usual protection took hold. Otherwise it carries the reason why the
// stricter one, for administrators only, was used instead.
void LogPresenter::FolderProtected(const std::wstring& folder, const std::optional<MyTools::Failure>& fallback) {
    if (!fallback) {
        Line("Target folder protected as a folder in Program Files: {}", folder);
        return;
    }
    Line("Target folder protected for administrators only (users may read and start): {}. {}.",
         {folder, FailureLine(*fallback)});
}

// why is finished text here and not a Failure, so it goes in without FailureLine and without a
// code.
void LogPresenter::FolderUnprotected(const std::wstring& folder, const std::wstring& why) {
    Line(
        "Warning: {}; a standard user could change what an administrator starts from {}. The installation goes on "
        "into the folder chosen",
        {why, folder});
}

// The catalogue is tested first, so its line is the same whether or not it replaced a file. The
// test takes the name alone and ignores case, as Windows does with file names. For the others the
// optional itself decides, not its value: a replaced file of 0 bytes is still told as "replaced,
// was 0 bytes".
void LogPresenter::FileWritten(const std::wstring& path, std::optional<ULONGLONG> replacedSize) {
    // The catalogue lists itself; the copying removes it once done.
    if (core::EqualsIgnoringCase(FileNameOf(path), core::kCatalogueFile))
        Line("Written {} (the catalogue) and removed again", path);
    else if (replacedSize)
        Line("Written {} (replaced, was {})", {path, Bytes(*replacedSize)});
    else
        Line("Written {} (new)", path);
}

void LogPresenter::FileFailed(const std::wstring& path, const MyTools::Failure& why) {
    Line("Could not write {}: {}", {path, FailureLine(why)});
}

// Only success is worded here; the text for a new result belongs in core::OutcomeLine.
void LogPresenter::InstallEnded(core::InstallResult result) {
    if (core::Succeeded(result))
        Line("Files, language modules and registry value in place");
    else
        m_log.Line(core::OutcomeLine(result));
}

// Heard from an installation; FileRemoved below writes the same words for a removal.
void LogPresenter::Removed(const std::wstring& path) { Line("Removed {}", path); }

void LogPresenter::Renamed(const std::wstring& from, const std::wstring& to) { Line("Renamed {} to {}", {from, to}); }

// Neither name is written, so the failure's own text has to say what could not be renamed.
// ValueFailed relies on its failure in the same way.
void LogPresenter::RenameFailed(const std::wstring&, const std::wstring&, const MyTools::Failure& why) {
    m_log.Line(FailureLine(why));
}

void LogPresenter::ValueWritten(const std::wstring& value) { Line("Registry value written: {}", value); }

void LogPresenter::ValueFailed(const std::wstring&, const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

// The hive stands in the pattern, because the key constant comes without it; ActiveSetupRemoved
// does the same.
void LogPresenter::ActiveSetupWritten(const std::wstring& version, const std::wstring& command) {
    Line("Active Setup key written: HKLM\\{}, Version {}, StubPath {}", {core::kActiveSetupKey, version, command});
}

void LogPresenter::Registered(const MyTools::Installation& installation) {
    Line("Apps & features entry written: {}, version {}; uninstaller {}",
         {MyTools::EntryKeyName(installation.scope), installation.version, installation.Uninstaller()});
}

void LogPresenter::RegistrationFailed(const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

void LogPresenter::ActiveSetupFailed(const MyTools::Failure& why) { m_log.Line(FailureLine(why)); }

// The link's name is cut from linkPath, so it is the name of the file made.
void LogPresenter::LinkMade(const std::wstring& place, const std::wstring& linkPath) {
    Line("Link made: {} on the {}: {}", {FileNameOf(linkPath), place, linkPath});
}

void LogPresenter::LinkFailed(const std::wstring& place, const MyTools::Failure& why) {
    Line("Link failed on the {}: {}", {place, FailureLine(why)});
}

// The removal calls this before its first removing step, which is what makes the fixed ending
// true.
void LogPresenter::Held(const MyTools::HeldFile& held) { Line("{}; nothing was removed", HeldFileText(held)); }

void LogPresenter::FileRemoved(const std::wstring& path) { Line("Removed {}", path); }

// Neither removed nor failed: the case to expect on a second try after a removal that stopped
// halfway.
void LogPresenter::FileAbsent(const std::wstring& path) { Line("Already gone: {}", path); }

void LogPresenter::FileNotRemoved(const std::wstring& path, const MyTools::Failure& why) {
    Line("Could not remove {}: {}", {path, FailureLine(why)});
}

void LogPresenter::LinkRemoved(const std::wstring& path) { Line("Link removed: {}", path); }

void LogPresenter::LinkKept(const std::wstring& path) { Line("Link kept, it starts another program: {}", {path}); }

void LogPresenter::ValueRemoved(const std::wstring& value) { Line("Registry value removed: {}", value); }

void LogPresenter::ActiveSetupRemoved() { Line("Active Setup key removed: HKLM\\{}", core::kActiveSetupKey); }

void LogPresenter::EntryRemoved(MyTools::EntryScope scope) {
    Line("Apps & features entry removed: {}", MyTools::EntryKeyName(scope));
}

// The general form, for a step without a handler of its own: what names the step or the thing, why
// gives the reason.
void LogPresenter::StepFailed(const std::wstring& what, const MyTools::Failure& why) {
    Line("{}: {}", {what, FailureLine(why)});
}

// Something left alone on purpose, unlike FileNotRemoved, where removing was tried and failed.
void LogPresenter::Kept(const std::wstring& path) { Line("Kept, not made by the installation: {}", {path}); }

void LogPresenter::FolderRemoved(const std::wstring& path) { Line("Folder removed: {}", path); }

}  // namespace ui
