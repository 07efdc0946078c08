#pragma once
// What /SILENT shows: the program's window with the copy text and the
// progress gauge of the wizard's main window, no button and no question. It
// closes when the run ends.
#include "toolkit/toolkit.h"

class TProgressWindow : public toolkit::Form {
public:
    TProgressWindow();

    toolkit::Memo M1{*this, {1, 1, 332, 50}, {.centered = true}};
    toolkit::Gauge G1{*this, {1, 52, 332, 22}};
};
