/*
 * Checks forms, their controls and the error report against live windows. Most form tests build
 * the Dialog below and run it through ShowWith, where a driver::Script acts on it while ShowModal
 * blocks; a step has to end the dialog, and the click counters and modal result are compared
 * afterwards. Tests that need no modal loop show the form and pump messages, or send messages
 * straight to a control. The ErrorReport tests return a win::Failure from a click handler or
 * through Guarded and compare the text that reaches the message box or a redirect.
 */
#include <gtest/gtest.h>

#include "driver.h"
#include "toolkit/toolkit.h"
#include "win/os_error.h"

using namespace toolkit;

namespace {

// A dialog like the program's: a default button with a modal result, a cancel
// button, a read-only field between two buttons, and a panel holding a group.
class Dialog : public Form {
public:
    // The controls declared below are built before this body runs, so their addresses can be given
    // to the form here. The handlers capture this, so a Dialog has to stay where it was built.
    Dialog() : Form({L"Dialog", 300, 200, BorderKind::ToolWindow, clSkyBlue}) {
        Yes.SetModalResult(mrYes);
        Yes.OnClick = [this] { ++yesClicks; };
        Cancel.SetModalResult(mrCancel);
        Cancel.OnClick = [this] { ++cancelClicks; };
        // Other gets no modal result, so pressing it counts a click and leaves the dialog open
        // unless a test gives it one.
        Other.OnClick = [this] { ++otherClicks; };
        SetDefaultButton(&Yes);
        SetCancelButton(&Cancel);
    }
    // Members are built in the order they are declared, and a control takes its parent by
    // reference. Frame must therefore come before Choices, and Choices before its radio buttons.
    // The Tab test also expects the focus to go through Other, Beyond and Yes in this order.
    Panel Frame{*this, {0, 0, 300, 120}, 2};
    GroupBox Choices{Frame, {10, 10, 200, 60}};
    RadioButton First{Choices, {10, 10, 80, 17}, L"First"};
    RadioButton Second{Choices, {100, 10, 80, 17}, L"Second"};
    Button Other{Frame, {10, 80, 75, 25}, L"Other"};
    // Stands between Other and Beyond so that the Tab test has a field to pass over.
    ReadOnlyEdit Field{Frame, {90, 80, 100, 21}, L"read only"};
    Button Beyond{Frame, {200, 80, 75, 25}, L"Beyond"};
    GlyphButton Yes{*this, {120, 160, 75, 25}, L"Yes"};
    GlyphButton Cancel{*this, {210, 160, 75, 25}, L"Cancel"};
    // The counters record that a handler ran, which the modal result alone cannot tell: mrCancel
    // comes from the Cancel button as well as from a plain close.
    int yesClicks = 0;
    int cancelClicks = 0;
    int otherClicks = 0;
};

// Runs the dialog modally while the steps act on it.
int ShowWith(Dialog& dialog, std::vector<driver::Script::Step> steps) {
    // The script must exist before ShowModal, which returns only once the dialog has closed. One
    // of the steps has to close it.
    driver::Script script(std::move(steps));
    const int result = dialog.ShowModal();
    EXPECT_TRUE(script.Finished());
    return result;
}

// Turns a plain action into a step that is done after one run. It does not wait for anything, so a
// step that needs a window to appear first must return false itself until it does.
driver::Script::Step Do(std::function<void()> action) {
    return [action] {
        action();
        return true;
    };
}

}  // namespace

