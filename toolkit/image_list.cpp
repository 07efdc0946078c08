/*
 * Packs 32-bit glyph images into a common controls image list, and reads a bitmap's pixels back.
 * MakeImageList takes its functions from a table filled on first use, copies each image into a
 * temporary DIB section and adds that to the list. The list has an owner as soon as it exists, so
 * a failure part way through frees it by way of DestroyImageList, which uses the same table.
 */
#include "toolkit/image_list.h"

#include <cstring>

#include "core/format.h"
#include "toolkit/dc_guard.h"
#include "toolkit/graphics.h"
#include "win/dll_search.h"

namespace toolkit {

namespace {

using CreateFn = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
using AddFn = int(WINAPI*)(HIMAGELIST, HBITMAP, HBITMAP);
using DestroyFn = BOOL(WINAPI*)(HIMAGELIST);

struct Functions {
    CreateFn create;
    AddFn add;
    DestroyFn destroy;
};

const Functions& Get() {
    static const Functions functions{win::CommonControlsFunction<CreateFn>("ImageList_Create"),
                                     win::CommonControlsFunction<AddFn>("ImageList_Add"),
                                     win::CommonControlsFunction<DestroyFn>("ImageList_Destroy")};
    return functions;
}

// A DIB section holding the pixels, alpha included.
win::UniqueBitmap MakeBitmap(const core::GlyphPixels& image) {
    const BITMAPINFO info = TopDown32(image.width, image.height);
    void* bits = nullptr;
    win::UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return bitmap;
    // Rows of 32-bit pixels need no padding, so one copy fills the bitmap; argb must not hold more
    // than width * height entries.
    std::memcpy(bits, image.argb.data(), image.argb.size() * sizeof image.argb[0]);
    return bitmap;
}

}  // namespace

namespace detail {
void DestroyImageList(HIMAGELIST list) noexcept {
    if (const DestroyFn destroy = Get().destroy) destroy(list);
}
}  // namespace detail

win::Result<UniqueImageList> MakeImageList(const std::vector<core::GlyphPixels>& images) {
    const Functions& functions = Get();
    // Asking for destroy before a list is made ensures that its owner can free it later.
    if (!functions.create || !functions.add || !functions.destroy)
        return win::StatusFailure(ERROR_PROC_NOT_FOUND, core::Format("Cannot make the button glyph"));
    // No images is a success with an empty owner, and the return keeps images[0] below valid.
    if (images.empty()) return UniqueImageList();
    UniqueImageList list(functions.create(images[0].width, images[0].height, ILC_COLOR32,
                                          static_cast<int>(images.size()), 0));
    if (!list) return win::LastFailure(core::Format("Cannot make the button glyph"));
    for (const core::GlyphPixels& image : images) {
        // ImageList_Add copies the pixels, so the bitmap can go at the end of each round.
        const win::UniqueBitmap bitmap = MakeBitmap(image);
        // Neither call says why; memory is what both need.
        if (!bitmap || functions.add(list.Get(), bitmap.Get(), nullptr) < 0)
            return win::StatusFailure(ERROR_NOT_ENOUGH_MEMORY, core::Format("Cannot make the button glyph"));
    }
    return list;
}

win::Result<std::vector<std::uint32_t>> BitmapPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info = TopDown32(width, height);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    ScreenDc screen;
    if (::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) != height)
        return win::LastFailure(core::Format("Cannot read the button glyph"));
    // Drops the alpha byte: 0xFF112233 becomes 0x00112233.
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
}

}  // namespace toolkit
