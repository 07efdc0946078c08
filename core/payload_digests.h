#pragma once
// The list of payload digests that the packer writes into the program and the
// program checks at start: one line per entry, "NAME <64 hex digits>" and CR LF,
// the catalogue's own entry included.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sha256.h"

namespace core {

// Where the list lies in the program: a resource of a type of its own, so it
// is neither a payload entry nor something a catalogue line could name.
inline constexpr char kDigestListType[] = "SETUP_DIGESTS";
inline constexpr char kDigestListName[] = "PAYLOAD";

struct EntryDigest {
    std::string entryName;  // ASCII, as stored in the program
    Sha256::Digest digest;
};

std::string FormatDigestList(const std::vector<EntryDigest>& entries);

// nullopt when the text is not such a list (an empty list is not one either:
// every payload has at least its catalogue).
std::optional<std::vector<EntryDigest>> ParseDigestList(std::string_view text);

// An entry name from the list as it can be shown: printable ASCII stays, any
// other byte (a damaged list may hold any) becomes \xHH.
std::wstring ShownEntryName(std::string_view name);

// The one message the program shows when its payload is damaged; English,
// like the program's other error box.
std::wstring DamagedSetupText(const std::wstring& entryName);

}  // namespace core
