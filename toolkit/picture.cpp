#include "toolkit/picture.h"

#include <cstring>

#include "toolkit/dc_guard.h"
#include "win/os_error.h"
#include "win/resource.h"

namespace toolkit {

Picture::Picture(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
}

void Picture::SetImage(const void* bytes, size_t size) {
    // The stream owns its memory block and frees it with the last release.
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) win::ThrowLastError(L"Cannot load the picture");
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        win::ThrowLastError(L"Cannot load the picture");
    }
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(block);
    win::ComPtr<IStream> stream;
    HRESULT hr = ::CreateStreamOnHGlobal(block, TRUE, stream.Put());
    if (FAILED(hr)) {
        ::GlobalFree(block);
        win::ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(hr));
    }
    win::ComPtr<IPicture> picture;
    hr = ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.PutVoid());
    win::CheckHr(hr, L"Cannot load the picture");
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    if (type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
        win::ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(E_UNEXPECTED));
    BITMAP info{};
    ::GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof info, &info);
    m_picture = std::move(picture);
    m_size = SIZE{info.bmWidth, info.bmHeight};
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Picture::SetImageResource(HINSTANCE module, const wchar_t* name, const wchar_t* type) {
    const std::optional<win::ResourceBytes> bytes = win::FindResourceBytes(module, name, type);
    if (!bytes) win::ThrowLastError(L"Cannot find the picture");
    SetImage(bytes->data, bytes->size);
}

void Picture::Paint(HDC dc) {
    RECT client;
    ::GetClientRect(Handle(), &client);
    ::FillRect(dc, &client, BackBrush());
    OLE_HANDLE handle = 0;
    if (!m_picture || FAILED(m_picture->get_Handle(&handle))) return;
    win::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    // The picture object owns the bitmap.
    SelectGuard select(source.Get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    ::BitBlt(dc, 0, 0, m_size.cx, m_size.cy, source.Get(), 0, 0, SRCCOPY);
}

LRESULT Picture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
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
