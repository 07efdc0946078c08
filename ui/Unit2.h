#pragma once
// The main window, on which the whole installation takes place: welcome text
// with the payload version, the target folder with Browse, Next and Cancel.
#include <windows.h>

#include <optional>

#include "core/exit_code.h"
#include "core/file_name.h"
#include "engine/install_observer.h"
#include "engine/install_sequence.h"
#include "engine/installation.h"
#include "engine/payload_store.h"
#include "toolkit/toolkit.h"
#include "win/callback.h"

class TForm3;
class TFormLicencjaDK;

class TForm2 : public toolkit::Form, private MyTools::ForwardingObserver {
public:
    struct Dialogs {
        TForm3& form3;
        TFormLicencjaDK& licence;
    };

    // The dialogs are created after this window and may still be under
    // construction here: they are only remembered, and first used when the
    // window is shown. payload is the module holding the catalogue and the
    // files to install: the running executable, unless a test says otherwise.
    TForm2(TForm3& form3, TFormLicencjaDK& licence, HMODULE payload = MyTools::PayloadModule());
    // The program's start: createDialogs makes the two dialogs, which nobody
    // sees before Next, once this window has been painted (or when first
    // needed, if that is sooner), so they do not delay it.
    explicit TForm2(win::Callback<Dialogs()> createDialogs, HMODULE payload = MyTools::PayloadModule());

    // What the command line gives: the folder of /DIR for the field (the
    // person may still change it; the rules apply when Next is pressed) and
    // the log that hears the run, or null. Without /DIR the field starts at
    // the folder the entry of this run's scope names, where there is one.
    void UseCommandLine(const std::optional<std::wstring>& folder, MyTools::InstallObserver* log);

    // The links the shortcut dialog's OK asks for, made by the installation
    // sequence; the first failure leaves the second link unattempted and is
    // returned for the default error report.
    toolkit::Outcome MakeChosenLinks(bool onDesktop, bool inStartMenu);

    // Event handlers, by the product's names.
    toolkit::Outcome FormCreate();
    void FormShow();
    void RG1Click();
    void Button1Click();
    toolkit::Outcome BtnDalejClick();
    void BtnKoniecClick();
    void BtnOKClick();

    // /SILENT: the window as Next leaves it while the files are copied, with
    // no button to press and no dialog ever made. The caller runs the
    // installation on G1 and closes the window.
    void ShowUnattendedRun();

    // What the program ends with: cancelled until a run ends, then the run's
    // outcome (a link refused after a good run counts).
    core::ExitCode RunExitCode() const { return m_exitCode; }

    toolkit::Panel Panel1{*this, {0, 0, 1, 316}, 2};
    toolkit::Picture Image1{Panel1, {2, 2, 0, 312}};  // empty, as in the window's design
    toolkit::Picture Image2{*this, {1, 0, 214, 316}};
    toolkit::Panel Panel2{*this, {219, 3, 334, 233}, 1};
    toolkit::Memo M1{Panel2, {1, 1, 332, 209}, {.centered = true, .namedByText = true}};
    toolkit::Gauge G1{Panel2, {1, 210, 332, 22}};
    toolkit::GroupBox GroupBox1{*this, {219, 238, 336, 44}, L"GroupBox1"};
    toolkit::ReadOnlyEdit Edit1{GroupBox1, {7, 16, 243, 21}, core::kDefaultTargetFolder};
    toolkit::Button Button1{GroupBox1, {254, 15, 78, 25}, L"Button1"};
    toolkit::GlyphButton BtnDalej{*this, {378, 288, 75, 24}, L"BtnDalej"};
    toolkit::GlyphButton BtnKoniec{*this, {477, 288, 75, 24}, L"BtnKoniec"};
    toolkit::GlyphButton BtnOK{*this, {477, 288, 75, 24}, L"OK"};

private:
    // The boxes of the checks and of the folder, as the person sees them;
    // every step also goes on to the log.
    void EntryUnreadable(const MyTools::Failure& why) override;
    void FolderRefused(const std::wstring& folder, const MyTools::Failure& why) override;
    void Blocked(const std::wstring& folder, const MyTools::RunBlocker& blocker) override;
    void FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) override;
    void LinkFailed(const std::wstring& place, const MyTools::Failure& why) override;

    // The installation this window's run makes: the field's folder, the
    // payload's version, the scope of an elevated or a standard run.
    MyTools::Installation ThisRun() const;
    // Whether the person goes on over what the sequence found of an earlier
    // installation; a No to a downgrade ends the program with
    // NewerInstalled, a No to a move leaves the window ready.
    bool Confirmed(const MyTools::Earlier& found, const MyTools::Installation& run);

    // Ends the current state on the bottom-right button, so Enter and Esc
    // still reach a button after Next lost the focus by being disabled.
    void FocusBottomRight();
    // The copy text over the gauge, painted at once: the run that follows
    // blocks the message loop.
    void ShowCopying();
    // The dialogs, created first if they are not yet; the first failure in
    // making them, which leaves them to be made again when next needed.
    win::Result<Dialogs*> CreatedDialogs();
    // The captions RG1Click gives the shortcut dialog; set as soon as it
    // exists, long before it can be seen.
    void CaptionShortcutDialog();

    win::Callback<Dialogs()> m_createDialogs;
    std::optional<Dialogs> m_dialogs;
    HMODULE m_payload;
    core::ExitCode m_exitCode = core::ExitCode::Cancelled;
    // The first link the shortcut dialog's OK could not make, as the
    // sequence told it.
    std::optional<MyTools::Failure> m_linkFailure;
};
