#include "engine/payload_store.h"

#include <string_view>

#include "core/errors.h"
#include "core/text.h"
#include "engine/MyTools.h"
#include "win/os_error.h"

std::wstring PackageVersion = L"_____";

namespace engine {

PayloadEntry FindPayloadEntry(HMODULE module, const std::wstring& entryName) {
    // Resource names are stored upper-case and FindResourceW upper-cases the
    // name it is given, so "file_lst" finds FILE_LST.
    HRSRC info = ::FindResourceW(module, entryName.c_str(), RT_RCDATA);
    if (!info) throw core::ResourceNotFound(entryName);
    // A loaded resource needs no release: it is a view of the mapped image.
    HGLOBAL loaded = ::LoadResource(module, info);
    win::CheckBool(loaded != nullptr, L"Unable to load resource " + entryName);
    const void* data = ::LockResource(loaded);
    win::CheckBool(data != nullptr, L"Unable to lock resource " + entryName);
    return PayloadEntry{data, ::SizeofResource(module, info)};
}

}  // namespace engine

namespace MyTools {

HMODULE PayloadModule() { return ::GetModuleHandleW(nullptr); }

void LoadResourceList(const std::wstring& entryName, std::vector<std::wstring>& list) {
    LoadResourceList(PayloadModule(), entryName, list);
}

void LoadResourceList(HMODULE module, const std::wstring& entryName, std::vector<std::wstring>& list) {
    list.clear();
    const engine::PayloadEntry entry = engine::FindPayloadEntry(module, entryName);
    // Code page 1252 whatever the system's ANSI code page is.
    std::vector<std::wstring> lines =
        core::SplitCatalogueText(std::string_view(static_cast<const char*>(entry.data), entry.size));
    list.insert(list.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
}

}  // namespace MyTools
