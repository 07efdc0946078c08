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
    if (!bytes || !*bytes || !win::LiesInImage(module, **bytes)) return std::nullopt;
    return std::string_view(static_cast<const char*>((*bytes)->data), (*bytes)->size);
}

// A raw-data entry as the payload store finds it; one of another type by its
// number. Nothing when it is missing or cannot be loaded: either way it is
// not what was packed.
std::optional<win::ResourceBytes> ListedBytes(HMODULE module, const core::ListedEntry& listed) {
    const std::wstring name = Widen(listed.name);
    if (listed.type == 0) {
        const win::Result<PayloadEntry> entry = FindPayloadEntry(module, name);
        if (!entry) return std::nullopt;
        return *entry;
    }
    const auto bytes = win::FindResourceBytes(module, name.c_str(), MAKEINTRESOURCEW(listed.type));
    if (!bytes) return std::nullopt;
    return *bytes;
}

// A resource of the module's own that Windows reads: nothing when it is
// missing; a Failure that it cannot be loaded is as bad as damage.
struct Found {
    bool failed = false;
    std::optional<win::ResourceBytes> bytes;
};
Found FindOwn(HMODULE module, const wchar_t* name, const wchar_t* type) {
    auto bytes = win::FindResourceBytes(module, name, type);
    if (!bytes) return {true, std::nullopt};
    return {false, *bytes};
}

bool EntryIsWhole(HMODULE module, const core::EntryDigest& expected, core::Sha256::Engine engine) {
    const std::optional<core::ListedEntry> listed = core::SplitListedName(expected.entryName);
    const std::optional<win::ResourceBytes> found = listed ? ListedBytes(module, *listed) : std::nullopt;
    if (!found) return false;
    const win::ResourceBytes& entry = *found;
    // A damaged size or place would have the digest read outside the image.
    if (!win::LiesInImage(module, entry)) return false;
    core::Sha256 sha(engine);
    sha.Update(entry.data, entry.size);
    return sha.Final() == expected.digest;
}

// The resources that Windows reads by itself, which the resource compiler
// makes and so no digest of the packer's covers: each must lie in the image
// and hold what its kind holds. A module without them (the tests' fixtures)
// has nothing to check.
bool VersionIsWhole(HMODULE module) noexcept {
    const Found version = FindOwn(module, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */);
    if (version.failed) return false;
    if (!version.bytes) return true;
    return win::ModuleFileVersion(module).has_value();
}

// The icon group the shell and the window show (number 1), and every icon
// it names, each of the size the group gives it and one Windows can make.
bool IconIsWhole(HMODULE module) noexcept {
    const Found group = FindOwn(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    if (group.failed) return false;
    if (!group.bytes) return true;
    constexpr std::size_t kHeader = 6, kEntry = 14;
    if (!win::LiesInImage(module, *group.bytes) || group.bytes->size < kHeader) return false;
    const auto* bytes = static_cast<const BYTE*>(group.bytes->data);
    const auto word = [bytes](std::size_t at) { return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8); };
    const WORD count = word(4);
    if (word(0) != 0 || word(2) != 1 || count == 0 || group.bytes->size < kHeader + count * kEntry) return false;
    for (WORD i = 0; i < count; ++i) {
        const std::size_t at = kHeader + i * kEntry;
        const DWORD size = word(at + 8) | static_cast<DWORD>(word(at + 10)) << 16;
        const Found icon = FindOwn(module, MAKEINTRESOURCEW(word(at + 12)), RT_ICON);
        if (!icon.bytes || !win::LiesInImage(module, *icon.bytes) || icon.bytes->size != size) return false;
        // What the window would fail on later, with a box and 1603 instead.
        const HICON made = ::CreateIconFromResourceEx(static_cast<PBYTE>(const_cast<void*>(icon.bytes->data)), size,
                                                      TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
        if (!made) return false;
        ::DestroyIcon(made);
    }
    return true;
}

}  // namespace

std::optional<std::wstring> FindDamagedEntry(HMODULE module, core::Sha256::Engine engine) noexcept {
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
}

}  // namespace MyTools
