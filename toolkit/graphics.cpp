/*
 * Turns the toolkit's colours, fonts and design sizes into GDI values and copies bitmaps between
 * device contexts. A Color with its top bit set is looked up in the system's colours; otherwise it
 * is used as the RGB value it is. A font's design height goes through Scale, which rests on the
 * DPI SystemDpi keeps from its first call, and the font made is then measured and asked for
 * smaller while it is too tall. HighContrast consults a shared override before it asks the system.
 */
#include "toolkit/graphics.h"

#include "toolkit/dc_guard.h"

namespace toolkit {

COLORREF ToColorRef(Color color) {
    // The low byte is the index: 0x8000000F asks for system colour 15.
    if (color & 0x80000000u) return ::GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

core::Rgb ToRgb(COLORREF color) { return core::Rgb{GetRValue(color), GetGValue(color), GetBValue(color)}; }

COLORREF ReadableTextColor(COLORREF background, COLORREF wanted) {
    const core::Rgb chosen = core::ReadableTextColour(ToRgb(background), ToRgb(wanted));
    return RGB(chosen.red, chosen.green, chosen.blue);
}

ColorBrush::ColorBrush(Color color) {
    if (color & 0x80000000u)
        m_shared = ::GetSysColorBrush(static_cast<int>(color & 0xFF));
    else
        m_own.Reset(::CreateSolidBrush(color));
}

namespace {

std::optional<bool>& HighContrastOverride() {
    static std::optional<bool> answer;
    return answer;
}

}  // namespace

bool HighContrast() {
    // The condition tests whether an override is set, not its value, so an override of false still
    // answers here.
    if (const std::optional<bool>& answer = HighContrastOverride()) return *answer;
    HIGHCONTRASTW scheme{};
    scheme.cbSize = sizeof scheme;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) &&
           (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void OverrideHighContrast(std::optional<bool> on) { HighContrastOverride() = on; }

namespace {

win::UniqueFont CreateRequested(const Font& font, int pixels) {
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading, the same measure
    // CharacterHeight takes.
    lf.lfHeight = -pixels;
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    if (font.fixedPitch) lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // copy writes no terminator; the zeroed structure supplies it, so a longer name is cut to 31
    // characters.
    font.name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return win::UniqueFont(::CreateFontIndirectW(&lf));
}

int CharacterHeight(HDC dc, HFONT font) {
    SelectGuard select(dc, font);
    TEXTMETRICW metrics{};
    // The 0 counts as fitting in CreateFontOfHeight and ends its search.
    if (!::GetTextMetricsW(dc, &metrics)) return 0;
    return metrics.tmHeight - metrics.tmInternalLeading;
}

}  // namespace

win::UniqueFont CreateFontOfHeight(const Font& font, int pixels) {
    win::UniqueFont created = CreateRequested(font, pixels);
    win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!created || !dc) return created;
    // A few steps down at most: the mapper's rounding, or the next bitmap size.
    for (int request = pixels - 1; request > 0 && request > pixels / 2; --request) {
        // Measures the font from the round before, the first time the one asked for at full
        // height. For 11 pixels the later requests run from 10 down to 6, as 11 / 2 is 5.
        if (CharacterHeight(dc.Get(), created.Get()) <= pixels) break;
        win::UniqueFont smaller = CreateRequested(font, request);
        if (!smaller) break;
        created = std::move(smaller);
    }
    return created;
}

win::UniqueFont CreateFontFor(const Font& font) { return CreateFontOfHeight(font, Scale(font.height)); }

void DrawScaled(HDC target, const RECT& to, HDC source, const RECT& from) {
    const int width = to.right - to.left;
    const int height = to.bottom - to.top;
    const int sourceWidth = from.right - from.left;
    const int sourceHeight = from.bottom - from.top;
    if (width == sourceWidth && height == sourceHeight) {
        ::BitBlt(target, to.left, to.top, width, height, source, from.left, from.top, SRCCOPY);
        return;
    }
    // The target belongs to the caller, so its mode and brush origin are both put back below.
    const int oldMode = ::SetStretchBltMode(target, HALFTONE);
    // Halftone stretching needs the brush origin set after the mode.
    POINT oldOrigin{};
    ::SetBrushOrgEx(target, 0, 0, &oldOrigin);
    ::StretchBlt(target, to.left, to.top, width, height, source, from.left, from.top, sourceWidth, sourceHeight,
                 SRCCOPY);
    ::SetBrushOrgEx(target, oldOrigin.x, oldOrigin.y, nullptr);
    ::SetStretchBltMode(target, oldMode);
}

// At 144 DPI, 11 gives 16.5 and so 17.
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
