/*
 * Takes a removal from the chosen installation to the exit code. BeforeRemoval settles refusals
 * and elevation, and only when it gives no code is RunRemoval to follow. An uninstaller that lies
 * in the folder it has to clear starts a copy of itself, which comes through the same functions
 * with options.removing set and does the removing, while the first process waits for the outcome
 * and tells the person. Boxes are shown only when the run is not unattended.
 */
#include "ui/removal.h"

#include "core/file_name.h"
#include "core/format.h"
#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "engine/removal_sequence.h"
#include "toolkit/toolkit.h"
#include "ui/run_blocker_text.h"
#include "win/elevation.h"
#include "win/os_error.h"
#include "win/paths.h"

namespace ui {

namespace {

using core::ExitCode;

// The person's texts, in the wizard's language.
constexpr wchar_t kQuestion[] = L"Vil du fjerne TARVO fra denne computer?";
constexpr wchar_t kRemoved[] = L"TARVO er fjernet.";
constexpr wchar_t kNotFound[] = L"TARVO blev ikke fundet på denne computer. Intet blev fjernet.";
// No full stop, because NotRemovedText goes on with either a code in brackets or a colon and the
// reason.
constexpr wchar_t kNotRemoved[] = L"TARVO kunne ikke fjernes helt";
constexpr wchar_t kNeedsAdministrator[] = L"The removal needs an administrator. Nothing was removed.";

// Any scope other than Machine reads as the user's hive, so a third scope would need its own case.
const wchar_t* Hive(MyTools::EntryScope scope) { return scope == MyTools::EntryScope::Machine ? L"HKLM" : L"HKCU"; }

std::wstring CodeText(unsigned long code) { return core::DecimalText(static_cast<long long>(code)); }

// The outcome box of a removal that did not end well: the first thing that
// stayed and Windows' reason, in Windows' own language.
std::wstring NotRemovedText(ExitCode code, const std::optional<MyTools::NotRemoved>& notRemoved) {
    // With no failure recorded, the exit code is all there is to tell. In the other form the
    // brackets hold Windows' code instead.
    if (!notRemoved) return core::Format("{} ({}).", {kNotRemoved, CodeText(static_cast<unsigned long>(code))});
    const MyTools::Failure& why = notRemoved->why;
    // A code of 0 has no message of Windows' to look up, so the failure's own text stands alone.
    const std::wstring reason =
        why.code == 0 ? why.text : core::Format("{} ({})", {win::SystemMessage(why.code), CodeText(why.code)});
    return core::Format("{}:\r\r{}\r\r{}", {kNotRemoved, notRemoved->what, reason});
}

void TellChoice(const MyTools::RemovalTarget& target, LogPresenter& log) {
    log.Line("Removal of the installation in {}", target.installation.folder);
    // A folder can be chosen without any entry naming it; the line below would then end in an
    // empty list.
    if (target.entries.empty()) {
        log.Line("No Apps & features entry names this folder");
        return;
    }
    std::wstring entries;
    for (const MyTools::EntryScope scope : target.entries) {
        // The comma goes in before each name but the first, so one entry stands alone and two read
        // "a, b".
        if (!entries.empty()) entries += L", ";
        entries += MyTools::EntryKeyName(scope);
    }
    log.Line(target.installation.scope == MyTools::EntryScope::Machine
                 ? "Installed for the whole PC; the Apps & features entries naming it: {}"
                 : "Installed for this user; the Apps & features entries naming it: {}",
             entries);
}

// Where nothing goes: told, and the code.
ExitCode TellRefusal(const core::SetupOptions& options, const MyTools::RemovalChoice& choice, LogPresenter& log) {
    // The log hears of the refusal in every case; person decides only whether a box follows.
    // choice.code goes back unchanged.
    const bool person = !options.Unattended();
    switch (choice.code) {
    case ExitCode::UnknownProduct:
        // Only with /DIR is there a folder to name in the line.
        if (options.folder)
            log.Line(
                "No installation in {}: no Apps & features entry names it and the folder does not exist; "
                "nothing was removed",
                core::TargetFolderText(*options.folder));
        else
            log.Line("No installation found: no Apps & features entry names a folder; nothing was removed");
        if (person)
            toolkit::ShowMessageBox(nullptr, kNotFound, toolkit::ApplicationTitle(), MB_ICONINFORMATION | MB_OK);
        break;
    case ExitCode::BadCommandLine: {
        // The same folders in two forms: listed is one line for the log and says where each was
        // found, shown has one folder to a line for the box.
        std::wstring listed, shown;
        for (const MyTools::FolderFound& found : choice.folders) {
            if (!listed.empty()) listed += L", ";
            listed += found.entry ? core::Format("{} ({} entry)", {found.folder, Hive(*found.entry)})
                                  : core::Format("{} (this uninstaller's, which no entry names)", {found.folder});
            // The break comes before the folder, for the first one too, since the list follows the
            // colon of the box's first sentence.
            shown += L"\r";
            shown += found.folder;
        }
        log.Line(
            "Installations in more than one folder: {}; /DIR=\"folder\" chooses the one to remove; nothing "
            "was removed",
            listed);
        if (person)
            toolkit::ShowErrorBox(nullptr, core::Format("TARVO findes i flere mapper:{}\r\rStart fjernelsen med "
                                                        "/DIR=\"mappe\" for den mappe, der skal fjernes. Intet "
                                                        "blev fjernet.",
                                                        {shown}));
        break;
    }
    default:
        // The remaining codes bring their reason in choice.failure. Should it be empty, the
        // stand-by text has code 0, so FailureLine writes it without a number.
        log.Line("{}; nothing was removed",
                 FailureLine(choice.failure.value_or(MyTools::Failure{0, L"The removal cannot start"})));
        if (person)
            toolkit::ShowErrorBox(nullptr, core::Format("TARVO kan ikke fjernes. Intet blev fjernet.\r\r{}",
                                                        {FailureLine(choice.failure.value_or(MyTools::Failure{}))}));
        break;
    }
    return choice.code;
}

// One removal, run once. It keeps references to the options, the target and the log, so all three
// must outlive it; RunRemoval uses it as a temporary within a single call.
class Removal {
public:
    Removal(const core::SetupOptions& options, const MyTools::RemovalTarget& target, LogPresenter& log)
        : m_options(options), m_target(target), m_log(log), m_person(!options.Unattended()) {}

