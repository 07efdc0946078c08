#include "toolkit/picture.h"

#include <shlwapi.h>

#include "toolkit/dc_guard.h"
#include "win/os_error.h"

namespace toolkit {

Picture::Picture(Parent& parent, const Bounds& bounds) : PaintedControl(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
}

void Picture::SetImage(const void* bytes, size_t size) {
    // The stream keeps its own copy of the bytes.
    win::ComPtr<IStream> stream;
    stream.Reset(::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size)));
    if (!stream) win::ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(E_OUTOFMEMORY));
    win::ComPtr<IPicture> picture;
    const HRESULT hr = ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.PutVoid());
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
    const HRSRC found = ::FindResourceW(module, name, type);
    const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) win::ThrowLastError(L"Cannot find the picture");
    SetImage(bytes, ::SizeofResource(module, found));
}

void Picture::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    OLE_HANDLE handle = 0;
    if (!m_picture || FAILED(m_picture->get_Handle(&handle))) return;
    win::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    // The picture object owns the bitmap.
    SelectGuard select(source.Get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    ::BitBlt(dc, 0, 0, m_size.cx, m_size.cy, source.Get(), 0, 0, SRCCOPY);
}

}  // namespace toolkit
