/*
 * Builds the licence dialog and lets it close with mrYes only once the agreement is accepted.
 * Parts that fail to load are noted during construction rather than thrown; TForm2 asks for that
 * start failure before it shows a dialog it created itself. The choice lives in the radio buttons,
 * and the click handler carries it over to BitBtn1.
 */
#include "ui/LicencjaDK.h"

#include <vector>

#include "content/content_ids.h"
#include "engine/payload_store.h"

TFormLicencjaDK::TFormLicencjaDK()
    : Form({L"LICENSAFTALE", 476, 468, toolkit::BorderKind::ToolWindow, toolkit::clBtnFace}) {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);

    Memo1.SetColor(toolkit::clSkyBlue);
    NoteStartFailure(Memo1.SetFont({.name = L"Courier New", .height = 12, .fixedPitch = true}));
    // A dialog without its agreement cannot ask for consent to it.
    const win::Result<std::vector<std::wstring>> agreement = MyTools::ReadResourceList(module, content::kLicenceText);
    if (agreement)
        Memo1.SetLines(*agreement);
    else
        NoteStartFailure(agreement.Why());
    // A screen reader names the agreement by the dialog's title.
    Memo1.SetAccessibleName(Caption());

    Panel1.SetColor(toolkit::clSkyBlue);
    RadioButton2.SetChecked(true);
    RadioButton1.OnClick = [this] { RadioButton1Click(); };
    RadioButton2.OnClick = [this] { RadioButton1Click(); };

    NoteStartFailure(BitBtn1.SetGlyph(module, content::kNextGlyph, 1, content::kGlyphDpi));
    BitBtn1.SetModalResult(toolkit::mrYes);
    // Matches RadioButton2 being checked above; that was set before the handlers were attached, so
    // they did not do this.
    BitBtn1.SetEnabled(false);
    SetDefaultButton(&BitBtn1);
    NoteStartFailure(BitBtn2.SetGlyph(module, content::kCancelGlyph, 2, content::kGlyphDpi));
    BitBtn2.SetModalResult(toolkit::mrCancel);
    SetCancelButton(&BitBtn2);
}

bool TFormLicencjaDK::ShowLicenceAgreement() { return ShowModal() == toolkit::mrYes; }

// Reads the state instead of asking which button was clicked, so one handler serves both choices.
void TFormLicencjaDK::RadioButton1Click() { BitBtn1.SetEnabled(RadioButton1.Checked()); }
