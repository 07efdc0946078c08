#pragma once
// Device-context scopes that only the toolkit's painting needs; owning
// handles and COM interfaces is the base layer's (win/unique.h).
#include <windows.h>

#include "win/unique.h"

namespace toolkit {

// A clipping region of the toolkit's painting.
using UniqueRegion = win::Unique<win::NullTraits<HRGN, ::DeleteObject>>;

// Releases a screen or window device context obtained by GetDC.
class ScreenDc {
public:
    explicit ScreenDc(HWND window = nullptr) : m_window(window), m_dc(::GetDC(window)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() {
        if (m_dc) ::ReleaseDC(m_window, m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// BeginPaint for one scope and EndPaint however it ends: a Paint that raises
// still gives back the paint DC (and the caret BeginPaint hid).
class PaintScope {
public:
    explicit PaintScope(HWND window) : m_window(window), m_dc(::BeginPaint(window, &m_paint)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(m_window, &m_paint); }
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

// Selects a GDI object into a DC for one scope and puts the old one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(::SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() { ::SelectObject(m_dc, m_old); }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

}  // namespace toolkit
