#include "ui/Unit3.h"

#include "content/content_ids.h"
#include "ui/Unit2.h"

TForm3::TForm3(TForm2& main)
    : Form({L"Form3", 221, 88, toolkit::BorderKind::ToolWindow, toolkit::clSkyBlue}), m_main(main) {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    CheckBox1.SetChecked(true);
    CheckBox2.SetChecked(true);

    NoteStartFailure(BitBtn1.SetGlyph(module, content::kOkGlyph, 2, content::kGlyphDpi));
    BitBtn1.SetModalResult(toolkit::mrOk);
    BitBtn1.OnClick = [this] { return BitBtn1Click(); };
    SetDefaultButton(&BitBtn1);
    NoteStartFailure(BitBtn2.SetGlyph(module, content::kNoGlyph, 2, content::kGlyphDpi));
    BitBtn2.SetModalResult(toolkit::mrNo);
    SetCancelButton(&BitBtn2);
    // The boxes overlap by two pixels as designed; a font that runs wider
    // than the design's would clip the first caption under the second box.
    OnShow = [this] { CheckBox1.WidenToCaption(); };
}

toolkit::Outcome TForm3::BitBtn1Click() {
    toolkit::Outcome failed = m_main.MakeChosenLinks(CheckBox1.Checked(), CheckBox2.Checked());
    if (failed) m_linkFailed = true;
    return failed;
}
