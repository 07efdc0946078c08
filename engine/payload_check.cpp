#include "engine/payload_check.h"

#include <string_view>

#include "core/payload_digests.h"
#include "engine/payload_store.h"
#include "win/resource.h"
#include "win/version_resource.h"

namespace MyTools {

namespace {

// Names of the program's own making, ASCII; a damaged list's bytes are
// looked up zero-extended, so they find nothing instead of a wrong entry.
std::wstring Widen(std::string_view ascii) {
    std::wstring wide;
    for (char c : ascii) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::optional<std::string_view> DigestListText(HMODULE module) {
    const std::wstring type = Widen(core::kDigestListType);
    const std::wstring name = Widen(core::kDigestListName);
    const auto bytes = win::FindResourceBytes(module, name.c_str(), type.c_str());
    if (!bytes || !win::LiesInImage(module, *bytes)) return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes->data), bytes->size);
}

// A raw-data entry as the payload store finds it; one of another type by its
// number.
std::optional<win::ResourceBytes> ListedBytes(HMODULE module, const core::ListedEntry& listed) {
    const std::wstring name = Widen(listed.name);
    if (listed.type == 0) return FindPayloadEntry(module, name);
    return win::FindResourceBytes(module, name.c_str(), MAKEINTRESOURCEW(listed.type));
}

bool EntryIsWhole(HMODULE module, const core::EntryDigest& expected, core::Sha256::Engine engine) {
    try {
        const std::optional<core::ListedEntry> listed = core::SplitListedName(expected.entryName);
        const std::optional<win::ResourceBytes> found = listed ? ListedBytes(module, *listed) : std::nullopt;
        if (!found) return false;
        const win::ResourceBytes& entry = *found;
        // A damaged size or place would have the digest read outside the image.
        if (!win::LiesInImage(module, entry)) return false;
        core::Sha256 sha(engine);
        sha.Update(entry.data, entry.size);
        return sha.Final() == expected.digest;
    } catch (...) {
        return false;
    }
}

// The resources that Windows reads by itself, which the resource compiler
// makes and so no digest of the packer's covers: each must lie in the image
// and hold what its kind holds. A module without them (the tests' fixtures)
// has nothing to check.
bool VersionIsWhole(HMODULE module) noexcept {
    try {
        if (!win::FindResourceBytes(module, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */))
            return true;
        return win::ModuleFileVersion(module).has_value();
    } catch (...) {
        return false;
    }
}

// The icon group the shell and the window show (number 1), and every icon
// it names, each of the size the group gives it and one Windows can make.
bool IconIsWhole(HMODULE module) noexcept {
    try {
        const auto group = win::FindResourceBytes(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
        if (!group) return true;
        constexpr std::size_t kHeader = 6, kEntry = 14;
        if (!win::LiesInImage(module, *group) || group->size < kHeader) return false;
        const auto* bytes = static_cast<const BYTE*>(group->data);
        const auto word = [bytes](std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); };
        const WORD count = word(4);
        if (word(0) != 0 || word(2) != 1 || count == 0 || group->size < kHeader + count * kEntry) return false;
        for (WORD i = 0; i < count; ++i) {
            const std::size_t at = kHeader + i * kEntry;
            const DWORD size = word(at + 8) | static_cast<DWORD>(word(at + 10)) << 16;
            const auto icon = win::FindResourceBytes(module, MAKEINTRESOURCEW(word(at + 12)), RT_ICON);
            if (!icon || !win::LiesInImage(module, *icon) || icon->size != size) return false;
            // What the window would fail on later, with a box and 1603 instead.
            const HICON made = ::CreateIconFromResourceEx(static_cast<PBYTE>(const_cast<void*>(icon->data)), size,
                                                          TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
            if (!made) return false;
            ::DestroyIcon(made);
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::optional<std::wstring> FindDamagedEntry(HMODULE module, core::Sha256::Engine engine) noexcept {
    try {
        const std::optional<std::string_view> text = DigestListText(module);
        const auto list = text ? core::ParseDigestList(*text) : std::nullopt;
        if (!list) return Widen(core::kDigestListType);
        for (const core::EntryDigest& entry : *list) {
            if (EntryIsWhole(module, entry, engine)) continue;
            const auto listed = core::SplitListedName(entry.entryName);
            return core::ShownEntryName(listed ? listed->name : entry.entryName);
        }
        if (!VersionIsWhole(module)) return L"VS_VERSION_INFO";
        if (!IconIsWhole(module)) return L"ICON";
        return std::nullopt;
    } catch (...) {
        // Out of memory while checking: the program could not run anyway.
        return Widen(core::kDigestListType);
    }
}

}  // namespace MyTools
