/*
 * Finds a resource in a loaded module, hands out a pointer and size into the module's own memory,
 * and can check such a range against the section table. FindResourceBytes takes place and size as
 * the system reports them, so LiesInImage is the step to run before reading from a module that may
 * be damaged.
 */
#include "win/resource.h"

#include <string>

#include "core/text.h"

namespace win {

namespace {

// A name given by number, MAKEINTRESOURCEW(n), is no text to print.
std::wstring NameText(const wchar_t* name) {
    if (IS_INTRESOURCE(name)) return L"#" + core::DecimalText(static_cast<long long>(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

}  // namespace

Result<std::optional<ResourceBytes>> FindResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    const HRSRC info = ::FindResourceW(module, name, type);
    if (!info) return std::optional<ResourceBytes>();
    // A loaded resource needs no release: it is a view of the mapped image.
    const HGLOBAL loaded = ::LoadResource(module, info);
    if (!loaded) return LastFailure("Unable to load resource {}", NameText(name));
    const void* data = ::LockResource(loaded);
    if (!data) return LastFailure("Unable to lock resource {}", NameText(name));
    return std::optional<ResourceBytes>(ResourceBytes{data, ::SizeofResource(module, info)});
}

bool LiesInImage(HMODULE module, const ResourceBytes& bytes) noexcept {
    constexpr ULONGLONG kFirstPage = 4096;
    const auto handle = reinterpret_cast<ULONG_PTR>(module);
    const bool asData = (handle & 1) != 0;
    // The two low bits of a handle are flags, not address: bit 0 marks a plain data file, bit 1 an
    // image-resource mapping, which is laid out like a running image and so does not count as
    // asData.
    const auto* base = reinterpret_cast<const BYTE*>(handle & ~ULONG_PTR{3});
    if (!base || !bytes.data) return false;

    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The sign is tested before widening, as a negative offset would turn into a huge unsigned
    // one.
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0 ||
        ULONGLONG(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS) > kFirstPage)
        return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const IMAGE_SECTION_HEADER* const sections = IMAGE_FIRST_SECTION(nt);
    const WORD count = nt->FileHeader.NumberOfSections;
    if (ULONGLONG(reinterpret_cast<const BYTE*>(sections + count) - base) > kFirstPage) return false;

    const auto* data = static_cast<const BYTE*>(bytes.data);
    if (data < base) return false;
    const ULONGLONG start = ULONGLONG(data - base);
    // The sum is 64-bit, so a large size cannot wrap round to a small end.
    const ULONGLONG end = start + bytes.size;
    for (WORD i = 0; i < count; ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        // Bytes of a running image beyond a section's VirtualSize are the
        // loader's zero filling, not the section's.
        const ULONGLONG first = asData ? section.PointerToRawData : section.VirtualAddress;
        const ULONGLONG length = asData || section.Misc.VirtualSize == 0 ? section.SizeOfRawData
                                                                         : section.Misc.VirtualSize;
        // With first 0x2000 and length 0x500, a start of 0x2400 passes with size 0x100 and fails
        // with 0x101.
        if (start >= first && end <= first + length) return true;
    }
    return false;
}

}  // namespace win
