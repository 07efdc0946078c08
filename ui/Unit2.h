#pragma once
// The main window, on which the whole installation takes place: welcome text
// with the payload version, the target folder with Browse, Next and Cancel.
#include <windows.h>

#include "engine/payload_store.h"
#include "toolkit/toolkit.h"

class TForm3;
class TFormLicencjaDK;

class TForm2 : public toolkit::Form {
public:
    // The dialogs are created after this window and may still be under
    // construction here: they are only remembered, and first used when the
    // window is shown. payload is the module holding the catalogue and the
    // files to install: the running executable, unless a test says otherwise.
    TForm2(TForm3& form3, TFormLicencjaDK& licence, HMODULE payload = MyTools::PayloadModule());

    // Event handlers, by the product's names.
    void FormCreate();
    void FormShow();
    void RG1Click();
    void Button1Click();
    void BtnDalejClick();
    void BtnKoniecClick();
    void BtnOKClick();

    toolkit::Panel Panel1{*this, {0, 0, 1, 316}, 2};
    toolkit::Picture Image1{Panel1, {2, 2, 0, 312}};  // empty, as in the window's design
    toolkit::Picture Image2{*this, {1, 0, 214, 316}};
    toolkit::Panel Panel2{*this, {219, 3, 334, 233}, 1};
    toolkit::Memo M1{Panel2, {1, 1, 332, 209}, {.centered = true, .namedByText = true}};
    toolkit::Gauge G1{Panel2, {1, 210, 332, 22}};
    toolkit::GroupBox GroupBox1{*this, {219, 238, 336, 44}, L"GroupBox1"};
    toolkit::ReadOnlyEdit Edit1{GroupBox1, {7, 16, 243, 21}, L"c:\\Program Files\\Morvik\\ORBANT"};
    toolkit::Button Button1{GroupBox1, {254, 15, 78, 25}, L"Button1"};
    toolkit::GlyphButton BtnDalej{*this, {378, 288, 75, 24}, L"BtnDalej"};
    toolkit::GlyphButton BtnKoniec{*this, {477, 288, 75, 24}, L"BtnKoniec"};
    toolkit::GlyphButton BtnOK{*this, {477, 288, 75, 24}, L"OK"};

private:
    // Ends the current state on the bottom-right button, so Enter and Esc
    // still reach a button after Next lost the focus by being disabled.
    void FocusBottomRight();

    TForm3& m_form3;
    TFormLicencjaDK& m_licence;
    HMODULE m_payload;
};
