#include "ui/Unit2.h"

#include <utility>
#include <vector>

#include "content/content_ids.h"
#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/format.h"
#include "core/outcome.h"
#include "engine/file_system.h"
#include "engine/folder_protection.h"
#include "engine/payload_store.h"
#include "engine/install_sequence.h"
#include "ui/LicencjaDK.h"
#include "ui/Unit3.h"
#include "ui/run_blocker_text.h"
#include "win/callback.h"
#include "win/elevation.h"
#include "win/file_system.h"
#include "win/os_error.h"
#include "win/scope_exit.h"

namespace {

constexpr wchar_t kCopyingLine[] = L"Copy files to target folder...";

void AddBlankLines(toolkit::Memo& memo, int count) {
    for (int i = 0; i < count; ++i) memo.Add(L" ");
}

}  // namespace

TForm2::TForm2(TForm3& form3, TFormLicencjaDK& licence, HMODULE payload)
    : TForm2(nullptr, payload) {
    // Only their references: the dialogs may still be under construction.
    m_dialogs.emplace(Dialogs{form3, licence});
    AfterFirstPaint = nullptr;
}

TForm2::TForm2(win::Callback<Dialogs()> createDialogs, HMODULE payload)
    : Form({L"Form2", 555, 316, toolkit::BorderKind::FixedSingle, toolkit::clSkyBlue}),
      ForwardingObserver(nullptr),
      m_createDialogs(std::move(createDialogs)),
      m_payload(payload) {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    NoteStartFailure(SetIcon(module, MAKEINTRESOURCEW(content::kMainIcon)));
    // A program without its picture cannot start, as without its windows.
    NoteStartFailure(
        Image2.SetImageResourceInBackground(module, content::kWelcomePicture, content::kWelcomePictureDpi));

    M1.SetColor(toolkit::clSkyBlue);
    NoteStartFailure(M1.SetFont({.height = 13, .bold = true, .color = toolkit::clBlue}));
    G1.SetVisible(false);
    Edit1.SetColor(toolkit::clBtnFace);

    Button1.OnClick = [this] { Button1Click(); };
    NoteStartFailure(BtnDalej.SetGlyph(module, content::kNextGlyph, 1, content::kGlyphDpi));
    BtnDalej.OnClick = [this] { return BtnDalejClick(); };
    SetDefaultButton(&BtnDalej);
    NoteStartFailure(BtnKoniec.SetGlyph(module, content::kCancelGlyph, 2, content::kGlyphDpi));
    BtnKoniec.OnClick = [this] { BtnKoniecClick(); };
    SetCancelButton(&BtnKoniec);
    NoteStartFailure(BtnOK.SetGlyph(module, content::kOkGlyph, 2, content::kGlyphDpi));
    BtnOK.OnClick = [this] { BtnOKClick(); };
    BtnOK.SetVisible(false);
    OnShow = [this] { FormShow(); };
    AfterFirstPaint = [this]() -> toolkit::Outcome {
        if (const win::Result<Dialogs*> dialogs = CreatedDialogs(); !dialogs) return dialogs.Why();
        return std::nullopt;
    };

    // What FormCreate returns is reported and the window opens all the same.
    toolkit::Guarded([this] { return FormCreate(); });
}

toolkit::Outcome TForm2::FormCreate() {
    SetCaption(toolkit::ApplicationTitle());
    return MyTools::LoadPackageVersion(m_payload);
}

void TForm2::UseCommandLine(const std::optional<std::wstring>& folder, MyTools::InstallObserver* log) {
    SetNext(log);
    if (folder) {
        Edit1.SetCaption(core::TargetFolderText(*folder));
        return;
    }
    if (const std::optional<std::wstring> upgrade = MyTools::UpgradeFolder(ThisRun().scope))
        Edit1.SetCaption(*upgrade);
}

MyTools::Installation TForm2::ThisRun() const {
    return MyTools::InstallationOfRun(Edit1.Caption(), MyTools::PackageVersion, false, win::IsElevated());
}

void TForm2::FormShow() { RG1Click(); }

void TForm2::RG1Click() {
    M1.SetLines({L" ", L" ", L"Dette vil installere service softwaren", L"til Orbant alarmcentralerne", L" ",
                 L"Morvik ORBANT", L" ", L"- Tarvo -", L" ", L"version " + MyTools::PackageVersion});
    GroupBox1.SetCaption(L"Destinationsmappe:");
    Button1.SetCaption(L"Gennemse...");
    BtnDalej.SetCaption(L"N\u00e6ste");
    BtnKoniec.SetCaption(L"Annuller");
    if (m_dialogs) CaptionShortcutDialog();
}

