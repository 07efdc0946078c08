#include "engine/payload_store.h"

#include <string_view>

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/text.h"

namespace MyTools {

std::wstring PackageVersion = L"_____";

PayloadEntry FindPayloadEntry(HMODULE module, const std::wstring& entryName) {
    const std::optional<PayloadEntry> entry = win::FindResourceBytes(module, entryName.c_str(), RT_RCDATA);
    if (!entry) throw core::ResourceNotFound(entryName);
    return *entry;
}

HMODULE PayloadModule() { return ::GetModuleHandleW(nullptr); }

void LoadResourceList(const std::wstring& entryName, std::vector<std::wstring>& list) {
    LoadResourceList(PayloadModule(), entryName, list);
}

void LoadResourceList(HMODULE module, const std::wstring& entryName, std::vector<std::wstring>& list) {
    list.clear();
    const PayloadEntry entry = FindPayloadEntry(module, entryName);
    // Code page 1252 whatever the system's ANSI code page is.
    std::vector<std::wstring> lines =
        core::SplitCatalogueText(std::string_view(static_cast<const char*>(entry.data), entry.size));
    list.insert(list.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

std::vector<std::wstring> CatalogueFileLines(HMODULE module) {
    std::vector<std::wstring> list;
    try {
        LoadResourceList(module, core::kCatalogueEntry, list);
    } catch (...) {
        return {};
    }
    const std::span<const std::wstring> files = core::FileLines(list);
    return std::vector<std::wstring>(files.begin(), files.end());
}

void LoadPackageVersion(HMODULE module) {
    std::vector<std::wstring> list;
    LoadResourceList(module, core::kCatalogueEntry, list);
    if (list.empty()) throw core::ListIndexError(-1);
    PackageVersion = core::VersionLine(list);
}

}  // namespace MyTools
