#pragma once
// The push button with a glyph left of its caption.
#include <windows.h>

#include <string>

#include "toolkit/controls.h"
#include "toolkit/image_list.h"

namespace toolkit {

// The platform's own push button carrying its glyph in an image list, so the
// theme, the focus, the default frame, high contrast and what a screen reader
// reads all come from the system. The bitmap holds one image or two side by
// side (normal, disabled); the colour of its bottom-left pixel is
// transparent. It is drawn for sourceDpi (192: twice the design size) and
// scaled to the screen's DPI once, when it is set. A glyph without a disabled
// image gets the etched look of its shape when the button is disabled.
class GlyphButton : public Button {
public:
    GlyphButton(Parent& parent, const Bounds& bounds, const std::wstring& caption);
    ~GlyphButton() override;

    // Loads a bitmap resource; why not when it is missing or unreadable. On
    // failure the button keeps the glyph it had.
    [[nodiscard]] Outcome SetGlyph(HINSTANCE module, const wchar_t* name, int imageCount = 1, int sourceDpi = 96);
    // Takes ownership of the bitmap.
    [[nodiscard]] Outcome SetGlyph(HBITMAP bitmap, int imageCount = 1, int sourceDpi = 96);

    // The glyph's size on the screen: its size in design pixels, scaled like
    // the layout.
    SIZE GlyphSize() const;

private:
    void Attach(HIMAGELIST list);

    UniqueImageList m_images;
    SIZE m_designSize{};
};

}  // namespace toolkit
