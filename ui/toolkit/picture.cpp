/*
 * Shows a bitmap, decoded by OLE from bytes in memory or from a module's resource, at its own size
 * in the top left corner of a control. SetImageResource finds the bytes and passes them to
 * SetImage, which replaces the held picture and invalidates the window; Paint then draws it for
 * both WM_PAINT and WM_PRINTCLIENT. A failed load raises, while painting without a picture leaves
 * the plain background.
 */
#include "ui/toolkit/picture.h"

#include <cstring>

#include "ui/toolkit/os_error.h"

namespace toolkit {

Picture::Picture(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
}

// The bytes are copied, so the caller's buffer need not outlive the call. The members change only
// after the last step that can raise: a failed load keeps the former picture.
void Picture::SetImage(const void* bytes, size_t size) {
    // The stream owns its memory block and frees it with the last release.
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) ThrowLastError(L"Cannot load the picture");
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        ThrowLastError(L"Cannot load the picture");
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(block);
    ComPtr<IStream> stream;
    HRESULT hr = ::CreateStreamOnHGlobal(block, TRUE, stream.put());
    // The block passes to the stream only on success, so this path frees it by hand; after it, the
    // stream's release does.
    if (FAILED(hr)) {
        ::GlobalFree(block);
        ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(hr));
    }
    ComPtr<IPicture> picture;
    hr = ::OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.put_void());
    if (FAILED(hr)) ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(hr));
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    // Paint selects the handle into a DC as a bitmap, so icons and metafiles are refused here.
    if (type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
        ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(E_UNEXPECTED));
    BITMAP info{};
    ::GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof info, &info);
    m_picture = std::move(picture);
    m_size = SIZE{info.bmWidth, info.bmHeight};
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Picture::SetImageResource(HINSTANCE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC found = ::FindResourceW(module, name, type);
    const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    // A step that fails skips the ones after it, so the last error is still its own.
    if (!bytes) ThrowLastError(L"Cannot find the picture");
    SetImage(bytes, ::SizeofResource(module, found));
}

void Picture::Paint(HDC dc) {
    RECT client;
    ::GetClientRect(Handle(), &client);
    ::FillRect(dc, &client, BackBrush());
    OLE_HANDLE handle = 0;
    if (!m_picture || FAILED(m_picture->get_Handle(&handle))) return;
    UniqueMemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    // The picture object owns the bitmap.
    SelectGuard select(source.get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    ::BitBlt(dc, 0, 0, m_size.cx, m_size.cy, source.get(), 0, 0, SRCCOPY);
}

LRESULT Picture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Nonzero says the background is done: Paint fills the whole client area itself, which
        // avoids a flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(Handle(), &ps);
        Paint(dc);
        ::EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return Control::HandleMessage(message, wParam, lParam);
    }
}

}  // namespace toolkit
