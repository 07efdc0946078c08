/*
 * Turns one bitmap into the image list that a themed push button draws its glyph from. Loading a
 * resource hands its bitmap to the other SetGlyph, which reads the pixels, keys out the
 * background, scales each image and builds one list entry per button state. The button is given
 * only the list's handle while the object owns the list, so attaching and releasing must happen in
 * the right order.
 */
#include "toolkit/glyph_button.h"

#include <vector>

#include "core/format.h"

namespace toolkit {

namespace {

// The states a button's image list names, in its order, when it holds more
// than one image (PBS_NORMAL .. PBS_STYLUSHOT).
constexpr int kButtonStates = 6;
constexpr int kDisabledState = 3;  // PBS_DISABLED - 1

}  // namespace

GlyphButton::GlyphButton(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Button(parent, bounds, caption, BS_PUSHBUTTON) {}

GlyphButton::~GlyphButton() {
    // The button lets go of the list before the list goes.
    if (Handle()) Attach(nullptr);
}

Outcome GlyphButton::SetGlyph(HINSTANCE module, const wchar_t* name, int imageCount, int sourceDpi) {
    // A DIB section keeps the resource's own pixel colours instead of converting them to the
    // display's format; 0, 0 asks for its actual size.
    const auto bitmap = static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return win::LastFailure(core::Format("Cannot load the button glyph"));
    return SetGlyph(bitmap, imageCount, sourceDpi);
}

Outcome GlyphButton::SetGlyph(HBITMAP bitmap, int imageCount, int sourceDpi) {
    // Owned from the first line, so every early return below frees the bitmap too.
    const win::UniqueBitmap owned(bitmap);
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info))
        return win::LastFailure(core::Format("Cannot load the button glyph"));
    const int count = imageCount > 0 ? imageCount : 1;
    const int dpi = sourceDpi > 0 ? sourceDpi : 96;
    const int width = info.bmWidth;
    const int height = info.bmHeight;
    const win::Result<std::vector<std::uint32_t>> pixels = BitmapPixels(bitmap, width, height);
    if (!pixels) return pixels.Why();
    const std::vector<std::uint32_t>& rgb = *pixels;
    // The index of the last row's first pixel, so the rows run from the top down.
    const core::GlyphPixels all = core::KeyToAlpha(width, height, rgb, rgb[static_cast<size_t>(height - 1) * width]);

    // A 96 x 48 bitmap with two images at 192 DPI gives 48 / 2 halves: 24 x 24 design pixels.
    const SIZE design{::MulDiv(width / count, 96, dpi), ::MulDiv(height, 96, dpi)};
    const SIZE shown{Scale(design.cx), Scale(design.cy)};
    const auto stateImage = [&](int index) {
        return core::ScaleByArea(core::Columns(all, index * (width / count), width / count), shown.cx, shown.cy);
    };
    const core::GlyphPixels normal = stateImage(0);
    const core::GlyphPixels disabled =
        count >= 2 ? stateImage(1)
                   : core::Etched(normal, ToRgb(::GetSysColor(COLOR_3DHILIGHT)), ToRgb(::GetSysColor(COLOR_3DSHADOW)));
    // All six states start as the normal image; only index 3 is replaced.
    std::vector<core::GlyphPixels> states(kButtonStates, normal);
    states[kDisabledState] = disabled;

    win::Result<UniqueImageList> list = MakeImageList(states);
    if (!list) return list.Why();
    // The new list is attached before the assignment below releases the old one, which the button
    // was using until then.
    Attach(list->Get());
    m_images = std::move(*list);
    m_designSize = design;
    return std::nullopt;
}

void GlyphButton::Attach(HIMAGELIST list) {
    BUTTON_IMAGELIST images{};
    images.himl = list;
    // The caption's own gap from the glyph; the button centres both.
    images.margin = RECT{0, 0, Scale(4), 0};
    images.uAlign = BUTTON_IMAGELIST_ALIGN_LEFT;
    ::SendMessageW(Handle(), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

SIZE GlyphButton::GlyphSize() const { return SIZE{Scale(m_designSize.cx), Scale(m_designSize.cy)}; }

}  // namespace toolkit
