/*
 * Replaces characters one for one in a copy, so "a-b" and "a.b" both give "a_b".
 */
#include "core/entry_name.h"

namespace core {

std::wstring ResourceNameOf(std::wstring_view line) {
    std::wstring name(line);
    for (wchar_t& c : name) {
        if (c == L' ' || c == L'-' || c == L'.' || c == L'\\') c = L'_';
    }
    return name;
}

}  // namespace core
