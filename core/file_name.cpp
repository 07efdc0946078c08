#include "core/file_name.h"

namespace core {

namespace {

std::size_t NameStart(std::wstring_view path) {
    const std::size_t sep = path.find_last_of(L"\\:");
    return sep == std::wstring_view::npos ? 0 : sep + 1;
}

}  // namespace

std::wstring ExtractFileBaseName(std::wstring_view path) {
    std::wstring_view name = path.substr(NameStart(path));
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring_view::npos) name = name.substr(0, dot);
    return std::wstring(name);
}

std::wstring ExtractFolderPart(std::wstring_view path) {
    return std::wstring(path.substr(0, NameStart(path)));
}

}  // namespace core
