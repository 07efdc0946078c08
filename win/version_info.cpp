#include "win/version_info.h"

#include <windows.h>

#include <optional>

#include "core/text.h"
#include "win/resource.h"

namespace win {

// Read in place, without the version library, which is not one of the DLLs
// the program may load.
std::wstring ProgramVersion() {
    try {
        const std::optional<ResourceBytes> resource =
            FindResourceBytes(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */);
        if (!resource || !LiesInImage(::GetModuleHandleW(nullptr), *resource)) return L"unknown";
        const auto* bytes = static_cast<const BYTE*>(resource->data);
        // The fixed part follows the header and the key "VS_VERSION_INFO",
        // aligned to four bytes.
        constexpr DWORD kFixedAt = 40;
        if (resource->size < kFixedAt + sizeof(VS_FIXEDFILEINFO)) return L"unknown";
        VS_FIXEDFILEINFO fixed;
        ::CopyMemory(&fixed, bytes + kFixedAt, sizeof(fixed));
        if (fixed.dwSignature != 0xFEEF04BD) return L"unknown";
        return core::DecimalText(HIWORD(fixed.dwFileVersionMS)) + L"." + core::DecimalText(LOWORD(fixed.dwFileVersionMS)) +
               L"." + core::DecimalText(HIWORD(fixed.dwFileVersionLS)) + L"." +
               core::DecimalText(LOWORD(fixed.dwFileVersionLS));
    } catch (...) {
        return L"unknown";
    }
}

}  // namespace win
