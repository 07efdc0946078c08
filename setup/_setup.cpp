// The program entry: the DLL search narrowed, then the command line read; the
// wizard (no switches) is the application and the three windows in the order
// the program needs them, then the message loop until the main window closes.
#include <windows.h>

#include <optional>

#include "win/dll_search.h"
#include "win/last_words.h"

#include "ui/LicencjaDK.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/setup_dispatch.h"

namespace {

// The main window first, then the shortcut dialog, then the licence dialog;
// the main window has the two dialogs made once it has been painted, as
// nobody sees them before Next. All three live until the program ends.
struct SetupWindows {
    TForm2 Form2{[this] { return CreateDialogs(); }};
    std::optional<TForm3> Form3;
    std::optional<TFormLicencjaDK> FormLicencjaDK;

    TForm2::Dialogs CreateDialogs() {
        Form3.emplace(Form2);
        FormLicencjaDK.emplace();
        return {*Form3, *FormLicencjaDK};
    }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL by name: the program runs elevated from
    // a folder that others can write into.
    win::NarrowDllSearch();
    win::PreloadSystemDlls();
    // Every run ends with a code that says what happened; deployment tools
    // read nothing else.
    return static_cast<int>(ui::RunSetup(::GetCommandLineW(), [](const ui::WizardStart& start) {
        // Someone watches the wizard: a run that cannot go on says so in a box.
        const win::LastWordsBox lastWordsBox;
        // COM on this, the user-interface thread: shortcut creation needs it.
        toolkit::Application application;
        // A start without COM, a window or its content shows why, and no
        // window opens half made.
        if (const toolkit::Outcome& failed = application.StartFailure()) {
            toolkit::ReportFailure(*failed);
            return core::ExitCode::SetupFault;
        }
        SetupWindows windows;
        if (const toolkit::Outcome& failed = windows.Form2.StartFailure()) {
            toolkit::ReportFailure(*failed);
            return core::ExitCode::SetupFault;
        }
        windows.Form2.UseCommandLine(start.folder, start.log);
        application.Run(windows.Form2);
        return windows.Form2.RunExitCode();
    }));
}
