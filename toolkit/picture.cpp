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
    const HRESULT hr = ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, IID_IPicture, picture.PutVoid());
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
    Source decoded = Decode(bytes, size, sourceDpi);
    m_sources.clear();
    m_sources.push_back(std::move(decoded));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Picture::AddImage(const void* bytes, size_t size, int sourceDpi) {
    m_sources.push_back(Decode(bytes, size, sourceDpi));
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

win::ResourceBytes Picture::PictureBytes(HINSTANCE module, const wchar_t* name) {
    const std::optional<win::ResourceBytes> bytes = win::FindResourceBytes(module, name, RT_RCDATA);
    if (!bytes) win::ThrowLastError(L"Cannot find the picture");
    return *bytes;
}

void Picture::SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi) {
    const win::ResourceBytes bytes = PictureBytes(module, name);
    SetImage(bytes.data, bytes.size, sourceDpi);
}

void Picture::AddImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi) {
    const win::ResourceBytes bytes = PictureBytes(module, name);
    AddImage(bytes.data, bytes.size, sourceDpi);
}

SIZE Picture::ImageSize() const {
    if (m_sources.empty()) return SIZE{};
    const Source& first = m_sources.front();
    return SIZE{::MulDiv(first.pixels.cx, 96, first.dpi), ::MulDiv(first.pixels.cy, 96, first.dpi)};
}

const Picture::Source* Picture::SourceFor(SIZE drawn) const {
    const Source* best = nullptr;
    for (const Source& source : m_sources) {
        const bool large = source.pixels.cx >= drawn.cx && source.pixels.cy >= drawn.cy;
        const bool bestLarge = best && best->pixels.cx >= drawn.cx && best->pixels.cy >= drawn.cy;
        if (!best || (large && (!bestLarge || source.pixels.cx < best->pixels.cx)) ||
            (!large && !bestLarge && source.pixels.cx > best->pixels.cx))
            best = &source;
    }
    return best;
}

void Picture::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    const SIZE drawn = DrawnSize();
    const Source* source = SourceFor(drawn);
    OLE_HANDLE handle = 0;
    if (!source || FAILED(source->picture->get_Handle(&handle))) return;
    win::UniqueMemoryDc sourceDc(::CreateCompatibleDC(dc));
    if (!sourceDc) return;
    // The picture object owns the bitmap.
    SelectGuard select(sourceDc.Get(), reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
    DrawScaled(dc, RECT{0, 0, drawn.cx, drawn.cy}, sourceDc.Get(), RECT{0, 0, source->pixels.cx, source->pixels.cy});
}

}  // namespace toolkit
