/*
 * Reads the payload's raw-data resources and the text lists among them, of which the catalogue
 * gives both the file lines and the package version. The lookups go through FindPayloadEntry,
 * whose Failure is passed up except by CatalogueFileLines. PackageVersion is shared state that
 * keeps its initial text until LoadPackageVersion succeeds, so that call has to come before any
 * use of the version.
 */
#include "engine/payload_store.h"

#include <string_view>

#include "core/catalogue.h"
#include "core/format.h"
#include "core/text.h"
#include "win/os_error.h"

namespace MyTools {

std::wstring PackageVersion = L"_____";

win::Result<PayloadEntry> FindPayloadEntry(HMODULE module, const std::wstring& entryName) {
    const win::Result<std::optional<PayloadEntry>> entry = win::FindResourceBytes(module, entryName.c_str(), RT_RCDATA);
    if (!entry) return entry.Why();
    // A missing resource is a Failure here too, with code 0; a lookup that failed keeps its own
    // reason.
    if (!*entry) return win::Failure{0, core::Format("Resource {} not found", {entryName})};
    return **entry;
}

// Null names the executable that started the process, even when called from a DLL.
HMODULE PayloadModule() { return ::GetModuleHandleW(nullptr); }

win::Result<std::vector<std::wstring>> ReadResourceList(HMODULE module, const std::wstring& entryName) {
    const win::Result<PayloadEntry> entry = FindPayloadEntry(module, entryName);
    if (!entry) return entry.Why();
    // Code page 1252 whatever the system's ANSI code page is.
    return core::SplitCatalogueText(std::string_view(static_cast<const char*>(entry->data), entry->size));
}

std::optional<win::Failure> LoadResourceList(HMODULE module, const std::wstring& entryName,
                                             std::vector<std::wstring>& list) {
    // Cleared before the read, so that a failure leaves the list empty and not with its old lines.
    list.clear();
    win::Result<std::vector<std::wstring>> lines = ReadResourceList(module, entryName);
    if (!lines) return lines.Why();
    list.insert(list.end(), std::make_move_iterator(lines->begin()), std::make_move_iterator(lines->end()));
    return std::nullopt;
}

std::vector<std::wstring> CatalogueFileLines(HMODULE module) {
    const win::Result<std::vector<std::wstring>> list = ReadResourceList(module, core::kCatalogueEntry);
    // An empty result may mean a failed read as well as a catalogue without files.
    if (!list) return {};
    const std::span<const std::wstring> files = core::FileLines(*list);
    // The span only views the local list, so the lines are copied out before it is destroyed.
    return std::vector<std::wstring>(files.begin(), files.end());
}

std::optional<win::Failure> LoadPackageVersion(HMODULE module) {
    const win::Result<std::vector<std::wstring>> list = ReadResourceList(module, core::kCatalogueEntry);
    if (!list) return list.Why();
    // The text the product's list class gives for the last line of an empty list.
    if (list->empty()) return win::Failure{0, core::Format("List index out of bounds (-1)")};
    PackageVersion = core::VersionLine(*list);
    return std::nullopt;
}

}  // namespace MyTools
