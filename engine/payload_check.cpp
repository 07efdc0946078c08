#include "engine/payload_check.h"

#include <string_view>

#include "core/payload_digests.h"
#include "engine/payload_store.h"
#include "win/resource.h"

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

bool EntryIsWhole(HMODULE module, const core::EntryDigest& expected, core::Sha256::Engine engine) {
    try {
        const PayloadEntry entry = FindPayloadEntry(module, Widen(expected.entryName));
        // A damaged size or place would have the digest read outside the image.
        if (!win::LiesInImage(module, entry)) return false;
        core::Sha256 sha(engine);
        sha.Update(entry.data, entry.size);
        return sha.Final() == expected.digest;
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
            if (!EntryIsWhole(module, entry, engine)) return core::ShownEntryName(entry.entryName);
        }
        return std::nullopt;
    } catch (...) {
        // Out of memory while checking: the program could not run anyway.
        return Widen(core::kDigestListType);
    }
}

}  // namespace MyTools