void TForm2::CaptionShortcutDialog() {
    TForm3& form3 = m_dialogs->form3;
    form3.SetCaption(L"Genvej");
    form3.GroupBox1.SetCaption(L"Opret genvej til programmet:");
    form3.CheckBox1.SetCaption(L"p\u00e5 skrivebord");
    form3.CheckBox2.SetCaption(L"I startmenu");
    form3.BitBtn1.SetCaption(L"Yes");
    form3.BitBtn2.SetCaption(L"No");
}

win::Result<TForm2::Dialogs*> TForm2::CreatedDialogs() {
    if (!m_dialogs) {
        const Dialogs made = m_createDialogs();
        // Made again on the next try: a missing part stays missing, but the
        // report comes each time a dialog is needed.
        if (const toolkit::Outcome& failed = made.form3.StartFailure()) return *failed;
        if (const toolkit::Outcome& failed = made.licence.StartFailure()) return *failed;
        m_dialogs.emplace(made);
        m_createDialogs = nullptr;
        CaptionShortcutDialog();
    }
    return &*m_dialogs;
}

void TForm2::Button1Click() {
    // The dialog opens on the field's folder when it exists, else at the
    // system drive's root.
    const std::wstring target = Edit1.Caption();
    std::wstring start = MyTools::DirectoryExists(target) ? target : MyTools::GetSystemDir().substr(0, 3);
    if (start.empty()) start = L"c:\\";

    // The working folder is put back however the folder dialog ends.
    win::ScopeExit restoreWorkingFolder([folder = MyTools::GetCurrentDir()] { MyTools::SetCurrentDir(folder); });
    MyTools::SetCurrentDir(start);
    std::wstring chosen = start;
    // An elevated run installs for the whole PC: a folder made here gets the
    // protection the installation would give it.
    const MyTools::FolderProtection protection =
        MyTools::ProtectionForChosenFolders(ThisRun().scope == MyTools::EntryScope::Machine);
    const SECURITY_ATTRIBUTES security = protection.descriptor.Attributes();
    if (toolkit::SelectDirectory(chosen, protection.descriptor ? &security : nullptr)) Edit1.SetCaption(chosen);
}

toolkit::Outcome TForm2::BtnDalejClick() {
    const win::Result<Dialogs*> dialogs = CreatedDialogs();
    if (!dialogs) return dialogs.Why();
    if (!(*dialogs)->licence.ShowLicenceAgreement()) return std::nullopt;
    // The folder as the program itself names it: the value name and the links
    // must read as the service application's own path will.
    Edit1.SetCaption(core::NormalisedFolderText(Edit1.Caption()));
    MyTools::Installation run = ThisRun();
    MyTools::InstallSequence sequence(m_payload, *this);
    // Asked before anything is written: an older version over a newer one,
    // or an installation that moves to another folder.
    const win::Result<std::optional<MyTools::Installation>> earlier = sequence.FindEarlier(run.scope);
    if (!earlier) return std::nullopt;
    MyTools::Earlier found;
    if (*earlier) {
        if (sequence.Weigh(run, **earlier, found) != core::ExitCode::Success) return std::nullopt;
        if (!Confirmed(found, run)) return std::nullopt;
        if (found.sameFolder) {
            run.folder = core::TargetFolderText(found.installation.folder);
            Edit1.SetCaption(run.folder);
        }
    }
    // Nothing is made before the checks pass: a bad name, a full disk or a
    // file in use shows its box, and the window stays ready for another try.
    if (sequence.PrepareFolder(run) != core::ExitCode::Success) return std::nullopt;

    ShowCopying();
    const core::InstallResult code = sequence.Install(run, G1);
    if (core::Succeeded(code)) {
        // Found and removed by Apps & features; what fails here is told
        // by the exit code and the log, the installation itself stands.
        const core::ExitCode registered = sequence.Register(run);
        if (found.moves && registered == core::ExitCode::Success) sequence.MoveFrom(found.installation);
        M1.Clear();
        AddBlankLines(M1, 4);
        M1.Add(L"TARVO vellykket installeret.");
        TForm3& form3 = (*dialogs)->form3;
        form3.ShowModal();  // whatever its result
        m_exitCode = MyTools::RunExitCode(code, registered,
                                          form3.LinkFailed() ? core::ExitCode::LinkFailed : core::ExitCode::Success);
        BtnDalej.SetEnabled(false);
        Button1.SetEnabled(false);
        BtnKoniec.SetVisible(false);
        BtnOK.SetVisible(true);
        SetDefaultButton(&BtnOK);
    } else {
        m_exitCode = MyTools::RunExitCode(code, core::ExitCode::Success, core::ExitCode::Success);
        M1.Add(core::OutcomeLine(code));
        M1.Add(L"Setup failed.");
        BtnDalej.SetEnabled(false);
        Button1.SetEnabled(false);
        BtnKoniec.SetCaption(L"Exit");
    }
    FocusBottomRight();
    return std::nullopt;
}