TEST(Form, ModalResultComesFromHowTheFormCloses) {
    // The click counts separate a button press from a close without one: Esc expects mrCancel with
    // one Cancel click, WM_CLOSE expects mrCancel with none.
    struct Case {
        const char* name;
        std::function<void(Dialog&)> act;
        int result;
        int yesClicks;
        int cancelClicks;
    };
    const Case cases[] = {
        {"click Yes", [](Dialog& d) { ::PostMessageW(d.Yes.Handle(), BM_CLICK, 0, 0); }, mrYes, 1, 0},
        {"click Cancel", [](Dialog& d) { ::PostMessageW(d.Cancel.Handle(), BM_CLICK, 0, 0); }, mrCancel, 0, 1},
        {"Enter", [](Dialog&) { driver::PostKey(VK_RETURN); }, mrYes, 1, 0},
        {"Esc", [](Dialog&) { driver::PostKey(VK_ESCAPE); }, mrCancel, 0, 1},
        {"WM_CLOSE", [](Dialog& d) { ::PostMessageW(d.Handle(), WM_CLOSE, 0, 0); }, mrCancel, 0, 0},
        {"close box", [](Dialog& d) { ::PostMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, mrCancel, 0, 0},
        {"SetModalResult", [](Dialog& d) { d.SetModalResult(mrNo); }, mrNo, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row starts the counters at zero and leaves no modal result over
        // from the row before.
        Dialog dialog;
        EXPECT_EQ(ShowWith(dialog, {Do([&] { c.act(dialog); })}), c.result);
        EXPECT_EQ(dialog.yesClicks, c.yesClicks);
        EXPECT_EQ(dialog.cancelClicks, c.cancelClicks);
        EXPECT_FALSE(dialog.Visible());
    }
}

TEST(Form, EnterAndEscPressOnlyAnEnabledVisibleButton) {
    struct Case {
        const char* name;
        // Runs before the dialog is shown, so the button is already disabled, hidden or unset when
        // the key arrives.
        std::function<void(Dialog&)> prepare;
        WPARAM key;
    };
    const Case cases[] = {
        {"disabled default", [](Dialog& d) { d.Yes.SetEnabled(false); }, VK_RETURN},
        {"hidden default", [](Dialog& d) { d.Yes.SetVisible(false); }, VK_RETURN},
        {"no default", [](Dialog& d) { d.SetDefaultButton(nullptr); }, VK_RETURN},
        {"disabled cancel", [](Dialog& d) { d.Cancel.SetEnabled(false); }, VK_ESCAPE},
        {"hidden cancel", [](Dialog& d) { d.Cancel.SetVisible(false); }, VK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog;
        c.prepare(dialog);
        bool stillOpen = false;
        // The empty step puts one more turn between the posted key and the check, so that a dialog
        // closed by the key would be seen as closed.
        const int result = ShowWith(dialog, {Do([&] { driver::PostKey(c.key, dialog.Handle()); }), Do([] {}),
                                             Do([&] {
                                                 stillOpen = dialog.Visible();
                                                 ::PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);
                                             })});
        EXPECT_TRUE(stillOpen);
        // The closing WM_CLOSE gives mrCancel too, so for the Esc rows the result proves nothing
        // by itself. The open dialog and the zero clicks show that the key pressed no button.
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(dialog.yesClicks + dialog.cancelClicks, 0);
    }
}

TEST(Form, DefaultButtonCanChangeWhileShown) {
    Dialog dialog;
    const int result = ShowWith(dialog, {Do([&] {
                                             dialog.Yes.SetEnabled(false);
                                             dialog.SetDefaultButton(&dialog.Other);
                                             // Without a modal result the press would be counted
                                             // but the dialog would stay open, and ShowModal would
                                             // not return.
                                             dialog.Other.SetModalResult(mrOk);
                                             // A focused push button takes Enter for itself, so
                                             // the focus goes to the panel to leave the key to the
                                             // default button.
                                             dialog.Frame.SetFocus();
                                             driver::PostKey(VK_RETURN, dialog.Handle());
                                         })});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.otherClicks, 1);
    EXPECT_EQ(dialog.yesClicks, 0);
}

TEST(Form, EnterPressesTheFocusedPushButton) {
    Dialog dialog;
    const int result = ShowWith(dialog, {Do([&] {
                                             // Yes is still the default button here, so mrCancel
                                             // shows that the focused button goes before it.
                                             dialog.Cancel.SetFocus();
                                             driver::PostKey(VK_RETURN);
                                         })});
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dialog.cancelClicks, 1);
}

