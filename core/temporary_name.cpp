/*
 * Builds the name of a half-written file from a process id and an attempt number, and takes such a
 * name apart again. The reverse path strips the fixed start and end, splits the rest at its first
 * dash, and yields the id only when both halves have the right form.
 */
#include "core/temporary_name.h"

#include "core/format.h"
#include "core/text.h"

namespace core {

namespace {

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

}  // namespace

std::wstring TemporaryFileName(unsigned long processId, unsigned attempt) {
    return Format("~pk{}-{}.tmp", {HexText(processId), DecimalText(attempt)});
}

std::optional<unsigned long> TemporaryFileOwner(std::wstring_view name) {
    constexpr std::wstring_view kStart = L"~pk";
    constexpr std::wstring_view kEnd = L".tmp";
    // The length test comes first, so that neither substr can start past the end or wrap below
    // zero.
    if (name.size() < kStart.size() + kEnd.size() || !EqualsIgnoringCase(name.substr(0, kStart.size()), kStart) ||
        !EqualsIgnoringCase(name.substr(name.size() - kEnd.size()), kEnd))
        return std::nullopt;
    name = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    const std::size_t dash = name.find(L'-');
    // A process id has at most 8 hex digits; the attempts stop at 100.
    if (dash == 0 || dash == std::wstring_view::npos || dash > 8) return std::nullopt;
    const std::wstring_view attempt = name.substr(dash + 1);
    // A second dash is refused here too, since it is no decimal digit.
    if (attempt.empty() || attempt.size() > 3 || attempt.find_first_not_of(L"0123456789") != std::wstring_view::npos)
        return std::nullopt;
    unsigned long id = 0;
    for (wchar_t c : name.substr(0, dash)) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        // "1A4" goes 1, 26, 420; eight digits fill 32 bits exactly.
        id = id << 4 | static_cast<unsigned long>(digit);
    }
    return id;
}

}  // namespace core
