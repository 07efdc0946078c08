#pragma once
// A picture control showing a JPEG (or any image the platform's OLE picture
// loader reads) at its top left on the control's background, at its size in
// design pixels scaled by the system DPI. The image may be drawn for another
// DPI than 96 (twice the size for 192, say): it is scaled smoothly to the
// screen's, or copied as it is where the two agree.
#include <cstddef>

#include <ocidl.h>
#include <olectl.h>

#include "toolkit/painted.h"
#include "win/resource.h"

namespace toolkit {

class Picture : public PaintedControl {
public:
    Picture(Parent& parent, const Bounds& bounds);

    // Decodes the image bytes through the platform; raises core::OsError when
    // they are not an image it knows, keeping the image it had. The bytes are
    // copied. sourceDpi is the DPI the image was drawn for (192: twice the
    // design size in each direction).
    void SetImage(const void* bytes, size_t size, int sourceDpi = 96);
    // The same for a raw-data resource of the module.
    void SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi = 96);
    // The picture's size in design pixels; 0 x 0 without an image.
    SIZE ImageSize() const;
    // Its size on the screen.
    SIZE DrawnSize() const { return SIZE{Scale(ImageSize().cx), Scale(ImageSize().cy)}; }

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    struct Source {
        win::ComPtr<IPicture> picture;
        SIZE pixels;
        int dpi;
    };
    static Source Decode(const void* bytes, size_t size, int sourceDpi);

    Source m_source{};
};

}  // namespace toolkit
