#include "toolkit/glyph_button.h"

#include "toolkit/dc_guard.h"
#include "win/os_error.h"

namespace toolkit {

GlyphButton::GlyphButton(Parent& parent, const Bounds& bounds, const std::wstring& caption)
    : Button(parent, bounds, caption, BS_OWNERDRAW) {
    Font font;
    font.color = clBlack;
    SetFont(font);
}

void GlyphButton::SetGlyph(HINSTANCE module, const wchar_t* name, int imageCount) {
    const auto bitmap = static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) win::ThrowLastError(L"Cannot load the button glyph");
    SetGlyph(bitmap, imageCount);
}

void GlyphButton::SetGlyph(HBITMAP bitmap, int imageCount) {
    m_glyph.Reset(bitmap);
    m_imageCount = imageCount > 0 ? imageCount : 1;
    BITMAP info{};
    if (bitmap && ::GetObjectW(bitmap, sizeof info, &info))
        m_imageSize = SIZE{info.bmWidth / m_imageCount, info.bmHeight};
    else
        m_imageSize = SIZE{};
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void GlyphButton::SetDefaultLook(bool isDefault) {
    m_isDefault = isDefault;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

SIZE GlyphButton::GlyphSize() const { return SIZE{Scale(m_imageSize.cx), Scale(m_imageSize.cy)}; }

void GlyphButton::DrawGlyph(HDC dc, int x, int y, bool disabled) const {
    // Composed on the button face at the bitmap's own size first: only an
    // opaque picture scales smoothly, and the face is what shows around the glyph.
    const int width = m_imageSize.cx;
    const int height = m_imageSize.cy;
    win::UniqueMemoryDc composed(::CreateCompatibleDC(dc));
    win::UniqueBitmap canvas(::CreateCompatibleBitmap(dc, width, height));
    if (!composed || !canvas) return;
    SelectGuard selectCanvas(composed.Get(), canvas.Get());
    const RECT all{0, 0, width, height};
    ::FillRect(composed.Get(), &all, ::GetSysColorBrush(COLOR_BTNFACE));
    ComposeGlyph(composed.Get(), disabled);
    const SIZE drawn = GlyphSize();
    DrawScaled(dc, RECT{x, y, x + drawn.cx, y + drawn.cy}, composed.Get(), all);
}

void GlyphButton::ComposeGlyph(HDC dc, bool disabled) const {
    constexpr int x = 0;
    constexpr int y = 0;
    const int width = m_imageSize.cx;
    const int height = m_imageSize.cy;
    win::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    win::UniqueMemoryDc maskDc(::CreateCompatibleDC(dc));
    win::UniqueBitmap mask(::CreateBitmap(width, height, 1, 1, nullptr));
    if (!source || !maskDc || !mask) return;
    SelectGuard selectGlyph(source.Get(), m_glyph.Get());
    SelectGuard selectMask(maskDc.Get(), mask.Get());

    const bool useSecondImage = disabled && m_imageCount >= 2;
    const int sourceX = useSecondImage ? width : 0;
    // The bottom-left pixel's colour is the glyph's transparent colour; the
    // mask is 1 there and 0 where the glyph is opaque.
    ::SetBkColor(source.Get(), ::GetPixel(source.Get(), 0, height - 1));
    ::BitBlt(maskDc.Get(), 0, 0, width, height, source.Get(), sourceX, 0, SRCCOPY);

    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
    if (disabled && !useSecondImage) {
        // No disabled image: the glyph's shape embossed in the 3-D colours.
        constexpr DWORD kBrushWhereSourceIsBlack = 0x00B8074A;
        win::UniqueBrush light(::CreateSolidBrush(::GetSysColor(COLOR_3DHILIGHT)));
        win::UniqueBrush dark(::CreateSolidBrush(::GetSysColor(COLOR_3DSHADOW)));
        {
            SelectGuard brush(dc, light.Get());
            ::BitBlt(dc, x + 1, y + 1, width, height, maskDc.Get(), 0, 0, kBrushWhereSourceIsBlack);
        }
        SelectGuard brush(dc, dark.Get());
        ::BitBlt(dc, x, y, width, height, maskDc.Get(), 0, 0, kBrushWhereSourceIsBlack);
    } else {
        ::BitBlt(dc, x, y, width, height, source.Get(), sourceX, 0, SRCINVERT);
        ::BitBlt(dc, x, y, width, height, maskDc.Get(), 0, 0, SRCAND);
        ::BitBlt(dc, x, y, width, height, source.Get(), sourceX, 0, SRCINVERT);
    }
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
}

void GlyphButton::DrawItem(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;

    ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_isDefault) {
        ::FrameRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::InflateRect(&rect, -1, -1);
    }
    ::DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const std::wstring caption = Caption();
    SelectGuard font(dc, FontHandle());
    SIZE text{};
    if (!caption.empty()) ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    const bool hasGlyph = m_glyph && m_imageSize.cx > 0;
    const SIZE glyph = GlyphSize();
    const int spacing = hasGlyph && !caption.empty() ? Scale(4) : 0;
    const int total = (hasGlyph ? glyph.cx : 0) + spacing + text.cx;
    const int shift = pushed ? 1 : 0;
    int x = rect.left + (rect.right - rect.left - total) / 2 + shift;
    const int middle = (rect.top + rect.bottom) / 2 + shift;
    if (hasGlyph) {
        DrawGlyph(dc, x, middle - glyph.cy / 2, disabled);
        x += glyph.cx + spacing;
    }
    if (!caption.empty()) {
        ::SetBkMode(dc, TRANSPARENT);
        if (disabled) {
            ::SetTextColor(dc, ::GetSysColor(COLOR_3DHILIGHT));
            ::TextOutW(dc, x + 1, middle - text.cy / 2 + 1, caption.c_str(), static_cast<int>(caption.size()));
            ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
        } else {
            ::SetTextColor(dc, ToColorRef(GetFont().color));
        }
        ::TextOutW(dc, x, middle - text.cy / 2, caption.c_str(), static_cast<int>(caption.size()));
    }
    if (item.itemState & ODS_FOCUS) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

}  // namespace toolkit
