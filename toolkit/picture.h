#pragma once
// A picture control showing a JPEG (or any image the platform's OLE picture
// loader reads) at its top left on the control's background, at its size in
// design pixels scaled by the system DPI. Several sources of one picture may
// be given, each drawn for a DPI; the one nearest above the screen's is
// scaled smoothly, or copied as it is when it fits exactly.
#include <cstddef>
#include <vector>

#include <ocidl.h>
#include <olectl.h>

#include "toolkit/painted.h"
#include "win/resource.h"

namespace toolkit {

class Picture : public PaintedControl {
public:
    Picture(Parent& parent, const Bounds& bounds);

    // Decodes the image bytes through the platform; raises core::OsError when
    // they are not an image it knows. The bytes are copied. SetImage replaces
    // every source; AddImage adds one drawn for another DPI (sourceDpi 192:
    // twice the design size in each direction).
    void SetImage(const void* bytes, size_t size, int sourceDpi = 96);
    void AddImage(const void* bytes, size_t size, int sourceDpi);
    // The same for raw-data resources of the module.
    void SetImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi = 96);
    void AddImageResource(HINSTANCE module, const wchar_t* name, int sourceDpi);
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
    // A raw-data resource; raises core::OsError when the module has none.
    static win::ResourceBytes PictureBytes(HINSTANCE module, const wchar_t* name);
    // The smallest source at least as large as the picture is drawn, else the largest.
    const Source* SourceFor(SIZE drawn) const;

    std::vector<Source> m_sources;
};

}  // namespace toolkit
