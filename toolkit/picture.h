#pragma once
// A picture control showing a JPEG (or any image the platform's OLE picture
// loader reads), drawn unscaled at its top left on the control's background.
#include <cstddef>

#include <ocidl.h>
#include <olectl.h>

#include "toolkit/painted.h"

namespace toolkit {

class Picture : public PaintedControl {
public:
    Picture(Parent& parent, const Bounds& bounds);

    // Decodes the image bytes through the platform; raises core::OsError when
    // they are not an image it knows. The bytes are copied.
    void SetImage(const void* bytes, size_t size);
    // The same for a resource of the module (RT_RCDATA by default).
    void SetImageResource(HINSTANCE module, const wchar_t* name, const wchar_t* type = RT_RCDATA);
    // The image's size in pixels; 0 x 0 without an image.
    SIZE ImageSize() const { return m_size; }

protected:
    void Paint(HDC dc, const RECT& client) override;

private:

    win::ComPtr<IPicture> m_picture;
    SIZE m_size{};
};

}  // namespace toolkit
