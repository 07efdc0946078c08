/*
 * Reads the packed digest list and prepares entry names for lookup and display. ParseDigestList
 * cuts the text into lines and has ParseHex decode each digest; one bad line rejects the whole
 * list. TypedEntryName and SplitListedName are the two directions of the "#type/name" form, while
 * ShownEntryName makes a name printable before it goes into a message.
 */
#include "core/payload_digests.h"

#include <string>

#include "core/format.h"

namespace core {

namespace {

// Upper-case digits give -1, so a digest is accepted only in the lower-case form ToHex promises.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Sha256::Digest> ParseHex(std::string_view hex) {
    Sha256::Digest digest;
    if (hex.size() != 2 * digest.size()) return std::nullopt;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        digest[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}

}  // namespace

std::optional<std::vector<EntryDigest>> ParseDigestList(std::string_view text) {
    std::vector<EntryDigest> entries;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        // The last line needs its CR LF too, so a text cut off in the middle of a line is refused.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        // Splitting at the last space lets a name contain spaces itself.
        const std::size_t space = line.rfind(' ');
        if (space == 0 || space == std::string_view::npos) return std::nullopt;
        const std::optional<Sha256::Digest> digest = ParseHex(line.substr(space + 1));
        if (!digest) return std::nullopt;
        entries.push_back({std::string(line.substr(0, space)), *digest});
    }
    if (entries.empty()) return std::nullopt;
    return entries;
}

std::string TypedEntryName(unsigned type, std::string_view name) {
    return "#" + std::to_string(type) + "/" + std::string(name);
}

std::optional<ListedEntry> SplitListedName(std::string_view listed) {
    if (!listed.starts_with('#')) return ListedEntry{0, listed};
    const std::size_t slash = listed.find('/');
    // A slash at 2 to 6 means one to five digits, so type reaches at most 99999 and cannot
    // overflow before the range check below.
    if (slash == std::string_view::npos || slash < 2 || slash > 6 || slash + 1 == listed.size()) return std::nullopt;
    unsigned type = 0;
    for (char c : listed.substr(1, slash - 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        type = type * 10 + static_cast<unsigned>(c - '0');
    }
    if (type == 0 || type > 0xFFFF) return std::nullopt;
    // The name is a view into listed and lives only as long as that text.
    return ListedEntry{type, listed.substr(slash + 1)};
}

std::wstring ShownEntryName(std::string_view name) {
    std::wstring shown;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown.push_back(static_cast<wchar_t>(byte));
        } else {
            shown += L"\\x";
            shown.push_back(L"0123456789ABCDEF"[byte >> 4]);
            shown.push_back(L"0123456789ABCDEF"[byte & 0xF]);
        }
    }
    return shown;
}

std::wstring DamagedSetupText(const std::wstring& entryName) {
    return Format("The setup program is damaged: {} is not as it was packed.\n"
                  "Please download the setup program again.",
                  {entryName});
}

}  // namespace core
