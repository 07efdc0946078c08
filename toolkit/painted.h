#pragma once
// The base of controls that draw every pixel of their client area themselves:
// the background erase is skipped (Paint covers it), and WM_PAINT and
// WM_PRINTCLIENT (a picture of the control, as tests and the shell take one)
// both come to Paint.
#include "toolkit/window.h"

namespace toolkit {

class PaintedControl : public Control {
protected:
    using Control::Control;

    // Draws the whole client rectangle into dc.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace toolkit