TEST(Form, TheDefaultButtonHasTheFocusWhenShown) {
    Dialog dialog;
    HWND focused = nullptr;
    ShowWith(dialog, {Do([&] {
        // Read while the dialog is up, because it is hidden again when ShowModal returns and the
        // focus is then no longer its own.
        focused = ::GetFocus();
        dialog.SetModalResult(mrOk);
    })});
    EXPECT_EQ(focused, dialog.Yes.Handle());
}

TEST(Form, ModalFormDisablesItsOwnerUntilItCloses) {
    Dialog owner;
    // Nothing here ties the two forms together. The form already on show is expected to become the
    // owner when the second one runs modally.
    owner.Show();
    Dialog dialog;
    // Starts as the wrong answer, so the test fails if the step never gets to read the real one.
    bool ownerEnabledWhileModal = true;
    ShowWith(dialog, {Do([&] {
        ownerEnabledWhileModal = owner.Enabled();
        dialog.SetModalResult(mrOk);
    })});
    EXPECT_FALSE(ownerEnabledWhileModal);
    EXPECT_TRUE(owner.Enabled());
    owner.Hide();
}

TEST(Form, TabSkipsTheReadOnlyField) {
    Dialog dialog;
    // Shown without a modal loop, so the test has to pump after each posted Tab before it looks at
    // the focus.
    dialog.Show();
    dialog.Other.SetFocus();
    driver::PostKey(VK_TAB);
    driver::Pump();
    // One Tab from Other lands on Beyond although Field lies between them.
    EXPECT_EQ(::GetFocus(), dialog.Beyond.Handle());
    driver::PostKey(VK_TAB);
    driver::Pump();
    EXPECT_EQ(::GetFocus(), dialog.Yes.Handle());
    // Round the whole form and back: the field is never reached.
    for (int i = 0; i < 6; ++i) {
        driver::PostKey(VK_TAB);
        driver::Pump();
        EXPECT_NE(::GetFocus(), dialog.Field.Handle());
    }
    dialog.Hide();
}

TEST(Form, RadioButtonsOfOneParentExcludeEachOther) {
    Dialog dialog;
    int clicks = 0;
    // BM_CLICK is sent below, so the handler has run and the count is final when the call returns.
    dialog.Second.OnClick = [&] { ++clicks; };
    dialog.First.SetChecked(true);
    ::SendMessageW(dialog.Second.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(dialog.First.Checked());
    EXPECT_TRUE(dialog.Second.Checked());
    EXPECT_EQ(clicks, 1);
    dialog.First.SetChecked(true);
    EXPECT_TRUE(dialog.First.Checked());
    EXPECT_FALSE(dialog.Second.Checked());
    // Tab stops only at the chosen one.
    EXPECT_TRUE(::GetWindowLongW(dialog.First.Handle(), GWL_STYLE) & WS_TABSTOP);
    // The tab stop moves with the choice: Second was chosen by the click, then First by
    // SetChecked, so First must have the style and Second must have lost it.
    EXPECT_FALSE(::GetWindowLongW(dialog.Second.Handle(), GWL_STYLE) & WS_TABSTOP);
}

TEST(Form, CheckBoxKeepsItsStateAndReportsClicks) {
    Form form({L"Boxes", 200, 100});
    CheckBox box{form, {10, 10, 100, 17}, L"Box"};
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    EXPECT_FALSE(box.Checked());
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 0);  // only the user's click runs the handler
    ::SendMessageW(box.Handle(), BM_CLICK, 0, 0);
    // The box was set by SetChecked, so the click turns it off again, and the count goes from 0 to
    // 1.
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 1);
}

