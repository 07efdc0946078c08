#include "toolkit/picture.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>

#include <optional>
#include <utility>

#include "core/format.h"
#include "toolkit/application.h"
#include "toolkit/dc_guard.h"

namespace toolkit {

namespace {

constexpr char kLoadFailed[] = "Cannot load the picture";

}  // namespace

// One image decoded on a thread of its own. Nothing but the thread touches
// the fields below the handle until the handle is signalled.
class Picture::Decoding {
public:
    Decoding(const void* bytes, size_t size, int sourceDpi) : m_bytes(bytes), m_size(size), m_dpi(sourceDpi) {
        m_thread.Reset(::CreateThread(nullptr, 0, &Decoding::Run, this, 0, nullptr));
        // No thread to be had: the caller's thread does it.
        if (!m_thread) Decode();
    }
    ~Decoding() { Wait(); }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    // The image, or why the decoder could not make it.
    win::Result<Source> Take() {
        Wait();
        return std::move(m_decoded);
    }

private:
    static DWORD WINAPI Run(void* self) {
        // The decoder is a COM function: the thread joins the process's
        // free-threaded apartment for it.
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        static_cast<Decoding*>(self)->Decode();
        if (SUCCEEDED(com)) ::CoUninitialize();
        return 0;
    }
    void Decode() noexcept { m_decoded = Picture::Decode(m_bytes, m_size, m_dpi); }
    void Wait() {
        if (m_thread) ::WaitForSingleObject(m_thread.Get(), INFINITE);
    }

    const void* m_bytes;
    size_t m_size;
    int m_dpi;
    win::Result<Source> m_decoded = win::Failure{static_cast<DWORD>(E_UNEXPECTED), core::Format(kLoadFailed)};
    win::UniqueHandle m_thread;
};

Picture::Picture(Parent& parent, const Bounds& bounds) : PaintedControl(parent, bounds) {
    CreateToolkit(kPaintedClass, WS_VISIBLE, 0, {});
}

Picture::~Picture() = default;

win::Result<Picture::Source> Picture::Decode(const void* bytes, size_t size, int sourceDpi) {
    // The stream keeps its own copy of the bytes.
    win::ComPtr<IStream> stream;
    stream.Reset(::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size)));
    if (!stream) return win::HrFailure(E_OUTOFMEMORY, core::Format(kLoadFailed));
    win::ComPtr<IPicture> picture;
    const HRESULT hr = ::OleLoadPicture(stream.Get(), static_cast<LONG>(size), FALSE, __uuidof(IPicture), picture.PutVoid());
    if (FAILED(hr)) return win::HrFailure(hr, core::Format(kLoadFailed));
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_NONE;
    picture->get_Type(&type);
    if (type != PICTYPE_BITMAP || FAILED(picture->get_Handle(&handle)))
        return win::HrFailure(E_UNEXPECTED, core::Format(kLoadFailed));
    // The picture object owns its bitmap and belongs to the decoding thread's
    // apartment; the control keeps a copy of its own, pixel for pixel.
    win::UniqueBitmap bitmap(static_cast<HBITMAP>(
        ::CopyImage(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap) return win::LastFailure(core::Format(kLoadFailed));
    BITMAP info{};
    ::GetObjectW(bitmap.Get(), sizeof info, &info);
    return Source{std::move(bitmap), SIZE{info.bmWidth, info.bmHeight}, sourceDpi > 0 ? sourceDpi : 96};
}

std::optional<win::Failure> Picture::SetImage(const void* bytes, size_t size, int sourceDpi) {
    win::Result<Source> decoded = Decode(bytes, size, sourceDpi);
    if (!decoded) return decoded.Why();
    m_decoding.reset();
    m_source = std::move(*decoded);
    ::InvalidateRect(Handle(), nullptr, TRUE);
    return std::nullopt;
}

namespace {

win::Result<win::ResourceBytes> PictureBytes(HINSTANCE module, const wchar_t* name) {
    const win::Result<std::optional<win::ResourceBytes>> found = win::FindResourceBytes(module, name, RT_RCDATA);
    if (!found) return found.Why();
    if (!*found) return win::LastFailure(core::Format("Cannot find the picture"));
    return **found;
}

}  // namespace

std::optional<win::Failure> Picture::SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi) {
    const win::Result<win::ResourceBytes> bytes = PictureBytes(module, name);
    if (!bytes) return bytes.Why();
    return SetImage(bytes->data, bytes->size, sourceDpi);
}

std::optional<win::Failure> Picture::SetImageResourceInBackground(HINSTANCE module, const wchar_t* name,
                                                                  int sourceDpi) {
    const win::Result<win::ResourceBytes> bytes = PictureBytes(module, name);
    if (!bytes) return bytes.Why();
    // A resource's bytes stay where they are while the module is loaded.
    m_decoding = std::make_unique<Decoding>(bytes->data, bytes->size, sourceDpi);
    ::InvalidateRect(Handle(), nullptr, TRUE);
    return std::nullopt;
}

void Picture::TakeDecoded() const {
    if (!m_decoding) return;
    // Taken over once, whatever the outcome: a failed decoding leaves the image it had.
    const std::unique_ptr<Decoding> decoding = std::move(m_decoding);
    win::Result<Source> decoded = decoding->Take();
    if (!decoded) {
        m_decodingFailed = decoded.Why();
        return;
    }
    m_source = std::move(*decoded);
}

SIZE Picture::ImageSize() const {
    TakeDecoded();
    if (!m_source.bitmap) return SIZE{};
    return SIZE{::MulDiv(m_source.pixels.cx, 96, m_source.dpi), ::MulDiv(m_source.pixels.cy, 96, m_source.dpi)};
}

void Picture::Paint(HDC dc, const RECT& client) {
    ::FillRect(dc, &client, BackBrush());
    // A decoding that failed is reported once; the control stays empty.
    TakeDecoded();
    if (const std::optional<win::Failure> failed = std::exchange(m_decodingFailed, std::nullopt)) ReportFailure(*failed);
    const SIZE drawn = DrawnSize();
    if (!m_source.bitmap) return;
    win::UniqueMemoryDc sourceDc(::CreateCompatibleDC(dc));
    if (!sourceDc) return;
    SelectGuard select(sourceDc.Get(), m_source.bitmap.Get());
    DrawScaled(dc, RECT{0, 0, drawn.cx, drawn.cy}, sourceDc.Get(), RECT{0, 0, m_source.pixels.cx, m_source.pixels.cy});
}

}  // namespace toolkit
