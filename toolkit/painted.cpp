#include "toolkit/painted.h"

namespace toolkit {

LRESULT PaintedControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(Handle(), &ps);
        RECT client;
        ::GetClientRect(Handle(), &client);
        Paint(dc, client);
        ::EndPaint(Handle(), &ps);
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
