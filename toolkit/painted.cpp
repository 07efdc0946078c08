/*
 * Brings screen painting and printing to the derived class's Paint with the full client rectangle,
 * and leaves other messages to Control.
 */
#include "toolkit/painted.h"

#include "toolkit/dc_guard.h"

namespace toolkit {

LRESULT PaintedControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const PaintScope paint(Handle());
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(paint.Get(), client);
        // Counts WM_PAINT only; a picture taken through WM_PRINTCLIENT does not change it.
        ++m_paintCount;
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    default:
        return Control::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace toolkit
