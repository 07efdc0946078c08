#include "ui/removal.h"

#include "core/errors.h"
#include "core/file_name.h"
#include "core/locale_value.h"
#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/payload_store.h"
#include "engine/removal_process.h"
#include "engine/removal_sequence.h"
#include "toolkit/toolkit.h"
#include "ui/run_blocker_text.h"
#include "win/elevation.h"
#include "win/paths.h"

namespace ui {

namespace {

using core::ExitCode;

// The person's texts, in the wizard's language.
constexpr wchar_t kQuestion[] = L"Vil du fjerne TARVO fra denne computer?";
constexpr wchar_t kRemoved[] = L"TARVO er fjernet.";

class Removal {
public:
    Removal(const core::SetupOptions& options, LogPresenter& log)
        : m_options(options), m_log(log), m_person(!options.Unattended()) {}

    ExitCode Run() {
        const std::wstring self = win::ModulePath();
        // The uninstaller lives in the product's folder; the copy that goes
        // on with the removal is told the folder by /DIR.
        m_removal.folder = core::TargetFolderText(m_options.folder.value_or(core::ExtractFolderPart(self)));
        m_removal.uninstaller = core::JoinPath(m_removal.folder, core::kUninstallerName);
        m_log.Line(L"Removal of the installation in " + m_removal.folder);
        const std::optional<MyTools::EntryScope> scope = MyTools::FindEntryScope(m_removal.folder);
        m_removal.scope = scope.value_or(MyTools::EntryScope::User);
        m_log.Line(!scope ? std::wstring(L"No Apps & features entry names this folder")
                   : *scope == MyTools::EntryScope::Machine ? std::wstring(L"Installed for the whole PC (HKLM entry)")
                                                            : std::wstring(L"Installed for this user (HKCU entry)"));

        if (m_options.removing) return SecondPart();

        if (m_removal.scope == MyTools::EntryScope::Machine && !win::IsElevated()) {
            m_log.Line(
                L"The removal of a machine-wide installation needs an elevated administrator; nothing was "
                L"removed");
            if (m_person) toolkit::ShowErrorBox(nullptr, L"The removal needs an administrator. Nothing was removed.");
            return ExitCode::NotElevated;
        }
        if (m_person && toolkit::ShowMessageBox(nullptr, kQuestion, toolkit::ApplicationTitle(),
                                                MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES) {
            m_log.Line(L"The person answered No; nothing was removed");
            return ExitCode::Cancelled;
        }
        MyTools::RemovalSequence sequence(MyTools::PayloadModule(), m_log);
        const bool fromCopy = win::SamePath(self, m_removal.uninstaller);
        // The copy checks again, and holds the folders while it removes; a
        // link or a lost share is refused here before a copy is made.
        if (const ExitCode refused = fromCopy ? sequence.CheckFolder(m_removal.folder) : ExitCode::Success;
            refused != ExitCode::Success) {
            if (m_person) {
                toolkit::ShowErrorBox(nullptr, L"The removal cannot use the folder " + m_removal.folder +
                                                   L". Nothing was removed.");
            }
            return refused;
        }
        if (const MyTools::HeldFile held = sequence.FindHeld(m_removal.folder); !held.path.empty()) {
            m_log.Held(held);
            if (m_person) {
                toolkit::ShowErrorBox(nullptr, HeldFileText(held) +
                                                   L". \rClose the program that uses it, then start the removal "
                                                   L"again. Nothing was removed.");
            }
            return ExitCode::FileInUse;
        }
        const ExitCode code = fromCopy ? FromCopy() : InPlace(sequence);
        if (m_person) {
            if (code == ExitCode::Success)
                toolkit::ShowMessageBox(nullptr, kRemoved, toolkit::ApplicationTitle(), MB_ICONINFORMATION | MB_OK);
            else
                toolkit::ShowErrorBox(nullptr, L"TARVO kunne ikke fjernes helt (" +
                                                   core::DecimalText(static_cast<long long>(code)) + L").");
        }
        return code;
    }

private:
    // Run from elsewhere (a setup program started with /UNINSTALL /DIR=):
    // nothing of the folder is running, so all of it goes here.
    ExitCode InPlace(MyTools::RemovalSequence& sequence) {
        const ExitCode removed = sequence.Remove(m_removal);
        // After a failure the uninstaller stays for a second try.
        if (removed != ExitCode::Success) return removed;
        return sequence.RemoveUninstaller(m_removal);
    }

    // The uninstaller of the folder: a copy of it in the temporary folder
    // does the removal, and this process ends with its result.
    ExitCode FromCopy() {
        std::wstring arguments = L"/UNINSTALL /VERYSILENT /DIR=" + core::QuotedArgument(m_removal.folder);
        if (m_options.log) arguments += L" /LOG=" + core::QuotedArgument(*m_options.log);
        m_log.Line(L"The removal goes on from a copy in the temporary folder");
        MyTools::Failure failure;
        const ExitCode code = MyTools::RunRemovalFromCopy(arguments, failure);
        if (!failure.text.empty()) m_log.Line(FailureLine(failure));
        return code;
    }

    // In the copy: everything, the result told to the first part, then the
    // uninstaller and the folder once the first part has ended.
    ExitCode SecondPart() {
        MyTools::RemovalHandoff handoff(*m_options.removing);
        MyTools::RemovalSequence sequence(MyTools::PayloadModule(), m_log);
        ExitCode code = sequence.Remove(m_removal);
        if (code == ExitCode::Success) m_log.Line(L"The installation's files, links and values are removed");
        handoff.Report(code);
        handoff.WaitForFirstPart();
        // After a failure the uninstaller stays for a second try.
        if (code == ExitCode::Success) code = sequence.RemoveUninstaller(m_removal);
        MyTools::ScheduleOwnRemoval();
        return code;
    }

    const core::SetupOptions& m_options;
    LogPresenter& m_log;
    const bool m_person;
    MyTools::RemovalOptions m_removal;
};

}  // namespace

ExitCode RunRemoval(const core::SetupOptions& options, LogPresenter& log) {
    try {
        // COM on this thread: the links are read before they are removed.
        toolkit::Application application;
        return Removal(options, log).Run();
    } catch (const core::Error& error) {
        log.Line(L"Removal failed: " + error.Message());
    } catch (...) {
        log.Line(L"Removal failed unexpectedly");
    }
    return ExitCode::SetupFault;
}

}  // namespace ui
