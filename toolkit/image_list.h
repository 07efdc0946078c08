#pragma once
// Image lists of 32-bit images with alpha, as a push button carries its
// glyph in. The functions are looked up in the common controls, which are
// not imported (win/dll_search.h).
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "core/glyph_pixels.h"
#include "win/failure.h"
#include "win/unique.h"

namespace toolkit {

namespace detail {
void DestroyImageList(HIMAGELIST list) noexcept;
}  // namespace detail

using UniqueImageList = win::Unique<win::NullTraits<HIMAGELIST, detail::DestroyImageList>>;

// One image list holding the images in order, all of the first one's size
// (none for no images), or why the system cannot make it.
win::Result<UniqueImageList> MakeImageList(const std::vector<core::GlyphPixels>& images);

// The pixels of a bitmap, each 0x00RRGGBB, rows from the top.
win::Result<std::vector<std::uint32_t>> BitmapPixels(HBITMAP bitmap, int width, int height);

}  // namespace toolkit
