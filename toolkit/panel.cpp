// Panels and group boxes: painted containers the form answers for.
#include "toolkit/controls.h"

#include "toolkit/dc_guard.h"

namespace toolkit {

Panel::Panel(Parent& parent, const Bounds& bounds, int bevelWidth) : Panel(parent, bounds, {}, bevelWidth) {}

Panel::Panel(Parent& parent, const Bounds& bounds, const std::wstring& caption, int bevelWidth)
    : PaintedControl(parent, bounds), m_bevelWidth(bevelWidth) {
    // WS_EX_CONTROLPARENT lets Tab reach the controls inside, and WS_CLIPCHILDREN keeps the
    // panel's fill from painting over them.
    CreateToolkit(kContainerClass, WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | kGroupStart,
                  WS_EX_CONTROLPARENT, caption);
}

void Panel::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    RECT edge = client;
    // Each round draws a ring one pixel wide and moves inward: a bevel of 2 on a 100 x 50 client
    // leaves 96 x 46.
    for (int i = 0; i < m_bevelWidth; ++i) {
        ::DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        ::InflateRect(&edge, -1, -1);
    }
}

LRESULT Panel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The form answers for the controls placed in the panel.
    LRESULT result = 0;
    // The form comes first: a message it takes never reaches the painting code below.
    if (OwnerForm().Route(message, wParam, lParam, result)) return result;
    return PaintedControl::HandleMessage(message, wParam, lParam);
}

GroupBox::GroupBox(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Panel(parent, bounds, caption, 0) {}

void GroupBox::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    // The font must be selected before the metrics are read and the caption measured, or the gap
    // would not match the text drawn.
    SelectGuard font(dc, FontHandle());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    RECT frame = client;
    // The top line runs through the middle of the caption: a text height of 16 puts it at 8.
    frame.top += metrics.tmHeight / 2;
    ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = Caption();
    if (caption.empty()) return;
    // The first DrawTextW only measures, pulling the right edge in to the caption's end. The gap
    // is then filled over the frame line, so it has to come after the frame and before the text.
    RECT text{Scale(8), 0, client.right - Scale(8), metrics.tmHeight};
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX | DT_CALCRECT);
    RECT gap{text.left - Scale(2), text.top, text.right + Scale(2), text.bottom};
    ::FillRect(dc, &gap, BackBrush());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ToColorRef(TextColor()));
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
}

}  // namespace toolkit