TEST(Form, CaptionsEnabledAndVisibleAreTheWindowsOwn) {
    Dialog dialog;
    dialog.Other.SetCaption(L"Gennemse...");
    dialog.Choices.SetCaption(L"Destinationsmappe:");
    dialog.SetCaption(L"install");
    // Reads some captions from the window itself and one through Caption(), so the setter and the
    // getter are both held to the window's own text.
    EXPECT_EQ(driver::WindowText(dialog.Other.Handle()), L"Gennemse...");
    EXPECT_EQ(dialog.Choices.Caption(), L"Destinationsmappe:");
    EXPECT_EQ(driver::WindowText(dialog.Handle()), L"install");
    dialog.Other.SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(dialog.Other.Handle()));
    // A control of a hidden form is Visible(); hiding it clears that.
    EXPECT_TRUE(dialog.Other.Visible());
    dialog.Other.SetVisible(false);
    EXPECT_FALSE(dialog.Other.Visible());
}

TEST(Form, MainFormRunsUntilItCloses) {
    Application application;
    // Stops the test at once, since running a form on an application that failed to start would
    // tell nothing about the form.
    ASSERT_FALSE(application.StartFailure());
    Dialog main;
    bool shown = false;
    // Separate from the visibility check in the step: this one shows that the handler was called,
    // the other that the window was really on the screen during the run.
    main.OnShow = [&] { shown = true; };
    bool visibleWhileRunning = false;
    driver::Script script({Do([&] {
        visibleWhileRunning = ::IsWindowVisible(main.Handle()) != FALSE;
        ::PostMessageW(main.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    })});
    application.Run(main);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_TRUE(main.Closed());
    EXPECT_FALSE(main.Visible());
}

// --- the default error report ------------------------------------------------------

// A handler that cannot do its work returns why; the box shows what
// win::FailureText makes of it, and the modal result set before the handler
// ran still closes the dialog. A fault of the program (an index out of
// range, memory run out) is no report: it ends the run (faults' LastWords).
TEST(ErrorReport, AReturnedFailureIsShownAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        win::Failure failure;
        std::wstring text;
    };
    // The text depends on the language of the Windows the test runs on, so it is fetched and not
    // written out.
    const std::wstring denied = win::SystemMessage(ERROR_ACCESS_DENIED);
    // Code 0 adds nothing to the message. Another code adds ": " and the system's text for it,
    // except where the message already ends with that text, as in the last row, which must not
    // show it twice.
    const Case cases[] = {
        {"the program's own", {0, L"Resource file_lst not found"}, L"Resource file_lst not found"},
        {"a Win32 code", {ERROR_ACCESS_DENIED, L"Unable to open registry key X"}, L"Unable to open registry key X: " + denied},
        {"an HRESULT", win::HrFailure(E_ACCESSDENIED, L"Unable to save the shortcut C:\\T.lnk"),
         L"Unable to save the shortcut C:\\T.lnk: " + win::SystemMessage(static_cast<DWORD>(E_ACCESSDENIED))},
        {"the system's text already there", {ERROR_ACCESS_DENIED, L"Cannot write: " + denied}, L"Cannot write: " + denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog;
        // Replaces the handler set in the constructor, so it has to count the click itself before
        // it returns the failure.
        dialog.Yes.OnClick = [&dialog, &c]() -> Outcome {
            ++dialog.yesClicks;
            return c.failure;
        };
        std::wstring text;
        std::wstring caption;
        // The click is posted because the handler's failure opens a box. A sent click would hold
        // the first step until that box was answered, which is the second step's work.
        const int result = ShowWith(dialog, {Do([&] { ::PostMessageW(dialog.Yes.Handle(), BM_CLICK, 0, 0); }),
                                             driver::AnswerMessageBox(IDOK, &caption, &text)});
        EXPECT_EQ(result, mrYes);
        EXPECT_EQ(dialog.yesClicks, 1);
        EXPECT_EQ(text, c.text);
        // This report carries a different caption from the box of ShowErrorBox, which a later test
        // expects to say "Error".
        EXPECT_EQ(caption, L"toolkit_tests");
    }
}

TEST(ErrorReport, GuardedReportsTheFailureReturned) {
    std::wstring text;
    // Set up before Guarded is called, because the box it opens blocks until someone answers it.
    // No form is involved here.
    driver::Script script({driver::AnswerMessageBox(IDOK, nullptr, &text)});
    Guarded([]() -> Outcome { return win::Failure{0, L"Catalogue unreadable"}; });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(text, L"Catalogue unreadable");
}

TEST(ErrorReport, ARedirectTakesTheReportInsteadOfTheBoxWhileItLasts) {
    std::vector<std::wstring> taken;
    // Stores a copy as a std::wstring, so the list does not depend on how long the reported text
    // stays valid.
    const auto take = [&taken](const wchar_t* text) { taken.push_back(text); };
    {
        // A box here would wait for an answer that never comes; the watch
        // below answers it, and the test would fail on what it saw.
        bool boxShown = false;
        driver::Script script({[&] {
            // Stays unfinished as long as no box shows up, which is the expected course. That is
            // why this script is not checked with Finished().
            if (!driver::FindMessageBox()) return false;
            boxShown = true;
            driver::PressDialogButton(driver::FindMessageBox(), IDOK);
            return true;
        }});
        // Redirects nest. The first two failures are reported while inner is alive and the third
        // after it has gone, when outer must still be taking them. Both write to one list, so
        // taken must hold the three texts in order.
        ErrorReportRedirect outer(take);
        {
            ErrorReportRedirect inner(take);
            Guarded([]() -> Outcome { return win::Failure{0, L"Cannot find the picture"}; });
            Guarded([]() -> Outcome { return win::Failure{0, L"Cannot read the catalogue"}; });
        }
        Guarded([]() -> Outcome { return win::Failure{ERROR_ACCESS_DENIED, L"Cannot read the licence"}; });
        EXPECT_FALSE(boxShown);
    }
    EXPECT_EQ(taken, (std::vector<std::wstring>{L"Cannot find the picture", L"Cannot read the catalogue",
                                                L"Cannot read the licence: " + win::SystemMessage(ERROR_ACCESS_DENIED)}));

    // Gone again: the box is back.
    std::wstring text;
    driver::Script script({driver::AnswerMessageBox(IDOK, nullptr, &text)});
    Guarded([]() -> Outcome { return win::Failure{0, L"Catalogue unreadable"}; });
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(text, L"Catalogue unreadable");
}

TEST(ErrorReport, ErrorBoxHasItsCaptionAndOneOkButton) {
    std::wstring text, caption;
    // Starts as true so that a step that never ran cannot pass for a box without a Cancel button.
    bool hasCancel = true;
    driver::Script script({[&] {
        const HWND box = driver::FindMessageBox();
        if (!box) return false;
        text = driver::MessageBoxText(box);
        caption = driver::WindowText(box);
        // A Cancel button counts only if it exists and can be seen; a hidden one is as good as
        // none to the user.
        hasCancel = ::GetDlgItem(box, IDCANCEL) != nullptr && ::IsWindowVisible(::GetDlgItem(box, IDCANCEL));
        driver::PressDialogButton(box, IDOK);
        return true;
    }});
    // The lone carriage return in the text must reach the box unchanged, as the check below
    // compares it whole.
    ShowErrorBox(nullptr, L"Unable to create folder: x:\\y. \rChose another one.");
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, L"Error");
    EXPECT_EQ(text, L"Unable to create folder: x:\\y. \rChose another one.");
    EXPECT_FALSE(hasCancel);
}

