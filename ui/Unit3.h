#pragma once
// The shortcut dialog, shown after a successful installation. Created once at
// program start and kept; the check boxes keep their state. The main window's
// RG1Click writes every caption the user sees.
#include "toolkit/toolkit.h"

class TForm2;

class TForm3 : public toolkit::Form {
public:
    // main gives the target folder; it may still be under construction here.
    explicit TForm3(TForm2& main);

    // Creates the chosen links. The first failure goes to the default error
    // report; the dialog closes afterwards in any case (the result is set
    // before).
    toolkit::Outcome BitBtn1Click();

    // Whether a link the person chose could not be made.
    bool LinkFailed() const { return m_linkFailed; }

    toolkit::GroupBox GroupBox1{*this, {0, 2, 220, 46}, L"GroupBox1"};
    toolkit::CheckBox CheckBox1{GroupBox1, {17, 19, 97, 17}, L"CheckBox1"};
    toolkit::CheckBox CheckBox2{GroupBox1, {112, 20, 97, 17}, L"CheckBox2"};
    toolkit::GlyphButton BitBtn1{*this, {21, 57, 75, 25}, L"OK"};
    toolkit::GlyphButton BitBtn2{*this, {120, 58, 75, 25}, L"No"};

private:
    TForm2& m_main;
    bool m_linkFailed = false;
};
