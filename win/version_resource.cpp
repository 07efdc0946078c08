#include "win/version_resource.h"

#include <cstring>
#include <string_view>

#include "core/format.h"
#include "core/text.h"
#include "win/resource.h"

namespace win {

namespace {

constexpr std::wstring_view kKey = L"VS_VERSION_INFO";
constexpr DWORD kFixedSignature = 0xFEEF04BD;

std::size_t AlignedToFour(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// The resource may lie at any address a damaged directory gives: every field
// is copied out, never read through a cast pointer.
WORD WordAt(const BYTE* bytes, std::size_t offset) {
    WORD value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

std::optional<std::wstring> FileVersionInBlock(const void* block, std::size_t size) noexcept {
    const auto* bytes = static_cast<const BYTE*>(block);
    constexpr std::size_t kHeader = 3 * sizeof(WORD);
    if (!bytes || size < kHeader) return std::nullopt;
    const std::size_t length = WordAt(bytes, 0);
    const std::size_t valueLength = WordAt(bytes, 2);
    if (length > size || length < kHeader) return std::nullopt;
    // The key, with its end, must lie within the block's own length.
    const std::size_t keyEnd = kHeader + (kKey.size() + 1) * sizeof(wchar_t);
    if (keyEnd > length) return std::nullopt;
    for (std::size_t i = 0; i <= kKey.size(); ++i) {
        const wchar_t expected = i < kKey.size() ? kKey[i] : L'\0';
        if (WordAt(bytes, kHeader + i * sizeof(wchar_t)) != expected) return std::nullopt;
    }
    const std::size_t fixedAt = AlignedToFour(keyEnd);
    if (valueLength != sizeof(VS_FIXEDFILEINFO) || fixedAt + sizeof(VS_FIXEDFILEINFO) > length) return std::nullopt;
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, bytes + fixedAt, sizeof fixed);
    if (fixed.dwSignature != kFixedSignature) return std::nullopt;
    return core::Format("{}.{}.{}.{}", {core::DecimalText(HIWORD(fixed.dwFileVersionMS)),
                                        core::DecimalText(LOWORD(fixed.dwFileVersionMS)),
                                        core::DecimalText(HIWORD(fixed.dwFileVersionLS)),
                                        core::DecimalText(LOWORD(fixed.dwFileVersionLS))});
}

std::optional<std::wstring> ModuleFileVersion(HMODULE module) noexcept {
    // The bounds are read from the module's headers, which need its address.
    if (!module) module = ::GetModuleHandleW(nullptr);
    const Result<std::optional<ResourceBytes>> resource =
        FindResourceBytes(module, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */);
    if (!resource || !*resource || !LiesInImage(module, **resource)) return std::nullopt;
    return FileVersionInBlock((*resource)->data, (*resource)->size);
}

}  // namespace win