bool TForm2::Confirmed(const MyTools::Earlier& found, const MyTools::Installation& run) {
    const MyTools::Installation& earlier = found.installation;
    const UINT question = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    if (found.newer) {
        const bool yes =
            toolkit::ShowMessageBox(Handle(),
                                    core::Format("En nyere version af Tarvo er installeret: version {}.\r\rVil du "
                                                 "erstatte den med den \u00e6ldre version {}?",
                                                 {earlier.version, run.version}),
                                    L"\u00c6ldre version", question) == IDYES;
        NewerInstalled(earlier, run, yes);
        if (!yes) {
            m_exitCode = core::ExitCode::NewerInstalled;
            Close();
            return false;
        }
    }
    if (found.moves) {
        const bool yes = toolkit::ShowMessageBox(Handle(),
                                                 core::Format("Tarvo version {} er installeret i {}.\r\rVil du "
                                                              "flytte installationen til {}?\rProgrammets filer "
                                                              "fjernes fra {}; dine egne filer bliver.",
                                                              {earlier.version, earlier.folder, run.folder,
                                                               earlier.folder}),
                                                 L"Flyt installationen", question) == IDYES;
        if (!yes) return false;
        Moving(earlier, run);
    }
    return true;
}

toolkit::Outcome TForm2::MakeChosenLinks(bool onDesktop, bool inStartMenu) {
    m_linkFailure.reset();
    MyTools::InstallSequence(m_payload, *this).MakeLinks(ThisRun(), onDesktop, inStartMenu, true);
    return std::exchange(m_linkFailure, std::nullopt);
}

void TForm2::LinkFailed(const std::wstring& place, const MyTools::Failure& why) {
    ForwardingObserver::LinkFailed(place, why);
    if (!m_linkFailure) m_linkFailure = why;
}

void TForm2::EntryUnreadable(const MyTools::Failure& why) {
    ForwardingObserver::EntryUnreadable(why);
    toolkit::ShowErrorBox(Handle(), win::FailureText(why));
}

void TForm2::FolderRefused(const std::wstring& folder, const MyTools::Failure& why) {
    ForwardingObserver::FolderRefused(folder, why);
    // A name refused by rule gives its reason; a volume or share that cannot
    // be reached reads as any folder that cannot be made.
    toolkit::ShowErrorBox(Handle(), why.code == 0 ? core::Format("Unable to create folder: {}. \r{}.\rChose another "
                                                                 "one.",
                                                                 {folder, why.text})
                                                  : core::Format("Unable to create folder: {}. \rChose another one.",
                                                                 {folder}));
}

void TForm2::Blocked(const std::wstring& folder, const MyTools::RunBlocker& blocker) {
    ForwardingObserver::Blocked(folder, blocker);
    toolkit::ShowErrorBox(Handle(), ui::RunBlockerText(blocker, folder));
}

void TForm2::FolderNotMade(const std::wstring& folder, const MyTools::Failure& why) {
    ForwardingObserver::FolderNotMade(folder, why);
    toolkit::ShowErrorBox(Handle(), core::Format("Unable to create folder: {}. \rChose another one.", {folder}));
}

void TForm2::ShowCopying() {
    M1.Clear();
    AddBlankLines(M1, 4);
    M1.Add(kCopyingLine);
    // A screen reader names the progress by what it is the progress of.
    G1.SetAccessibleName(kCopyingLine);
    G1.SetVisible(true);
    Update();
}

void TForm2::ShowUnattendedRun() {
    // The silent run has no dialog to give, and needs none.
    AfterFirstPaint = nullptr;
    Show();
    Button1.SetEnabled(false);
    BtnDalej.SetEnabled(false);
    BtnKoniec.SetEnabled(false);
    ShowCopying();
}

void TForm2::BtnKoniecClick() { Close(); }

void TForm2::BtnOKClick() { Close(); }

void TForm2::FocusBottomRight() {
    if (BtnOK.Visible())
        BtnOK.SetFocus();
    else
        BtnKoniec.SetFocus();
}
