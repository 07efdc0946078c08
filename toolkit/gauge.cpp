#include "toolkit/gauge.h"

#include <string>

#include "core/text.h"
#include "toolkit/dc_guard.h"

namespace toolkit {

Gauge::Gauge(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
    Font font;
    font.bold = true;
    font.color = clWhite;
    SetFont(font);
}

void Gauge::PercentChanged(int /*percent*/) {
    if (Handle()) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Gauge::Paint(HDC target) const {
    RECT client;
    ::GetClientRect(Handle(), &client);
    const int width = client.right;
    const int height = client.bottom;
    // Drawn off screen first so the percentage never flickers over the bar.
    win::UniqueMemoryDc dc(::CreateCompatibleDC(target));
    win::UniqueBitmap canvas(::CreateCompatibleBitmap(target, width, height));
    if (!dc || !canvas) return;
    SelectGuard selectCanvas(dc.Get(), canvas.Get());

    ::FillRect(dc.Get(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT bar = client;
    bar.right = ::MulDiv(width, Percent(), 100);
    ::FillRect(dc.Get(), &bar, ::GetSysColorBrush(COLOR_ACTIVECAPTION));

    const std::wstring text = core::DecimalText(Percent()) + L"%";
    SelectGuard font(dc.Get(), FontHandle());
    ::SetBkMode(dc.Get(), TRANSPARENT);
    ::SetTextColor(dc.Get(), ToColorRef(GetFont().color));
    ::DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &client,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::BitBlt(target, 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}

LRESULT Gauge::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(Handle(), &ps);
        Paint(dc);
        ::EndPaint(Handle(), &ps);
        ++m_paintCount;
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return Control::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace toolkit
