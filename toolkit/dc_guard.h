#pragma once
// Device-context scopes of the toolkit's painting, on the base layer's one
// owning template (win/unique.h): each holds what its release needs (the
// window a DC came from, the object a selection replaced, the paint
// structure), so a paint that throws half-way still gives everything back.
#include <windows.h>

#include "win/unique.h"

namespace toolkit {

// A clipping region of the toolkit's painting.
using UniqueRegion = win::Unique<win::NullTraits<HRGN, ::DeleteObject>>;

namespace detail {

struct WindowDc {
    HWND window = nullptr;
    HDC dc = nullptr;
    bool operator==(const WindowDc&) const = default;
};
struct WindowDcTraits {
    using Type = WindowDc;
    static constexpr Type Invalid() noexcept { return {}; }
    static void Close(Type value) noexcept { ::ReleaseDC(value.window, value.dc); }
};

struct Selection {
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    bool operator==(const Selection&) const = default;
};
struct SelectionTraits {
    using Type = Selection;
    static constexpr Type Invalid() noexcept { return {}; }
    static void Close(Type value) noexcept { ::SelectObject(value.dc, value.old); }
};

struct Painting {
    HWND window = nullptr;
    PAINTSTRUCT paint{};
    friend bool operator==(const Painting& a, const Painting& b) {
        return a.window == b.window && a.paint.hdc == b.paint.hdc;
    }
};
struct PaintingTraits {
    using Type = Painting;
    static Type Invalid() noexcept { return {}; }
    static void Close(Type value) noexcept { ::EndPaint(value.window, &value.paint); }
};

}  // namespace detail

// A screen or window device context obtained by GetDC; empty when the system
// gave none.
class ScreenDc : public win::Unique<detail::WindowDcTraits> {
public:
    explicit ScreenDc(HWND window = nullptr) {
        if (const HDC dc = ::GetDC(window)) Reset({window, dc});
    }
    HDC Get() const noexcept { return Unique::Get().dc; }
};

// A GDI object selected into a DC for one scope; the one it replaced goes back.
class SelectGuard : public win::Unique<detail::SelectionTraits> {
public:
    SelectGuard(HDC dc, HGDIOBJ object) {
        if (const HGDIOBJ old = ::SelectObject(dc, object); old && old != HGDI_ERROR) Reset({dc, old});
    }
};

// BeginPaint to EndPaint, however the paint ends: EndPaint gives the paint's
// DC back to the window's cache and shows the caret BeginPaint hid, so a
// paint that throws must still reach it.
class PaintGuard : public win::Unique<detail::PaintingTraits> {
public:
    explicit PaintGuard(HWND window) {
        detail::Painting painting{window, {}};
        if (::BeginPaint(window, &painting.paint)) Reset(painting);
    }
    HDC Dc() const noexcept { return Unique::Get().paint.hdc; }
};

}  // namespace toolkit
