// The main window driven by messages through its states: ready, a declined
// licence, the folder error (also for folder texts that Windows would take
// for something else), a file in use before the run, Browse, installations
// that succeed (with the real payload, also into a drive root) and runs that
// fail (with payloads that lack an entry, or a registry that refuses the
// locale value).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

#include "engine/file_system.h"
#include "engine/uninstall_entry.h"
#include "win/elevation.h"
#include "ui_test_support.h"
#include "win/file_system.h"

using namespace test_support;
using namespace ui_test;
namespace fs = std::filesystem;

namespace {

// The comparison with the message area is exact: a blank line is one space, not an empty string.
// The last line carries the package version, so it changes with the payload's version.
const std::vector<std::wstring> kWelcomeLines = {
    L" ", L" ", L"Dette vil installere service softwaren", L"til Orbant alarmcentralerne", L" ",
    L"Morvik ORBANT", L" ", L"- Tarvo -", L" ", L"version 1.05.001"};
const std::vector<std::wstring> kSuccessLines = {L" ", L" ", L" ", L" ", L"TARVO vellykket installeret."};

// Builds the message area of a run under way: four blank lines, the copy heading, then whatever
// the caller adds. With nothing added it is the five lines of a run just started; a failed run
// adds two and gives seven.
std::vector<std::wstring> CopyLinesThen(std::vector<std::wstring> more) {
    std::vector<std::wstring> lines = {L" ", L" ", L" ", L" ", L"Copy files to target folder..."};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// What the user sees of the main window's state.
struct State {
    // A State that no step has filled fails ExpectReady, since its lines are empty and its buttons
    // off. A test therefore cannot pass on a snapshot that was not taken.
    std::vector<std::wstring> lines;
    bool nextEnabled = false;
    bool browseEnabled = false;
    bool cancelVisible = false;
    std::wstring cancelCaption;
    bool okVisible = false;
    bool gaugeVisible = false;
    // Lies outside 0 to 100, so an unfilled snapshot differs from a gauge at its start.
    int percent = -1;

    // Copies the values out of the controls, so tests can compare them after the window has
    // closed. The initialisers go by position and several neighbours are bool: swapping two of
    // them still compiles, so their order must follow the fields above.
    static State Of(TForm2& f) {
        return State{f.M1.Lines(),       f.BtnDalej.Enabled(), f.Button1.Enabled(), f.BtnKoniec.Visible(),
                     f.BtnKoniec.Caption(), f.BtnOK.Visible(),  f.G1.Visible(),      f.G1.Percent()};
    }
};

// The percentage is left out of the check because the gauge is hidden in the ready state.
void ExpectReady(const State& s) {
    EXPECT_EQ(s.lines, kWelcomeLines);
    EXPECT_TRUE(s.nextEnabled);
    EXPECT_TRUE(s.browseEnabled);
    EXPECT_TRUE(s.cancelVisible);
    EXPECT_EQ(s.cancelCaption, L"Annuller");
    EXPECT_FALSE(s.okVisible);
    EXPECT_FALSE(s.gaugeVisible);
}

// Waits until the main window is shown and idle, then acts.
Step Ready(TForm2& form, std::function<void()> action) {
    return [&form, action] {
        // Visible alone is not enough: the main window stays on the screen behind a dialog or
        // message box that disables it. Waiting for Enabled as well holds the next action back
        // until that dialog has gone.
        if (!form.Visible() || !form.Enabled()) return false;
        action();
        return true;
    };
}

// The condition may be asked many times before it holds, so it must have no side effects; the
// action runs on the try that finds it true. Both are copied, but what they capture by reference
// must live until the script ends.
Step Until(std::function<bool()> condition, std::function<void()> action) {
    return [condition, action] {
        if (!condition()) return false;
        action();
        return true;
    };
}

// The order of the Append calls is the order in which the steps run, so a test can put shared
// pieces such as accepting the licence between its own steps.
void Append(std::vector<Step>& steps, std::vector<Step> more) {
    for (Step& step : more) steps.push_back(std::move(step));
}

// After "Næste" is pressed again: the licence, still accepted from its first
// showing, confirmed; no links; the installed state noted and closed with OK.
std::vector<Step> InstallAfterAnotherTry(Windows& w, State& installed) {
    // The licence's Next can be clicked without choosing "Accepter " because the choice survived
    // the first showing. The last step also waits for the main window to be enabled, so the
    // snapshot is taken after the shortcut dialog has closed. The caller's State is filled by
    // reference and must outlive the run.
    return {OnWindow(L"LICENSAFTALE", [&w](HWND) { Click(w.FormLicencjaDK.BitBtn1); }),
            OnWindow(L"Genvej", [&w](HWND) { Click(w.Form3.BitBtn2); }),
            Until([&w] { return w.Form2.BtnOK.Visible() && w.Form2.Enabled(); },
                  [&w, &installed] {
                      installed = State::Of(w.Form2);
                      Click(w.Form2.BtnOK);
                  })};
}

}  // namespace

TEST(MainWindow, ShowsTheWelcomeTextAndTheDanishCaptions) {
    Windows w;
    std::wstring caption, group, browse, next, ok, folder;
    State ready;
    // The values are collected while the window is open and checked after it has closed. The click
    // on "Annuller" is the last act of the step because it ends the run.
    RunMainWindow(w.Form2, {Ready(w.Form2, [&] {
                               caption = w.Form2.Caption();
                               group = w.Form2.GroupBox1.Caption();
                               browse = w.Form2.Button1.Caption();
                               next = w.Form2.BtnDalej.Caption();
                               ok = w.Form2.BtnOK.Caption();
                               folder = w.Form2.Edit1.Caption();
                               ready = State::Of(w.Form2);
                               Click(w.Form2.BtnKoniec);
                           })});
    // The executable's base name: ui_tests.exe gives ui_tests.
    EXPECT_EQ(caption, L"ui_tests");
    // The version belongs to the process, not to a window, and the last welcome line is expected
    // to show this same text.
    EXPECT_EQ(MyTools::PackageVersion, L"1.05.001");
    ExpectReady(ready);
    EXPECT_EQ(group, L"Destinationsmappe:");
    EXPECT_EQ(browse, L"Gennemse...");
    EXPECT_EQ(next, L"N\u00e6ste");
    EXPECT_EQ(ok, L"OK");
    EXPECT_EQ(folder, L"c:\\Program Files\\Morvik\\ORBANT");

    // Showing the main window writes the shortcut dialog's captions.
    EXPECT_EQ(w.Form3.Caption(), L"Genvej");
    EXPECT_EQ(w.Form3.GroupBox1.Caption(), L"Opret genvej til programmet:");
    EXPECT_EQ(w.Form3.CheckBox1.Caption(), L"p\u00e5 skrivebord");
    EXPECT_EQ(w.Form3.CheckBox2.Caption(), L"I startmenu");
    EXPECT_EQ(w.Form3.BitBtn1.Caption(), L"Yes");
    EXPECT_EQ(w.Form3.BitBtn2.Caption(), L"No");
    EXPECT_TRUE(w.Form3.CheckBox1.Checked());
    EXPECT_TRUE(w.Form3.CheckBox2.Checked());
}

// As the program starts: the two dialogs nobody sees before Next are made
// only once the main window and its controls have been painted, and the
// shortcut dialog has its captions the moment it exists.
TEST(MainWindow, MakesTheDialogsAfterItsFirstPaint) {
    struct Seen {
        bool mainVisible = false;
        // Starts true so that the check fails unless the factory really found the painting done.
        bool paintPending = true;
    };
    struct DeferredWindows {
        // Stays empty until the factory is called, which lets the test tell "not called yet" from
        // "called too early".
        std::optional<Seen> seen;
        // The factory fills members declared after this one, so it must not run while Form2 is
        // being constructed: the two optionals do not exist yet. The same order destroys both
        // dialogs before the main window that Form3 was made with.
        TForm2 Form2{[this] {
            // GetUpdateRect answers nonzero while a window still has an area to paint. The form,
            // its picture and its message area are separate windows with update areas of their
            // own, so all three are asked. FALSE leaves their backgrounds unerased, so the
            // question does not disturb the painting.
            seen = Seen{Form2.Visible(), ::GetUpdateRect(Form2.Handle(), nullptr, FALSE) ||
                                             ::GetUpdateRect(Form2.Image2.Handle(), nullptr, FALSE) ||
                                             ::GetUpdateRect(Form2.M1.Handle(), nullptr, FALSE)};
            Form3.emplace(Form2);
            FormLicencjaDK.emplace();
            return TForm2::Dialogs{*Form3, *FormLicencjaDK};
        }};
        std::optional<TForm3> Form3;
        std::optional<TFormLicencjaDK> FormLicencjaDK;
    } w;
    // Constructing the main window alone must not call the factory.
    EXPECT_FALSE(w.seen) << "made before the main window was shown";
    // Waits for the dialog to exist instead of using Ready, because the window is visible and
    // enabled before its first paint has led to the dialogs being made.
    RunMainWindow(w.Form2, {Until([&w] { return w.Form3.has_value(); }, [&w] { Click(w.Form2.BtnKoniec); })});
    ASSERT_TRUE(w.seen);
    EXPECT_TRUE(w.seen->mainVisible);
    EXPECT_FALSE(w.seen->paintPending);
    EXPECT_EQ(w.Form3->Caption(), L"Genvej");
    EXPECT_EQ(w.Form3->GroupBox1.Caption(), L"Opret genvej til programmet:");
    EXPECT_EQ(w.Form3->CheckBox1.Caption(), L"p\u00e5 skrivebord");
    EXPECT_EQ(w.Form3->CheckBox2.Caption(), L"I startmenu");
    EXPECT_EQ(w.Form3->BitBtn1.Caption(), L"Yes");
    EXPECT_EQ(w.Form3->BitBtn2.Caption(), L"No");
    EXPECT_FALSE(w.Form3->Visible());
    EXPECT_FALSE(w.FormLicencjaDK->Visible());
}

// A dialog that cannot be made whole (its agreement or a glyph missing) is
// reported where it is first needed: once the window is painted, and again at
// Next, which then shows nothing half made; it is made afresh each time, and
// the main window stays ready.
TEST(MainWindow, ADialogThatCannotBeMadeIsReportedWhenNeededAndMadeAgain) {
    struct BrokenWindows {
        // Counts the factory's calls. Two are expected: one after the first paint and one when
        // Next is pressed.
        int made = 0;
        TForm2 Form2{[this] {
            ++made;
            // On the second call emplace destroys the earlier dialog before it makes the new one,
            // so no reference to the first pair may be used after that.
            Form3.emplace(Form2);
            FormLicencjaDK.emplace();
            // The dialog itself is built whole; noting a failure on it stands in for a missing
            // resource. Its text is what both message boxes are expected to show.
            FormLicencjaDK->NoteStartFailure(win::Failure{0, L"Cannot read the licence agreement"});
            return TForm2::Dialogs{*Form3, *FormLicencjaDK};
        }};
        std::optional<TForm3> Form3;
        std::optional<TFormLicencjaDK> FormLicencjaDK;
    } w;
    std::wstring firstCaption, firstText, secondCaption, secondText;
    bool licenceShown = false;
    State after;
    // The first box comes by itself after the paint and must be answered before Ready can find the
    // window enabled. Next then brings the second box, and the last step takes the state that is
    // left.
    RunMainWindow(w.Form2, {driver::AnswerMessageBox(IDOK, &firstCaption, &firstText),
                            Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); }),
                            [&] {
                                // Looks at every try while the second box is awaited, and keeps a
                                // true once seen, so a licence dialog that shows briefly between
                                // tries of the script's own is still likely to be noticed. The
                                // optional is tested first because it may be empty.
                                licenceShown = licenceShown || (w.FormLicencjaDK && w.FormLicencjaDK->Visible());
                                // Makes an answering step and calls it at once, so this step is
                                // finished only when the box has been found and answered.
                                return driver::AnswerMessageBox(IDOK, &secondCaption, &secondText)();
                            },
                            Ready(w.Form2, [&] {
                                after = State::Of(w.Form2);
                                Click(w.Form2.BtnKoniec);
                            })});
    EXPECT_EQ(w.made, 2);
    EXPECT_EQ(firstCaption, L"ui_tests");
    EXPECT_EQ(firstText, L"Cannot read the licence agreement");
    EXPECT_EQ(secondCaption, L"ui_tests");
    EXPECT_EQ(secondText, L"Cannot read the licence agreement");
    EXPECT_FALSE(licenceShown);
    ExpectReady(after);
    EXPECT_EQ(w.Form2.RunExitCode(), core::ExitCode::Cancelled);
}

