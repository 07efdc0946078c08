#include "toolkit/gauge.h"

#include <oleacc.h>

#include <string>

#include "core/text.h"
#include "toolkit/dc_guard.h"
#include "toolkit/form.h"

namespace toolkit {

Gauge::Gauge(Parent& parent, const Bounds& bounds) : PaintedControl(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
    Font font;
    font.bold = true;
    font.color = clWhite;
    OwnerForm().NoteStartFailure(SetFont(font));
}

void Gauge::PercentChanged(int /*percent*/) {
    if (!Handle()) return;
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    NotifyValueChange(Handle());
}

void Gauge::Describe(AccessibleFacts& facts) const {
    Control::Describe(facts);
    facts.role = ROLE_SYSTEM_PROGRESSBAR;
    facts.value = core::DecimalText(Percent()) + L"%";
}

void Gauge::Paint(HDC target, const RECT& client) {
    const int width = client.right;
    const int height = client.bottom;
    // Drawn off screen first so the percentage never flickers over the bar.
    win::UniqueMemoryDc dc(::CreateCompatibleDC(target));
    win::UniqueBitmap canvas(::CreateCompatibleBitmap(target, width, height));
    if (!dc || !canvas) return;
    SelectGuard selectCanvas(dc.Get(), canvas.Get());

    // In high contrast, the scheme's selection colours mark the part done.
    const bool highContrast = HighContrast();
    ::FillRect(dc.Get(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT bar = client;
    bar.right = ::MulDiv(width, Percent(), 100);
    const Color barColor = highContrast ? clHighlight : SystemColor(COLOR_ACTIVECAPTION);
    const ColorBrush barBrush(barColor);
    ::FillRect(dc.Get(), &bar, barBrush.get());

    // The percentage reads over both parts: over the bar in the font's
    // colour (white) where that is readable on the bar's colour, else in
    // black; over the face beside it in the button text colour.
    const std::wstring text = core::DecimalText(Percent()) + L"%";
    SelectGuard font(dc.Get(), FontHandle());
    ::SetBkMode(dc.Get(), TRANSPARENT);
    RECT unfilled = client;
    unfilled.left = bar.right;
    const COLORREF wanted = highContrast ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ToColorRef(GetFont().color);
    const struct {
        const RECT& part;
        COLORREF color;
    } passes[] = {{bar, ReadableTextColor(ToColorRef(barColor), wanted)}, {unfilled, ::GetSysColor(COLOR_BTNTEXT)}};
    for (const auto& pass : passes) {
        if (pass.part.right <= pass.part.left) continue;
        ::IntersectClipRect(dc.Get(), pass.part.left, pass.part.top, pass.part.right, pass.part.bottom);
        ::SetTextColor(dc.Get(), pass.color);
        RECT area = client;
        ::DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &area,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectClipRgn(dc.Get(), nullptr);
    }
    ::BitBlt(target, 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}

}  // namespace toolkit
