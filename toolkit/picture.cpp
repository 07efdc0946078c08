#include "toolkit/picture.h"

#include <shlwapi.h>

#include "toolkit/dc_guard.h"
#include "win/os_error.h"
#include "win/resource.h"

namespace toolkit {

Picture::Picture(Parent& parent, const Bounds& bounds) : PaintedControl(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
}

Picture::Source Picture::Decode(const void* bytes, size_t size, int sourceDpi) {
    // The stream keeps its own copy of the bytes.
    win::ComPtr<IStream> stream;
    stream.Reset(::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size)));
    if (!stream) win::ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(E_OUTOFMEMORY));
    win::ComPtr<IPicture> picture;
    const HRESULT hr = ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, __uuidof(IPicture), picture.PutVoid());
    win::CheckHr(hr, L"Cannot load the picture");
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    if (type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
        win::ThrowOsError(L"Cannot load the picture", static_cast<DWORD>(E_UNEXPECTED));
    BITMAP info{};
    ::GetObjectW(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), sizeof info, &info);
    return Source{std::move(picture), SIZE{info.bmWidth, info.bmHeight}, sourceDpi > 0 ? sourceDpi : 96};
}

void Picture::SetImage(const void* bytes, size_t size, int sourceDpi) {
    m_source = Decode(bytes, size, sourceDpi);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Picture::SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi) {
    const std::optional<win::ResourceBytes> bytes = win::FindResourceBytes(module, name, RT_RCDATA);
    if (!bytes) win::ThrowLastError(L"Cannot find the picture");
    SetImage(bytes->data, bytes->size, sourceDpi);
}

SIZE Picture::ImageSize() const {
    if (!m_source.picture) return SIZE{};
    return SIZE{::MulDiv(m_source.pixels.cx, 96, m_source.dpi), ::MulDiv(m_source.pixels.cy, 96, m_source.dpi)};
}

void Picture::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    const SIZE drawn = DrawnSize();
    OLE_HANDLE handle = 0;
    if (!m_source.picture || FAILED(m_source.picture->get_Handle(&handle))) return;
    win::UniqueMemoryDc sourceDc(::CreateCompatibleDC(dc));
    if (!sourceDc) return;
    // The picture object owns the bitmap.
    SelectGuard select(sourceDc.Get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    DrawScaled(dc, RECT{0, 0, drawn.cx, drawn.cy}, sourceDc.Get(), RECT{0, 0, m_source.pixels.cx, m_source.pixels.cy});
}

}  // namespace toolkit
