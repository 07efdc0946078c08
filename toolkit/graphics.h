#pragma once
// Colours, fonts and the one scale from design pixels (96 DPI) to the screen.
#include <windows.h>

#include <optional>
#include <string>

#include "core/contrast.h"
#include "win/unique.h"

namespace toolkit {

// A colour is either an RGB value or, with the top bit set, a system colour
// index (COLOR_BTNFACE...), resolved when it is drawn.
using Color = DWORD;
constexpr Color SystemColor(int index) { return 0x80000000u | static_cast<DWORD>(index); }

constexpr Color clBlack = RGB(0, 0, 0);
constexpr Color clWhite = RGB(255, 255, 255);
constexpr Color clBlue = RGB(0, 0, 255);
constexpr Color clSkyBlue = RGB(166, 202, 240);
constexpr Color clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr Color clWindow = SystemColor(COLOR_WINDOW);
constexpr Color clWindowText = SystemColor(COLOR_WINDOWTEXT);
constexpr Color clBtnText = SystemColor(COLOR_BTNTEXT);
constexpr Color clHighlight = SystemColor(COLOR_HIGHLIGHT);
constexpr Color clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);

// The header of a 32-bit bitmap whose rows run from the top, each pixel
// 0xAARRGGBB: the layout the glyphs are built in and the window tests read.
inline BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Whether the person's high-contrast scheme is on. The toolkit asks here and
// nowhere else; the system is asked at each call, so a scheme switched on or
// off while the program runs shows from the next paint. While it is on, every
// surface and text of the toolkit's windows takes the system's colours
// (window, window text, button face, button text, highlight) in place of
// those a form was designed with.
bool HighContrast();
// For window tests in the same process: from now on HighContrast() answers
// `on`; std::nullopt asks the system again. (Wine always answers "off" and
// refuses to switch the scheme on, so only this shows the high-contrast look
// there.)
void OverrideHighContrast(std::optional<bool> on);

COLORREF ToColorRef(Color color);
core::Rgb ToRgb(COLORREF color);
// The text colour for text on background: wanted where it reaches the
// readable contrast of 4.5:1, else black or white, whichever reads better.
COLORREF ReadableTextColor(COLORREF background, COLORREF wanted);
// A brush for the colour: the shared system brush for system colours (not to
// be deleted), a new one otherwise. The result owns what must be deleted.
class ColorBrush {
public:
    explicit ColorBrush(Color color);
    HBRUSH get() const { return m_shared ? m_shared : m_own.Get(); }

private:
    HBRUSH m_shared = nullptr;
    win::UniqueBrush m_own;
};

// Height is the character height in design pixels (without internal leading),
// as a font editor shows "11 pixels"; it is scaled like every other size.
struct Font {
    std::wstring name = L"MS Sans Serif";
    int height = 11;
    bool bold = false;
    Color color = clWindowText;
    // Text laid out in columns: where the named face is missing (Wine has no
    // "Courier New"), the font mapper must still pick a fixed-pitch one.
    bool fixedPitch = false;
};

// The font at its design height scaled by the system DPI: the largest face
// of that name whose real character height is not above the scaled height. A
// face that comes only in some sizes, or a substitute that runs large, would
// otherwise grow past the place the layout gives its text.
win::UniqueFont CreateFontFor(const Font& font);
// The same for a character height in device pixels.
win::UniqueFont CreateFontOfHeight(const Font& font, int pixels);

// Design pixels at 96 DPI to device pixels: value * dpi / 96, rounded to nearest.
int ScaleBy(int value, int dpi);
// The system DPI, read once from the screen DC.
int SystemDpi();
inline int Scale(int value) { return ScaleBy(value, SystemDpi()); }

// Copies the source rectangle into the target rectangle, smoothly when the
// sizes differ (halftone stretching), exactly when they are equal.
void DrawScaled(HDC target, const RECT& to, HDC source, const RECT& from);

// A rectangle in design pixels, relative to the parent's client area.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace toolkit