    // The question, the folder check and the search for held files all come before the first
    // removing step, so each early return can say that nothing was removed. A new check belongs
    // among them, above the choice between FromCopy and InPlace.
    ExitCode Run() {
        // The first part has asked the person and looked for held files before it started this
        // copy, so the copy goes straight to the removal.
        if (m_options.removing) return SecondPart();

        // Any answer but IDYES ends the run as cancelled. MB_DEFBUTTON2 makes No the default, so a
        // hasty Enter removes nothing.
        if (m_person && toolkit::ShowMessageBox(nullptr, kQuestion, toolkit::ApplicationTitle(),
                                                MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES) {
            m_log.Line("The person answered No; nothing was removed");
            return ExitCode::Cancelled;
        }
        MyTools::RemovalSequence sequence(MyTools::PayloadModule(), m_log);
        // Windows does not delete the file of a running program, so a program that lies in the
        // folder cannot clear it by itself.
        const bool fromCopy = MyTools::RunsFromFolder(m_target, win::ModulePath());
        const std::wstring& folder = m_target.installation.folder;
        // The copy checks again, and holds the folders while it removes; a
        // link or a lost share is refused here before a copy is made.
        if (const ExitCode refused = fromCopy ? sequence.CheckFolder(folder) : ExitCode::Success;
            refused != ExitCode::Success) {
            if (m_person) {
                toolkit::ShowErrorBox(
                    nullptr, core::Format("The removal cannot use the folder {}. Nothing was removed.", {folder}));
            }
            return refused;
        }
        // An empty path means that no file is held. Searching first leaves the installation whole
        // when a program still uses it, instead of half removed.
        if (const MyTools::HeldFile held = sequence.FindHeld(folder); !held.path.empty()) {
            m_log.Held(held);
            if (m_person) {
                toolkit::ShowErrorBox(nullptr, core::Format("{}. \rClose the program that uses it, then start the "
                                                            "removal again. Nothing was removed.",
                                                            {HeldFileText(held)}));
            }
            return ExitCode::FileInUse;
        }
        // Only InPlace works with this sequence; the copy makes one of its own in its own process.
        const MyTools::RemovalOutcome outcome = fromCopy ? FromCopy() : InPlace(sequence);
        if (m_person) {
            if (outcome.code == ExitCode::Success)
                toolkit::ShowMessageBox(nullptr, kRemoved, toolkit::ApplicationTitle(), MB_ICONINFORMATION | MB_OK);
            else
                toolkit::ShowErrorBox(nullptr, NotRemovedText(outcome.code, outcome.notRemoved));
        }
        return outcome.code;
    }

private:
    // Run from elsewhere (a setup program started with /UNINSTALL): nothing
    // of the folder is running, so all of it goes here.
    MyTools::RemovalOutcome InPlace(MyTools::RemovalSequence& sequence) {
        ExitCode code = sequence.Remove(m_target);
        // After a failure the uninstaller stays for a second try.
        if (code == ExitCode::Success) code = sequence.RemoveUninstaller(m_target);
        // Read after both steps, so a failure to remove the uninstaller is reported too.
        return {code, sequence.FirstFailure()};
    }

    // The uninstaller of the folder: a copy of it in the temporary folder
    // does the removal, and this process ends with its outcome.
    MyTools::RemovalOutcome FromCopy() {
        // Quoted, because a folder such as C:\Program Files\X would otherwise fall apart at the
        // space.
        const std::wstring folder = core::QuotedArgument(m_target.installation.folder);
        // The copy runs with /VERYSILENT because this process has already asked and will show the
        // outcome. /LOG goes along only when this run has a log, so that both parts write to the
        // same path.
        const std::wstring arguments = m_options.log ? core::Format("/UNINSTALL /VERYSILENT /DIR={} /LOG={}",
                                                                    {folder, core::QuotedArgument(*m_options.log)})
                                                     : core::Format("/UNINSTALL /VERYSILENT /DIR={}", {folder});
        m_log.Line("The removal goes on from a copy in the temporary folder");
        const MyTools::RemovalOutcome outcome = MyTools::RunRemovalFromCopy(arguments);
        if (outcome.notRemoved)
            m_log.Line("Not removed: {}: {}", {outcome.notRemoved->what, FailureLine(outcome.notRemoved->why)});
        return outcome;
    }

    // In the copy: everything, the outcome told to the first part, then the
    // uninstaller and the folder once the first part has ended.
    ExitCode SecondPart() {
        MyTools::RemovalHandoff handoff(*m_options.removing);
        MyTools::RemovalSequence sequence(MyTools::PayloadModule(), m_log);
        ExitCode code = sequence.Remove(m_target);
        if (code == ExitCode::Success) m_log.Line("The installation's files, links and values are removed");
        // Report has to come before the wait: the first part is waiting for this outcome, and each
        // process would otherwise wait for the other.
        handoff.Report({code, sequence.FirstFailure()});
        // The first part runs from the uninstaller's file, which can go only after that process
        // has ended.
        handoff.WaitForFirstPart();
        // After a failure the uninstaller stays for a second try.
        if (code == ExitCode::Success) code = sequence.RemoveUninstaller(m_target);
        // Called after success and failure alike, and last, since the copy has nothing more to do
        // from its temporary place.
        MyTools::ScheduleOwnRemoval();
        // The first part ended with the code reported above; this one also covers
        // RemoveUninstaller.
        return code;
    }

    const core::SetupOptions& m_options;
    const MyTools::RemovalTarget& m_target;
    LogPresenter& m_log;
    const bool m_person;
};

}  // namespace

// Both processes may write to one log, and the tag tells their lines apart: process 4711 as the
// copy gives "[copy 4711] ".
std::wstring RemovalLogTag(const core::SetupOptions& options, unsigned long processId) {
    return core::Format(options.removing ? "[copy {}] " : "[first part {}] ", {CodeText(processId)});
}

// An empty result means that the removal may start in this process. A value is the code to end
// with: the choice was refused, the rights are missing, or an elevated process was asked to do the
// work.
std::optional<ExitCode> BeforeRemoval(const core::SetupOptions& options, const std::wstring& commandLine,
                                      const MyTools::RemovalChoice& choice, LogPresenter& log,
                                      const MyTools::ElevatedStarter& elevate) {
    if (choice.code != ExitCode::Success) return TellRefusal(options, choice, log);
    TellChoice(choice.target, log);
    // The copy runs as its first part does.
    if (options.removing || !MyTools::NeedsElevation(choice.target, win::IsElevated())) return std::nullopt;
    // Nobody is there to answer the administrator prompt, so missing rights end the run at once.
    if (options.Unattended()) {
        log.Line("The removal of a machine-wide installation needs an elevated administrator; nothing was removed");
        return ExitCode::NotElevated;
    }
    // Where User Account Control is off, the prompt starts a standard
    // user's program without elevation: asking again would never end.
    if (options.elevated) {
        log.Line(
            "Started again through the administrator prompt, but without elevation (User Account Control is "
            "off, or no administrator was given); nothing was removed");
        toolkit::ShowErrorBox(nullptr, kNeedsAdministrator);
        return ExitCode::NotElevated;
    }
    // The new process gets this one's arguments and /ELEVATED: "/UNINSTALL" becomes "/UNINSTALL
    // /ELEVATED". The option is what the test above recognises if that process is still not
    // elevated.
    log.Line("A machine-wide installation: the removal asks for an administrator (the administrator prompt)");
    const win::Result<unsigned long> started =
        elevate(win::ModulePath(), core::Format("{} /ELEVATED", {MyTools::ArgumentsOf(commandLine)}));
    const MyTools::ElevatedEnding ending = MyTools::EndingOfElevated(started);
    // Three endings: the elevated process ran, it could not be started and refused holds the
    // reason, or the person declined. Only the second needs a box here, as a person who declined
    // knows why nothing happened.
    if (started) {
        log.Line("The elevated removal ended with exit code {}", CodeText(*started));
    } else if (ending.refused) {
        log.Line("{}; nothing was removed", FailureLine(*ending.refused));
        toolkit::ShowErrorBox(nullptr, kNeedsAdministrator);
    } else {
        log.Line("The administrator prompt was declined; nothing was removed");
    }
    return ending.code;
}

ExitCode RunRemoval(const core::SetupOptions& options, const MyTools::RemovalTarget& target, LogPresenter& log) {
    // COM on this thread: the links are read before they are removed.
    toolkit::Application application;
    // Looked at before Run, so a thread without COM ends here with nothing touched.
    if (const std::optional<win::Failure>& failed = application.StartFailure()) {
        log.Line("Removal failed: {}", win::FailureText(*failed));
        return ExitCode::SetupFault;
    }
    // application has to live until Run returns, because the links are read through the COM it
    // started.
    return Removal(options, target, log).Run();
}

}  // namespace ui
