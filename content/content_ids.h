#pragma once
// Names of the setup program's own resources (content.rc): its look and its
// licence text. Raw-data names carry the UI_ prefix because the payload's
// entries share that resource type and are named after catalogue lines.
// Resource names are looked up without regard to letter case.

// The window icon. Numbered 1 so that it is the executable's first icon group,
// the one the shell shows for the file.
#define UI_ICON_MAIN 1

#ifndef RC_INVOKED

namespace content {

// Raw data: the JPEG shown on the main window, 212 x 312 design pixels, drawn
// at twice that size: the program scales it down to the screen's DPI.
inline constexpr wchar_t kWelcomePicture[] = L"UI_WELCOME_JPG";
inline constexpr int kWelcomePictureDpi = 192;
// Raw data: the licence agreement, code page 1252 text with CR LF line ends.
inline constexpr wchar_t kLicenceText[] = L"UI_LICENCE_TXT";

// Bitmaps, 4 bits, the lower-left pixel's colour standing for transparent,
// drawn at twice the design size: Next is one 32 x 32 glyph (16 x 16 design
// pixels); the others hold two 32 x 32 states side by side, normal on the left
// and disabled on the right. The program scales them to the screen's DPI.
inline constexpr int kGlyphDpi = 192;
inline constexpr wchar_t kNextGlyph[] = L"UI_NEXT_BMP";
inline constexpr wchar_t kCancelGlyph[] = L"UI_CANCEL_BMP";
inline constexpr wchar_t kOkGlyph[] = L"UI_OK_BMP";
inline constexpr wchar_t kNoGlyph[] = L"UI_NO_BMP";

inline constexpr int kMainIcon = UI_ICON_MAIN;

}  // namespace content

#endif  // RC_INVOKED
