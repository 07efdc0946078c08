#pragma once
// The button with a glyph beside its caption, drawn by the toolkit.
#include <windows.h>

#include <string>

#include "toolkit/controls.h"

namespace toolkit {

// A push button that draws a bitmap left of its caption. The bitmap holds one
// image or several side by side (up, disabled); the colour of its bottom-left
// pixel is transparent. The bitmap is drawn for 96 DPI and scaled smoothly
// with the layout.
class GlyphButton : public Button {
public:
    GlyphButton(Parent& parent, const Bounds& bounds, const std::wstring& caption);

    // Loads a bitmap resource; raises core::OsError when it is missing.
    void SetGlyph(HINSTANCE module, const wchar_t* name, int imageCount = 1);
    // Takes ownership of the bitmap.
    void SetGlyph(HBITMAP bitmap, int imageCount = 1);
    void SetDefaultLook(bool isDefault) override;
    bool HasDefaultLook() const override { return m_isDefault; }
    void DrawItem(const DRAWITEMSTRUCT& item) override;

    // The glyph's size on the screen: its bitmap's, which is drawn for 96
    // DPI, scaled like the layout.
    SIZE GlyphSize() const;

private:
    void DrawGlyph(HDC dc, int x, int y, bool disabled) const;
    // The glyph at its bitmap's size at the top left of dc.
    void ComposeGlyph(HDC dc, bool disabled) const;

    win::UniqueBitmap m_glyph;
    int m_imageCount = 1;
    SIZE m_imageSize{};
    bool m_isDefault = false;
};

}  // namespace toolkit
