#include "toolkit/graphics.h"

#include "toolkit/dc_guard.h"

namespace toolkit {

COLORREF ToColorRef(Color color) {
    if (color & 0x80000000u) return ::GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

ColorBrush::ColorBrush(Color color) {
    if (color & 0x80000000u)
        m_shared = ::GetSysColorBrush(static_cast<int>(color & 0xFF));
    else
        m_own.Reset(::CreateSolidBrush(color));
}

win::UniqueFont CreateFontFor(const Font& font) {
    LOGFONTW lf{};
    lf.lfHeight = -Scale(font.height);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    if (font.fixedPitch) lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return win::UniqueFont(::CreateFontIndirectW(&lf));
}

int ScaleBy(int value, int dpi) { return ::MulDiv(value, dpi, 96); }

int SystemDpi() {
    static const int dpi = [] {
        ScreenDc screen;
        const int read = screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
        return read > 0 ? read : 96;
    }();
    return dpi;
}

}  // namespace toolkit
