#pragma once
// A picture control showing a JPEG (or any image the platform's OLE picture
// loader reads) at its top left on the control's background, at its size in
// design pixels scaled by the system DPI. The image may be drawn for another
// DPI than 96 (twice the size for 192, say): it is scaled smoothly to the
// screen's, or copied as it is where the two agree.
#include <cstddef>
#include <memory>
#include <optional>

#include "toolkit/painted.h"
#include "win/failure.h"
#include "win/resource.h"
#include "win/unique.h"

namespace toolkit {

class Picture : public PaintedControl {
public:
    Picture(Parent& parent, const Bounds& bounds);
    ~Picture() override;

    // Decodes the image bytes through the platform; the Failure when they are
    // not an image it knows, keeping the image it had. The bytes are copied.
    // sourceDpi is the DPI the image was drawn for (192: twice the design
    // size in each direction).
    std::optional<win::Failure> SetImage(const void* bytes, size_t size, int sourceDpi = 96);
    // The same for a raw-data resource of the module.
    std::optional<win::Failure> SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi = 96);
    // The same, decoded on a thread of its own while the caller goes on (the
    // decoding is most of a window's cost before it can show). The picture
    // waits for it when it is first measured or painted; a decoding that
    // failed goes to the default error report when it is painted. The
    // module must stay loaded until then.
    std::optional<win::Failure> SetImageResourceInBackground(HINSTANCE module, const wchar_t* name,
                                                             int sourceDpi = 96);
    // The picture's size in design pixels; 0 x 0 without an image.
    SIZE ImageSize() const;
    // Its size on the screen.
    SIZE DrawnSize() const { return SIZE{Scale(ImageSize().cx), Scale(ImageSize().cy)}; }

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    struct Source {
        win::UniqueBitmap bitmap;  // a copy of the decoder's, which lives in its thread's apartment
        SIZE pixels;
        int dpi;
    };
    class Decoding;
    static win::Result<Source> Decode(const void* bytes, size_t size, int sourceDpi);
    // Takes over a decoding still under way once it ends; why it failed is
    // kept for the painting to report.
    void TakeDecoded() const;

    // Mutable: measuring the picture finishes a decoding under way.
    mutable Source m_source{};
    mutable std::unique_ptr<Decoding> m_decoding;
    mutable std::optional<win::Failure> m_decodingFailed;
};

}  // namespace toolkit