TEST(MainWindow, ClosesFromTheReadyState) {
    const std::pair<const char*, std::function<void(TForm2&)>> ways[] = {
        {"Annuller", [](TForm2& f) { Click(f.BtnKoniec); }},
        {"Esc", [](TForm2& f) { PressKey(f, VK_ESCAPE); }},
        {"close box", [](TForm2& f) { ::PostMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [name, close] : ways) {
        SCOPED_TRACE(name);
        // Closing sets the exit code of a window, so each way of closing gets windows of its own.
        Windows w;
        RunMainWindow(w.Form2, {Ready(w.Form2, [&] { close(w.Form2); })});
        EXPECT_FALSE(w.Form2.Visible());
        // A window closed before any run ends as cancelled, whichever way it was closed.
        EXPECT_EQ(w.Form2.RunExitCode(), core::ExitCode::Cancelled);
    }
}

// /SILENT: the copy state as Next leaves it, no button to press, and no
// dialog asked for even once the window has been painted (the silent run has
// none to give).
TEST(MainWindow, UnattendedRunShowsTheCopyStateWithNothingToPress) {
    // The form gets no factory at all. Pumping the messages after the show lets the first paint
    // happen, which is the moment at which an attended window asks for its dialogs.
    TForm2 form(nullptr);
    form.ShowUnattendedRun();
    driver::Pump();
    const State shown = State::Of(form);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(shown.lines, CopyLinesThen({}));
    EXPECT_TRUE(shown.gaugeVisible);
    EXPECT_EQ(shown.percent, 0);
    EXPECT_FALSE(shown.nextEnabled);
    EXPECT_FALSE(shown.browseEnabled);
    // State records whether the cancel button is visible, not whether it is enabled, so the button
    // is asked directly here.
    EXPECT_FALSE(form.BtnKoniec.Enabled());
    EXPECT_FALSE(shown.okVisible);
    EXPECT_EQ(form.Caption(), L"ui_tests");
    // With the buttons disabled, the code that started the silent run has to close the window
    // itself.
    form.Close();
    EXPECT_FALSE(form.Visible());
}

struct StartFailure {
    const char* name;
    const wchar_t* fixture;
    // The whole text of the message box, compared exactly.
    const wchar_t* error;
};

class MainWindowStartFailure : public testing::TestWithParam<StartFailure> {};

TEST_P(MainWindowStartFailure, IsReportedAndTheWindowOpensWithoutVersion) {
    const StartFailure& c = GetParam();
    // Declared before the windows so that it is destroyed after them: they are given its module
    // handle and may still read from it.
    const win::UniqueModule payload = LoadFixture(c.fixture);
    // The version is shared by the whole test process. Without this reset, a version read by an
    // earlier test could appear in the welcome text and hide the failure.
    MyTools::PackageVersion = L"_____";  // as at program start
    std::wstring boxCaption, boxText;
    std::unique_ptr<Windows> w;
    {
        // The box is raised while the windows are being constructed, so the script has to be ready
        // before that. The pointer lets the construction happen inside this scope and the windows
        // live on after the script has ended.
        driver::Script script({driver::AnswerMessageBox(IDOK, &boxCaption, &boxText)});
        w = std::make_unique<Windows>(payload.Get());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(boxCaption, L"ui_tests");
    EXPECT_EQ(boxText, c.error);

    std::wstring caption;
    std::vector<std::wstring> lines;
    RunMainWindow(w->Form2, {Ready(w->Form2, [&] {
                                 caption = w->Form2.Caption();
                                 lines = w->Form2.M1.Lines();
                                 Click(w->Form2.BtnKoniec);
                             })});
    EXPECT_EQ(caption, L"ui_tests");
    // The count is asserted first because back() on an empty list is undefined.
    ASSERT_EQ(lines.size(), kWelcomeLines.size());
    EXPECT_EQ(lines.back(), L"version _____");
}

// Each name becomes part of a test's name, so it must be unique in the list and consist of
// letters, digits or underscores. The same holds for the other parameter lists below.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowStartFailure,
    testing::Values(StartFailure{"NoCatalogue", L"fixture_no_catalogue", L"Resource file_lst not found"},
                    StartFailure{"EmptyCatalogue", L"fixture_empty_catalogue", L"List index out of bounds (-1)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, DecliningTheLicenceChangesNothingAndKeepsTheChoice) {
    UserHive hive;
    TempFolder temp;
    const fs::path target = temp.Path() / L"ORBANT";
    Windows w;
    w.Form2.Edit1.SetCaption(target.wstring());
    State afterDecline;
    bool acceptedAtSecondShowing = false;
    RunMainWindow(w.Form2, {
                               // Enter presses Next in the ready state.
                               Ready(w.Form2, [&] { PressKey(w.Form2, VK_RETURN); }),
                               OnWindow(L"LICENSAFTALE", [&](HWND) { Click(w.FormLicencjaDK.RadioButton1); }),
                               Until([&] { return w.FormLicencjaDK.BitBtn1.Enabled(); },
                                     [&] { Click(w.FormLicencjaDK.BitBtn2); }),
                               Ready(w.Form2,
                                     [&] {
                                         // Taken after the licence was accepted and then
                                         // cancelled. The same step starts a second attempt, whose
                                         // licence dialog shows whether the choice was kept.
                                         afterDecline = State::Of(w.Form2);
                                         Click(w.Form2.BtnDalej);
                                     }),
                               OnWindow(L"LICENSAFTALE",
                                        [&](HWND) {
                                            acceptedAtSecondShowing = w.FormLicencjaDK.RadioButton1.Checked() &&
                                                                      w.FormLicencjaDK.BitBtn1.Enabled();
                                            PressKey(w.FormLicencjaDK, VK_ESCAPE);
                                        }),
                               Ready(w.Form2, [&] { Click(w.Form2.BtnKoniec); }),
                           });
    ExpectReady(afterDecline);
    EXPECT_TRUE(acceptedAtSecondShowing);
    EXPECT_FALSE(fs::exists(target));
    // The value's name is the full path of the program file, so looking it up under the chosen
    // folder shows that this attempt registered nothing.
    EXPECT_EQ(ReadValue(hive.Key(), L"SOFTWARE\\Borland\\Locales", (target / L"tarvo.exe").wstring()), L"<absent>");
}

TEST(MainWindow, FolderErrorThenAnotherFolder) {
    UserHive hive;
    TempFolder temp;
    // A file stands where the folder would go.
    std::ofstream(temp.Path() / L"blocker") << "a file";
    // The parent in this path is a file, so the folder cannot be created whatever rights the test
    // runs with.
    const std::wstring blocked = (temp.Path() / L"blocker" / L"ORBANT").wstring();
    const fs::path good = temp.Path() / L"ORBANT";
    const win::UniqueModule payload = LoadFixture(L"fixture_full");
    Windows w(payload.Get());
    w.Form2.Edit1.SetCaption(blocked);
    std::wstring boxCaption, boxText;
    State afterError, installed;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    Append(steps, {driver::AnswerMessageBox(IDOK, &boxCaption, &boxText),
                   Ready(w.Form2,
                         [&] {
                             // The snapshot comes before the field is changed and Next pressed
                             // again; otherwise it would show the second attempt and not the state
                             // the error left.
                             afterError = State::Of(w.Form2);
                             // As Browse leaves it.
                             w.Form2.Edit1.SetCaption(good.wstring());
                             Click(w.Form2.BtnDalej);
                         })});
    // The second attempt meets the licence again, but without the choice to make, and this time
    // goes on to the shortcut question.
    Append(steps, InstallAfterAnotherTry(w, installed));
    RunMainWindow(w.Form2, std::move(steps));

    EXPECT_EQ(boxCaption, L"Error");
    EXPECT_EQ(boxText, L"Unable to create folder: " + blocked + L". \rChose another one.");
    ExpectReady(afterError);
    EXPECT_EQ(installed.lines, kSuccessLines);
    EXPECT_TRUE(fs::exists(good / L"Tarvo.exe"));
}

TEST(MainWindow, InstallsCreatesTheChosenLinksAndEndsOnOk) {
    UserHive hive;
    TempFolder temp;
    // Two levels are missing below the temporary folder, so the installation has to create the
    // parent as well as the folder itself.
    const fs::path target = temp.Path() / L"Morvik" / L"ORBANT";
    Windows w;  // the real payload
    w.Form2.Edit1.SetCaption(target.wstring());
    State whileLinksAreAsked, installed;
    bool stillOpenAfterEsc = false;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    Append(steps, {OnWindow(L"Genvej",
                            [&](HWND) {
                                // The shortcut dialog is open at this moment, so the main window
                                // is read from OnWindow; Ready would wait until it is enabled
                                // again. The success text and the full gauge are expected to be
                                // there before the question is answered.
                                whileLinksAreAsked = State::Of(w.Form2);
                                Click(w.Form3.BitBtn1);
                            }),
                   Until([&] { return w.Form2.BtnOK.Visible() && w.Form2.Enabled(); },
                         [&] {
                             installed = State::Of(w.Form2);
                             // No cancel button is visible: Esc does nothing.
                             PressKey(w.Form2, VK_ESCAPE);
                         }),
                   Do([&] {
                       // Esc was sent in the step before. Looking one step later gives the window
                       // a chance to act on it, so a window that wrongly closed would be seen as
                       // hidden here.
                       stillOpenAfterEsc = w.Form2.Visible();
                       // Enter presses OK in the installed state.
                       PressKey(w.Form2, VK_RETURN);
                   })});
    RunMainWindow(w.Form2, std::move(steps));

    EXPECT_EQ(whileLinksAreAsked.lines, kSuccessLines);
    EXPECT_TRUE(whileLinksAreAsked.gaugeVisible);
    EXPECT_EQ(whileLinksAreAsked.percent, 100);

    EXPECT_EQ(installed.lines, kSuccessLines);
    EXPECT_FALSE(installed.nextEnabled);
    EXPECT_FALSE(installed.browseEnabled);
    // The state after success is told by the pair of buttons: cancel gone and OK shown. A failed
    // run keeps the cancel button and leaves OK hidden.
    EXPECT_FALSE(installed.cancelVisible);
    EXPECT_TRUE(installed.okVisible);
    EXPECT_TRUE(installed.gaugeVisible);
    EXPECT_EQ(installed.percent, 100);
    EXPECT_TRUE(stillOpenAfterEsc);

    // With the uninstaller that Apps & features starts.
    EXPECT_EQ(FilesBelow(target),
              (std::vector<std::wstring>{L"PA.def", L"PB.def", L"PC.def", L"PD.def", L"Sekvo.dll", L"TARVO.HLP",
                                         L"Tarvo.cnt", L"Tarvo.exe", L"tarvo.dll", L"uninstall.exe"}));
    EXPECT_EQ(ReadValue(hive.Key(), L"SOFTWARE\\Borland\\Locales", (target / L"tarvo.exe").wstring()), L"DLL");
    // Both links are compared with this one value: the target is the installed program, and the
    // last member is its folder without a closing backslash.
    const Link expected{(target / L"Tarvo.exe").wstring(), L" ", target.wstring()};
    EXPECT_EQ(LoadLink(hive.Desktop() / L"Tarvo.lnk"), expected);
    EXPECT_EQ(LoadLink(hive.Programs() / L"Morvik" / L"Tarvo.lnk"), expected);
    EXPECT_EQ(w.Form2.RunExitCode(), core::ExitCode::Success);
}

// A folder text that Windows would take for something else: the long-path
// prefix is dropped from the field, and a device name or a name Windows would
// alter gets the folder error with the reason. Nothing is created, the window
// stays ready.
struct FolderTextCase {
    const char* name;
    const wchar_t* prefix;  // typed before the temporary folder
    const wchar_t* below;   // typed after it
    const wchar_t* reason;
};

class MainWindowFolderText : public testing::TestWithParam<FolderTextCase> {};

TEST_P(MainWindowFolderText, GetsTheFolderErrorWithTheReason) {
    const FolderTextCase& c = GetParam();
    RedirectedUserHive hive;
    TempFolder temp;
    // The program's own form of the folder: no long-path prefix, no forward slash.
    std::wstring folder = temp.Text() + c.below;
    // Repeats what the program is expected to do to the field. For the case "\q/../climb" the text
    // becomes "\q\..\climb" below the temporary folder. The long-path prefix needs no removal here
    // because it was not put into this text.
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    Windows w;
    w.Form2.Edit1.SetCaption(c.prefix + temp.Text() + c.below);
    std::wstring boxCaption, boxText;
    State afterError;
    std::wstring fieldAfter;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    Append(steps, {driver::AnswerMessageBox(IDOK, &boxCaption, &boxText), Ready(w.Form2, [&] {
                       afterError = State::Of(w.Form2);
                       fieldAfter = w.Form2.Edit1.Caption();
                       Click(w.Form2.BtnKoniec);
                   })});
    RunMainWindow(w.Form2, std::move(steps));

    EXPECT_EQ(boxCaption, L"Error");
    // The reason names the one part of the path that is refused, not the whole path: for
    // "\nul\ORBANT" it is "nul", although the last part is harmless.
    EXPECT_EQ(boxText, L"Unable to create folder: " + folder + L". \r" + c.reason + L".\rChose another one.");
    // The field keeps the cleaned text after the error, so what the person sees is the path the
    // message speaks of.
    EXPECT_EQ(fieldAfter, folder);
    ExpectReady(afterError);
    // Several cases have an acceptable part before the refused one, such as "q" before "COM1.txt".
    // An empty temporary folder shows that not even that part was created.
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowFolderText,
    testing::Values(
        FolderTextCase{"LongPathPrefixAndDevice", L"\\\\?\\", L"\\x\\CON", L"\"CON\" is a device name"},
        FolderTextCase{"DeviceWithExtension", L"", L"\\q\\COM1.txt", L"\"COM1.txt\" is a device name"},
        FolderTextCase{"DeviceAsAParent", L"", L"\\nul\\ORBANT", L"\"nul\" is a device name"},
        FolderTextCase{"TrailingFullStop", L"", L"\\q\\trail.", L"\"trail.\" ends in a full stop, which Windows drops"},
        FolderTextCase{"TrailingSpace", L"\\\\?\\", L"\\q \\ORBANT", L"\"q \" ends in a space, which Windows drops"},
        // A forward slash separates as a backslash does; the field shows it so.
        FolderTextCase{"ForwardSlashClimb", L"", L"\\q/../climb", L"\"..\" ends in a full stop, which Windows drops"},
        FolderTextCase{"SuperscriptPort", L"", L"\\q\\COM\u00B2.txt", L"\"COM\u00B2.txt\" is a device name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of an earlier installation held open: the error box names it, nothing
// is written, the window stays ready; once the file is released, "Næste"
// again installs.
TEST(MainWindow, AFileInUseStopsBeforeTheRunAndNextTriesAgain) {
    RedirectedUserHive hive;
    TempFolder temp;
    const fs::path target = temp.Path() / L"ORBANT";
    const fs::path held = target / L"Tarvo.exe";
    fs::create_directories(target);
    // The content is 21 bytes long, which lets the end of the test tell this file from the
    // installed one by size alone.
    std::ofstream(held, std::ios::binary) << "the earlier Tarvo.exe";
    // Sharing is granted for reading only. While this handle is open, an attempt to open the file
    // for writing or to delete it fails with a sharing violation, as it would with a program in
    // use.
    win::UniqueFile handle(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(handle);
    Windows w;
    w.Form2.Edit1.SetCaption(target.wstring());
    std::wstring boxCaption, boxText;
    State afterError, installed;
    std::vector<std::wstring> filesAfterError;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    Append(steps, {driver::AnswerMessageBox(IDOK, &boxCaption, &boxText),
                   Ready(w.Form2,
                         [&] {
                             afterError = State::Of(w.Form2);
                             filesAfterError = FilesBelow(target);
                             // The handle has to be closed before Next is pressed; in the other
                             // order the second attempt would meet the same error box.
                             handle.Reset();  // the user closes the program
                             Click(w.Form2.BtnDalej);
                         })});
    Append(steps, InstallAfterAnotherTry(w, installed));
    RunMainWindow(w.Form2, std::move(steps));

    EXPECT_EQ(boxCaption, L"Error");
    EXPECT_EQ(boxText, L"The file " + held.wstring() +
                           L" is in use. \rClose the program that uses it, then press \"N\u00e6ste\" again.");
    ExpectReady(afterError);
    // The held file is the only one in the folder, so the check for files in use came before any
    // other file was copied.
    EXPECT_EQ(filesAfterError, std::vector<std::wstring>{L"Tarvo.exe"});
    EXPECT_EQ(installed.lines, kSuccessLines);
    // A size other than 21 bytes shows that the second attempt replaced the earlier file.
    EXPECT_NE(fs::file_size(held), std::string("the earlier Tarvo.exe").size());
}

// Files in the root of drive C: (here the test prefix's drive_c). The value
// is named with one backslash, C:\tarvo.exe, the path the service
// application looks up; the links point to C:\Tarvo.exe.
class FilesInDriveRoot {
public:
    static constexpr const wchar_t* kNames[] = {L"PA.def",    L"PB.def",    L"PC.def",    L"PD.def",   L"Sekvo.dll",
                                                L"TARVO.HLP", L"Tarvo.cnt", L"Tarvo.exe", L"tarvo.dll"};
    // Has to be asked before an object of this class exists, because the destructor deletes these
    // names without asking who put them there.
    static bool AnyThere() {
        for (const wchar_t* name : kNames) {
            if (win::IsFile(std::wstring(L"C:\\") + name)) return true;
        }
        return false;
    }
    // Declaring the copy constructor, even as deleted, removes the implicit default one, so it is
    // asked for here.
    FilesInDriveRoot() = default;
    FilesInDriveRoot(const FilesInDriveRoot&) = delete;
    FilesInDriveRoot& operator=(const FilesInDriveRoot&) = delete;
    // Runs also when a check has failed halfway. A name that was not installed only makes
    // DeleteFileW fail, and that result is ignored.
    ~FilesInDriveRoot() {
        for (const wchar_t* name : kNames) ::DeleteFileW((std::wstring(L"C:\\") + name).c_str());
    }
};

TEST(MainWindow, InstallsIntoADriveRootWithOneBackslash) {
    // The skip must stand before the cleaning object below. If one of the names is already
    // present, the test leaves without constructing it, and so without deleting files it did not
    // create.
    if (FilesInDriveRoot::AnyThere()) GTEST_SKIP() << "C:\\ already holds files of the payload; they are left alone";
    const FilesInDriveRoot cleanUp;
    UserHive hive;
    Windows w;
    w.Form2.Edit1.SetCaption(L"C:\\");
    State installed;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    Append(steps, {OnWindow(L"Genvej", [&](HWND) { Click(w.Form3.BitBtn1); }),
                   Until([&] { return w.Form2.BtnOK.Visible() && w.Form2.Enabled(); },
                         [&] {
                             installed = State::Of(w.Form2);
                             Click(w.Form2.BtnOK);
                         })});
    RunMainWindow(w.Form2, std::move(steps));

    EXPECT_EQ(installed.lines, kSuccessLines);
    for (const wchar_t* name : FilesInDriveRoot::kNames) EXPECT_TRUE(win::IsFile(std::wstring(L"C:\\") + name)) << name;
    // The folder already ends in a backslash. Adding another before the file name would give
    // C:\\tarvo.exe, so the test asks for the value under the correct name and also checks that
    // the doubled name is absent.
    EXPECT_EQ(ReadValue(hive.Key(), L"SOFTWARE\\Borland\\Locales", L"C:\\tarvo.exe"), L"DLL");
    EXPECT_EQ(ReadValue(hive.Key(), L"SOFTWARE\\Borland\\Locales", L"C:\\\\tarvo.exe"), L"<absent>");
    // For a drive root the folder keeps its closing backslash: "C:" without it would mean the
    // current folder of that drive.
    const Link expected{L"C:\\Tarvo.exe", L" ", L"C:\\"};
    EXPECT_EQ(LoadLink(hive.Desktop() / L"Tarvo.lnk"), expected);
    EXPECT_EQ(LoadLink(hive.Programs() / L"Morvik" / L"Tarvo.lnk"), expected);
}

struct FailedRun {
    const char* name;
    const wchar_t* fixture;
    // Windows refuses a lasting key below a volatile one. That is how the Volatile kind makes the
    // registry step fail while the files can still be copied.
    UserHive::Kind hive;
    const wchar_t* line;
    core::ExitCode exitCode;  // what the program then ends with
};

class MainWindowFailedRun : public testing::TestWithParam<FailedRun> {};

TEST_P(MainWindowFailedRun, AddsTheCodeLineBelowTheCopyText) {
    const FailedRun& c = GetParam();
    UserHive hive(c.hive);
    TempFolder temp;
    // The module must outlive the windows that are given its handle, so it is declared before
    // them.
    const win::UniqueModule payload = LoadFixture(c.fixture);
    Windows w(payload.Get());
    w.Form2.Edit1.SetCaption((temp.Path() / L"ORBANT").wstring());
    State failed;
    bool linksAsked = false;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    // The caption "Exit" marks the end of a failed run. If the run succeeded by mistake, this
    // condition would not come true and the script could not finish its steps.
    steps.push_back(Until([&] { return w.Form2.BtnKoniec.Caption() == L"Exit" && w.Form2.Enabled(); },
                          [&] {
                              failed = State::Of(w.Form2);
                              // Taken at the end of the run, when the shortcut question would have
                              // followed a success.
                              linksAsked = w.Form3.Visible();
                              // Esc presses the visible cancel button, now "Exit".
                              PressKey(w.Form2, VK_ESCAPE);
                          }));
    RunMainWindow(w.Form2, std::move(steps));

    // The five lines of the copy state stay and two are added: the line for the step that failed
    // and "Setup failed." last.
    EXPECT_EQ(failed.lines, CopyLinesThen({c.line, L"Setup failed."}));
    EXPECT_FALSE(failed.nextEnabled);
    EXPECT_FALSE(failed.browseEnabled);
    EXPECT_TRUE(failed.cancelVisible);
    EXPECT_FALSE(failed.okVisible);
    // The gauge stays on view where the run stopped. Its percentage is not compared, since the
    // cases fail at different steps.
    EXPECT_TRUE(failed.gaugeVisible);
    EXPECT_FALSE(linksAsked);
    EXPECT_TRUE(FilesBelow(hive.Desktop()).empty());
    EXPECT_EQ(w.Form2.RunExitCode(), c.exitCode);
}

// The first two cases use payloads that lack an entry and a registry that can be written. The
// third uses the complete payload, so that the registry is what fails.
INSTANTIATE_TEST_SUITE_P(
    Codes, MainWindowFailedRun,
    testing::Values(FailedRun{"CopyFailed", L"fixture_missing_late", UserHive::Kind::Writable,
                              L"Errors encountered during copying.", core::ExitCode::CopyFailed},
                    FailedRun{"RenameFailed", L"fixture_missing_tarvo_dk", UserHive::Kind::Writable,
                              L"Errors encountered during installing English language version.",
                              core::ExitCode::LanguageFailed},
                    FailedRun{"RegistryFailed", L"fixture_full", UserHive::Kind::Volatile,
                              L"Errors encountered during creating registry keys.", core::ExitCode::RegistryFailed}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrowseCase {
    const char* name;
    bool fieldExists;      // the folder field names an existing folder
    const wchar_t* typed;  // typed into the dialog, below the temporary folder; nullptr: the dialog is closed
};

class MainWindowBrowse : public testing::TestWithParam<BrowseCase> {};

TEST_P(MainWindowBrowse, StartsWhereTheFieldPointsAndRestoresTheWorkingFolder) {
    const BrowseCase& c = GetParam();
    TempFolder temp;
    const fs::path existing = temp.Path() / L"existing";
    fs::create_directories(existing);
    // The second folder is named but not created, which is what sends the dialog to its fallback.
    const std::wstring field = c.fieldExists ? existing.wstring() : (temp.Path() / L"not yet").wstring();
    const std::wstring typed = c.typed ? (temp.Path() / c.typed).wstring() : L"";
    // Taken before the windows exist, for comparison at the end: the dialog changes the working
    // folder of the whole process while it is open.
    const std::wstring workingBefore = MyTools::GetCurrentDir();
    Windows w;
    w.Form2.Edit1.SetCaption(field);

    std::wstring shown, workingWhileOpen, fieldAfter;
    std::vector<Step> steps = {
        Ready(w.Form2, [&] { Click(w.Form2.Button1); }),
        OnWindow(toolkit::kSelectDirectoryCaption, [&](HWND dialog) {
            const HWND name = driver::FindChild(dialog, L"Edit");
            // Both values are read before anything is typed or closed, so they show how the dialog
            // opened.
            shown = driver::WindowText(name);
            workingWhileOpen = MyTools::GetCurrentDir();
            if (!c.typed) {
                ::PostMessageW(dialog, WM_CLOSE, 0, 0);
                // Leaves before the typing and the OK below, so the closed case confirms nothing
                // and the field must keep its text.
                return;
            }
            ::SetWindowTextW(name, typed.c_str());
            ::PostMessageW(driver::FindChild(dialog, L"Button", L"OK"), BM_CLICK, 0, 0);
        })};
    // Decided now, before the dialog runs: a typed folder that does not exist brings a question,
    // which is answered with Yes. "new\deeper" needs this step; "existing" must not have it, for
    // the script would wait for a box that does not come.
    if (c.typed && !fs::exists(typed)) steps.push_back(driver::AnswerMessageBox(IDYES, nullptr, nullptr));
    steps.push_back(Ready(w.Form2, [&] {
        fieldAfter = w.Form2.Edit1.Caption();
        Click(w.Form2.BtnKoniec);
    }));
    RunMainWindow(w.Form2, std::move(steps));

    // A folder that does not exist yet opens the dialog at the system drive's
    // root, with that root in the name field.
    const std::wstring start = c.fieldExists ? field : MyTools::GetSystemDir().substr(0, 3);
    // Guards the expectation itself: the start has three characters exactly when the fallback is
    // used, since a field below the temporary folder is longer.
    ASSERT_EQ(start.size() == 3, !c.fieldExists);
    EXPECT_EQ(shown, start);
    EXPECT_EQ(fs::path(workingWhileOpen), fs::path(start));
    EXPECT_EQ(fieldAfter, c.typed ? typed : field);
    // Confirming a folder also has to leave it on the disk, the new one with its missing parent.
    if (c.typed) {
        EXPECT_TRUE(fs::is_directory(typed));
    }
    EXPECT_EQ(MyTools::GetCurrentDir(), workingBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowBrowse,
                         testing::Values(BrowseCase{"ExistingFieldConfirmed", true, L"existing"},
                                         BrowseCase{"MissingFieldNewFolderCreated", false, L"new\\deeper"},
                                         BrowseCase{"Closed", true, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The end of the run for a person who cannot see: the focus on the button that
// closes, not on the disabled "Næste" the run was started with, and the
// message area telling its new text through the name-change event, which is
// what a screen reader hears of text that changes away from the focus.
namespace {

// While this is null the callback below ignores every event. It must point at the message area
// before the hook is set, and be cleared before that window is destroyed.
const toolkit::Memo* g_announcing = nullptr;
std::vector<std::wstring> g_announced;

// The hook is set out of context, so Windows calls this on the thread that set it, while that
// thread handles messages. The two globals therefore need no lock. The test on object and child
// keeps out events about parts of the window.
void CALLBACK RecordNameChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (event != EVENT_OBJECT_NAMECHANGE || !g_announcing || window != g_announcing->Handle() ||
        object != OBJID_CLIENT || child != CHILDID_SELF)
        return;
    // What a screen reader would read at the event: the text the name has then.
    std::wstring name;
    // Leaves out the lines made of spaces and joins the rest with one space. The failed copy gives
    // "Copy files to target folder... Errors encountered during copying. Setup failed."
    for (const std::wstring& line : g_announcing->Lines()) {
        if (line.find_first_not_of(L' ') == std::wstring::npos) continue;
        name += (name.empty() ? L"" : L" ") + line;
    }
    g_announced.push_back(name);
}

// Over an earlier installation of the run's scope (the machine's where the
// test runs elevated, as Wine's default account is) the field starts at its
// folder, and Next asks after the licence: No to a downgrade ends the program
// with 1638, No to a move leaves the window ready; nothing is written either
// way.
TEST(MainWindow, AsksBeforeADowngradeOrAMove) {
    // The entry is written and read back in the scope the run itself would use; in the other scope
    // the window would not find the earlier installation.
    const MyTools::EntryScope scope = win::IsElevated() ? MyTools::EntryScope::Machine : MyTools::EntryScope::User;
    const struct {
        const char* name;
        const wchar_t* installed;
        bool elsewhere;  // /DIR names another folder
        const wchar_t* caption;
        const wchar_t* question;  // with <earlier> and <other> for the folders
        // Tells which way a No leads: true ends the program at once, false leaves the window
        // ready, and the script then needs one more step to close it.
        bool closes;
    } cases[] = {
        {"a downgrade", L"1.06.000", false, L"\u00c6ldre version",
         L"En nyere version af Tarvo er installeret: version 1.06.000.\r\rVil du erstatte den med den \u00e6ldre "
         L"version 1.05.001?",
         true},
        {"a move", L"1.05.000", true, L"Flyt installationen",
         L"Tarvo version 1.05.000 er installeret i <earlier>.\r\rVil du flytte installationen til <other>?\r"
         L"Programmets filer fjernes fra <earlier>; dine egne filer bliver.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RedirectedUserHive hive;
        TempFolder temp;
        const std::wstring earlier = (temp.Path() / L"Tarvo").wstring();
        const std::wstring other = (temp.Path() / L"Andet").wstring();
        fs::create_directories(earlier);
        std::ofstream(fs::path(earlier) / L"Tarvo.exe", std::ios::binary) << "the earlier Tarvo.exe";
        Windows w;
        // The entry must be there before UseCommandLine is called, since that is where the field
        // gets its start. Version 1.06.000 is above the package's 1.05.001 and makes a downgrade;
        // 1.05.000 is below it, so that case asks about the folder alone.
        ASSERT_EQ(MyTools::WriteUninstallEntry(scope, {earlier, c.installed, 1, L"20260101"}),
                  static_cast<unsigned long>(ERROR_SUCCESS));
        // Without a folder from the command line the field is expected to show the earlier one.
        // With one, the command line wins, and the difference between the two brings the question
        // about moving.
        w.Form2.UseCommandLine(c.elsewhere ? std::optional<std::wstring>(other) : std::nullopt, nullptr);
        const std::wstring field = w.Form2.Edit1.Caption();
        std::wstring caption, text;
        State after;
        std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
        Append(steps, AcceptLicence(w.FormLicencjaDK));
        steps.push_back(driver::AnswerMessageBox(IDNO, &caption, &text));
        // After No to a downgrade the window closes by itself, so a Ready step would wait in vain.
        // After No to a move it stays open and has to be closed here.
        if (!c.closes) {
            steps.push_back(Ready(w.Form2, [&] {
                after = State::Of(w.Form2);
                Click(w.Form2.BtnKoniec);
            }));
        }
        RunMainWindow(w.Form2, std::move(steps));

        std::wstring question = c.question;
        for (const auto& [mark, folder] : {std::pair{std::wstring(L"<earlier>"), earlier}, {L"<other>", other}}) {
            // Replaces the mark wherever it stands; "<earlier>" occurs twice in the question about
            // moving. The loop ends because a Windows path cannot contain "<", so the inserted
            // folder brings no new mark.
            for (std::size_t at; (at = question.find(mark)) != std::wstring::npos;)
                question.replace(at, mark.size(), folder);
        }
        EXPECT_EQ(field, c.elsewhere ? other : earlier);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(text, question);
        EXPECT_EQ(w.Form2.RunExitCode(), c.closes ? core::ExitCode::NewerInstalled : core::ExitCode::Cancelled);
        if (!c.closes) ExpectReady(after);
        // The file put there at the start is the only one found below the temporary folder, in
        // both the earlier and the other folder's place.
        EXPECT_EQ(FilesBelow(temp.Path()), std::vector<std::wstring>{L"Tarvo\\Tarvo.exe"});
        const win::Result<std::optional<MyTools::RecordedEntry>> entry = MyTools::ReadUninstallEntry(scope);
        // Two things are asserted: that the reading succeeded, and that it found an entry. The
        // lines below dereference both layers.
        ASSERT_TRUE(entry && *entry);
        // The folder and version are still those of the earlier installation, so the declined run
        // did not rewrite its entry.
        EXPECT_EQ((*entry)->folder, earlier);
        EXPECT_EQ((*entry)->version, c.installed);
    }
}

}  // namespace

struct EndCase {
    const char* name;
    const wchar_t* fixture;  // nullptr: the real payload
    const wchar_t* closer;   // the caption of the button that has the focus at the end
    const wchar_t* lastAnnounced;
};

class MainWindowEnd : public testing::TestWithParam<EndCase> {};

TEST_P(MainWindowEnd, FocusesTheClosingButtonAndAnnouncesTheOutcome) {
    const EndCase& c = GetParam();
    UserHive hive;
    TempFolder temp;
    // For the real payload this stays empty, and the windows get the program's own payload module
    // instead. Declared before the windows, a loaded fixture outlives them.
    const win::UniqueModule fixture = c.fixture ? LoadFixture(c.fixture) : win::UniqueModule();
    Windows w(c.fixture ? fixture.Get() : MyTools::PayloadModule());
    w.Form2.Edit1.SetCaption((temp.Path() / L"ORBANT").wstring());
    // The pointer is set and the old records cleared before the hook exists, so the first event
    // already finds its window and nothing of an earlier case is counted.
    g_announcing = &w.Form2.M1;
    g_announced.clear();
    // The range holds a single event and the process is the test's own, so other programs cannot
    // add records.
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                                 &RecordNameChange, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    HWND focusAtEnd = nullptr, focusLater = nullptr;
    std::wstring closer;
    std::vector<Step> steps = {Ready(w.Form2, [&] { Click(w.Form2.BtnDalej); })};
    Append(steps, AcceptLicence(w.FormLicencjaDK));
    // Only the run with the real payload succeeds and asks about shortcuts. The failing case gets
    // no step for that dialog, since it does not open.
    if (!c.fixture) steps.push_back(OnWindow(L"Genvej", [&](HWND) { Click(w.Form3.BitBtn2); }));
    // One condition serves both ends: OK visible after success, or the cancel button reading
    // "Exit" after failure. The main window must also be enabled and the shortcut dialog gone,
    // because the focus is not yet settled while another window is in front.
    Append(steps, {Until([&] { return (w.Form2.BtnOK.Visible() || w.Form2.BtnKoniec.Caption() == L"Exit") &&
                                      w.Form2.Enabled() && !w.Form3.Visible(); },
                         [&] { focusAtEnd = ::GetFocus(); }),
                   // Whatever the activation of the window brings later.
                   Do([&] {}), Do([&] {
                       // The focus is read a second time after an empty step. A late activation
                       // that moved it to another control would make the two readings differ.
                       focusLater = ::GetFocus();
                       closer = driver::WindowText(focusLater);
                       Click(w.Form2.BtnOK.Visible() ? w.Form2.BtnOK : w.Form2.BtnKoniec);
                   })});
    RunMainWindow(w.Form2, std::move(steps));
    ::UnhookWinEvent(hook);
    // Cleared once the hook is gone, because the message area is destroyed with the windows at the
    // end of this test and the pointer would otherwise dangle.
    g_announcing = nullptr;

    const HWND expected = w.Form2.BtnOK.Visible() ? w.Form2.BtnOK.Handle() : w.Form2.BtnKoniec.Handle();
    EXPECT_EQ(focusAtEnd, expected);
    EXPECT_EQ(focusLater, expected);
    EXPECT_EQ(closer, c.closer);
    // Asserted because the next line takes the last record, which an empty list does not have.
    ASSERT_FALSE(g_announced.empty());
    // The end of the text is compared and not the whole: after a failure the announced text still
    // begins with the copy heading. The last record counts, since the run may announce earlier
    // texts on its way.
    EXPECT_TRUE(g_announced.back().ends_with(c.lastAnnounced)) << testing::PrintToString(g_announced.back());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowEnd,
    testing::Values(EndCase{"Installed", nullptr, L"OK", L"TARVO vellykket installeret."},
                    EndCase{"Failed", L"fixture_missing_late", L"Exit",
                            L"Errors encountered during copying. Setup failed."}),
    [](const auto& info) { return std::string(info.param.name); });
