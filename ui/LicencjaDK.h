#pragma once
// The licence agreement dialog. Created once at program start and kept, so
// the user's choice stays as it was left between showings.
#include "toolkit/toolkit.h"

class TFormLicencjaDK : public toolkit::Form {
public:
    TFormLicencjaDK();

    // Shows the dialog modally; true exactly when it closed with mrYes.
    // Cancel, Esc and the close box give false.
    bool ShowLicenceAgreement();

    // The click handler of both choices.
    void RadioButton1Click();

    toolkit::Memo Memo1{*this, {0, 0, 476, 426}, {.verticalScrollBar = true, .fitLongestLine = true}};
    toolkit::Panel Panel1{*this, {0, 426, 476, 42}, 0};
    toolkit::GroupBox GroupBox1{Panel1, {4, 1, 265, 35}};
    toolkit::RadioButton RadioButton1{GroupBox1, {12, 12, 113, 17}, L"Accepter "};
    toolkit::RadioButton RadioButton2{GroupBox1, {143, 12, 113, 17}, L"Acceptere ikke"};
    toolkit::GlyphButton BitBtn1{Panel1, {289, 9, 75, 25}, L"N\u00e6ste "};
    toolkit::GlyphButton BitBtn2{Panel1, {389, 9, 75, 25}, L"Annuller"};
};
