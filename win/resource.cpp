#include "win/resource.h"

#include <string>

#include "core/text.h"
#include "win/os_error.h"

namespace win {

namespace {

// A name given by number, MAKEINTRESOURCEW(n), is no text to print.
std::wstring NameText(const wchar_t* name) {
    if (IS_INTRESOURCE(name)) return L"#" + core::DecimalText(static_cast<long long>(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

}  // namespace

std::optional<ResourceBytes> FindResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC info = ::FindResourceW(module, name, type);
    if (!info) return std::nullopt;
    // A loaded resource needs no release: it is a view of the mapped image.
    const HGLOBAL loaded = ::LoadResource(module, info);
    CheckBool(loaded != nullptr, L"Unable to load resource " + NameText(name));
    const void* data = ::LockResource(loaded);
    CheckBool(data != nullptr, L"Unable to lock resource " + NameText(name));
    return ResourceBytes{data, ::SizeofResource(module, info)};
}

}  // namespace win