TEST(Form, AModalFormOutlivesTheOwnerItHadWhileShown) {
    // Held by pointer so that it can be destroyed while the dialog lives on.
    auto owner = std::make_unique<Dialog>();
    owner->Show();
    Dialog dialog;
    ShowWith(dialog, {Do([&] { dialog.SetModalResult(mrOk); })});
    // Windows destroys the windows a window owns along with it. The dialog's window therefore
    // survives this only if the tie made for the modal run was undone when it closed.
    owner.reset();
    EXPECT_TRUE(::IsWindow(dialog.Handle()));
    // A second modal run shows that the dialog still works and does not just have a handle left.
    // It returns the new mrNo and not the mrOk of the first run.
    EXPECT_EQ(ShowWith(dialog, {Do([&] { dialog.SetModalResult(mrNo); })}), mrNo);
}

TEST(Form, TheDefaultFrameFollowsTheFocusAsInADialog) {
    // A push button with the focus shows the frame, else the default button;
    // Enter presses the framed button.
    struct Case {
        const char* name;
        // Returns the control that gets the focus and may act on the dialog first. The return
        // types are written out because a lambda would otherwise return the control by value.
        std::function<Control&(Dialog&)> focus;
        std::function<Button&(Dialog&)> framed;
        int yesClicks, cancelClicks, otherClicks;
    };
    const Case cases[] = {
        {"Cancel", [](Dialog& d) -> Control& { return d.Cancel; }, [](Dialog& d) -> Button& { return d.Cancel; }, 0, 1,
         0},
        {"Other", [](Dialog& d) -> Control& { return d.Other; }, [](Dialog& d) -> Button& { return d.Other; }, 0, 0, 1},
        {"read-only field", [](Dialog& d) -> Control& { return d.Field; },
         [](Dialog& d) -> Button& { return d.Yes; }, 1, 0, 0},
        {"radio button", [](Dialog& d) -> Control& { return d.First; }, [](Dialog& d) -> Button& { return d.Yes; }, 1,
         0, 0},
        // Tab moves the focus inside the dialog manager, which takes the
        // default style from every push button on the way.
        {"radio button reached by Tab from Cancel",
         [](Dialog& d) -> Control& {
             // The Tab is only posted here. The caller then sets the focus to the returned Cancel,
             // and the Tab, handled after that, carries it on from Cancel to the radio buttons.
             d.Cancel.SetFocus();
             driver::PostKey(VK_TAB);
             return d.Cancel;
         },
         [](Dialog& d) -> Button& { return d.Yes; }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog;
        // Collects the buttons that have the frame, so that a frame left behind on a second one is
        // noticed too.
        std::vector<const Button*> framed;
        // Enter may close the dialog; a last step closes it when it did not.
        driver::Script script({Do([&] { c.focus(dialog).SetFocus(); }), Do([&] {
                                   for (const Button* b : {static_cast<const Button*>(&dialog.Yes),
                                                           static_cast<const Button*>(&dialog.Cancel),
                                                           static_cast<const Button*>(&dialog.Other),
                                                           static_cast<const Button*>(&dialog.Beyond)})
                                       if (b->HasDefaultLook()) framed.push_back(b);
                                   // Posted after the frames have been noted, since Enter may
                                   // close the dialog.
                                   driver::PostKey(VK_RETURN);
                               }),
                               Do([] {}), Do([&] { dialog.SetModalResult(mrNo); })});
        // Does not go through ShowWith, which expects the script to finish: when Enter closes the
        // dialog, as with Cancel, the last steps may not run. Other has no modal result, so in its
        // row the last step does the closing.
        dialog.ShowModal();
        // Has to hold before front() is called, which is undefined on an empty vector.
        ASSERT_EQ(framed.size(), 1u);
        EXPECT_EQ(framed.front(), &c.framed(dialog));
        EXPECT_EQ(dialog.yesClicks, c.yesClicks);
        EXPECT_EQ(dialog.cancelClicks, c.cancelClicks);
        EXPECT_EQ(dialog.otherClicks, c.otherClicks);
    }
}
