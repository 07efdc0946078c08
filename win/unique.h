#pragma once
// One move-only owner for every kind of handle, and one for COM interfaces,
// shared by the engine and the window toolkit. Traits say which value means
// "nothing held" and how to give a held value back. Copying is forbidden: a
// copy would close the same handle twice.
#include <windows.h>
#include <unknwn.h>

#include <utility>

namespace win {

template <typename Traits>
class Unique {
public:
    using Type = typename Traits::Type;

    Unique() noexcept = default;
    explicit Unique(Type value) noexcept : m_value(value) {}
    Unique(Unique&& other) noexcept : m_value(other.Release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { Reset(); }

    Type Get() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != Traits::Invalid(); }

    // The caller owns the value from here on.
    Type Release() noexcept { return std::exchange(m_value, Traits::Invalid()); }

    void Reset(Type value = Traits::Invalid()) noexcept {
        const Type old = std::exchange(m_value, value);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

    // For out-parameters: whatever was held is closed first.
    Type* Put() noexcept {
        Reset();
        return &m_value;
    }

private:
    Type m_value = Traits::Invalid();
};

// Most handle kinds report failure as null.
template <typename H, auto CloseFn>
struct NullTraits {
    using Type = H;
    static constexpr Type Invalid() noexcept { return nullptr; }
    static void Close(Type value) noexcept { CloseFn(value); }
};

// CreateFileW and FindFirstFileExW report failure as INVALID_HANDLE_VALUE, not as null.
template <auto CloseFn>
struct InvalidValueTraits {
    using Type = HANDLE;
    static Type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Type value) noexcept { CloseFn(value); }
};

using UniqueFile = Unique<InvalidValueTraits<::CloseHandle>>;
// Threads, processes, events: null on failure.
using UniqueHandle = Unique<NullTraits<HANDLE, ::CloseHandle>>;
using UniqueFind = Unique<InvalidValueTraits<::FindClose>>;
using UniqueKey = Unique<NullTraits<HKEY, ::RegCloseKey>>;
using UniqueModule = Unique<NullTraits<HMODULE, ::FreeLibrary>>;
using UniqueWindow = Unique<NullTraits<HWND, ::DestroyWindow>>;
using UniqueFont = Unique<NullTraits<HFONT, ::DeleteObject>>;
using UniqueBrush = Unique<NullTraits<HBRUSH, ::DeleteObject>>;
using UniqueBitmap = Unique<NullTraits<HBITMAP, ::DeleteObject>>;
using UniqueIcon = Unique<NullTraits<HICON, ::DestroyIcon>>;
using UniqueMemoryDc = Unique<NullTraits<HDC, ::DeleteDC>>;

// Holds one reference to a COM interface.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.m_ptr, nullptr));
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { Reset(); }

    T* Get() const noexcept { return m_ptr; }
    T* operator->() const noexcept { return m_ptr; }
    explicit operator bool() const noexcept { return m_ptr != nullptr; }

    // Takes over a reference the caller already holds.
    void Reset(T* ptr = nullptr) noexcept {
        if (T* old = std::exchange(m_ptr, ptr)) old->Release();
    }

    // For out-parameters: whatever was held is released first.
    T** Put() noexcept {
        Reset();
        return &m_ptr;
    }
    // For the out-parameter of CoCreateInstance, QueryInterface and OleLoadPicture.
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

private:
    T* m_ptr = nullptr;
};

}  // namespace win
