#pragma once
// The base of controls that draw every pixel of their client area themselves:
// the background erase is skipped (Paint covers it), and WM_PAINT and
// WM_PRINTCLIENT (a picture of the control, as tests and the shell take one)
// both come to Paint.
#include "toolkit/window.h"

namespace toolkit {

class PaintedControl : public Control {
public:
    // How many times WM_PAINT has drawn the control.
    int PaintCount() const { return m_paintCount; }

protected:
    using Control::Control;

    // Draws the whole client rectangle into dc.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_paintCount = 0;
};

}  // namespace toolkit
