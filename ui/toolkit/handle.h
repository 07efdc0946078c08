#pragma once
// Ownership of Windows handles and COM interfaces. One move-only template for
// every handle kind; its traits say which value means "nothing" and how to
// close. Copying is forbidden: a copy would close the same handle twice.
#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace toolkit {

template <typename Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;

    Unique() = default;
    explicit Unique(Handle handle) : m_handle(handle) {}
    Unique(Unique&& other) noexcept : m_handle(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != Traits::Invalid(); }

    // Gives up ownership; the caller closes what it gets.
    Handle release() { return std::exchange(m_handle, Traits::Invalid()); }
    void reset(Handle handle = Traits::Invalid()) {
        const Handle old = std::exchange(m_handle, handle);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // Closes what was held, then hands out the address for an API to fill.
    Handle* put() {
        reset();
        return &m_handle;
    }

private:
    Handle m_handle = Traits::Invalid();
};

template <typename H, auto CloseFn>
struct NullTraits {
    using Handle = H;
    static constexpr Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseFn(h); }
};

struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::FindClose(h); }
};

inline void DeleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }

using UniqueWindow = Unique<NullTraits<HWND, ::DestroyWindow>>;
using UniqueFont = Unique<NullTraits<HFONT, DeleteGdiObject>>;
using UniqueBrush = Unique<NullTraits<HBRUSH, DeleteGdiObject>>;
using UniqueBitmap = Unique<NullTraits<HBITMAP, DeleteGdiObject>>;
using UniqueIcon = Unique<NullTraits<HICON, ::DestroyIcon>>;
using UniqueMemoryDc = Unique<NullTraits<HDC, ::DeleteDC>>;
using UniqueFind = Unique<FindTraits>;

// A reference to a COM interface, released when it goes.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_ptr, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    void reset(T* ptr = nullptr) {
        if (T* old = std::exchange(m_ptr, ptr)) old->Release();
    }
    T** put() {
        reset();
        return &m_ptr;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    T* m_ptr = nullptr;
};

// Releases a screen or window device context obtained by GetDC.
class ScreenDc {
public:
    explicit ScreenDc(HWND window = nullptr) : m_window(window), m_dc(::GetDC(window)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() {
        if (m_dc) ::ReleaseDC(m_window, m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HWND m_window;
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
