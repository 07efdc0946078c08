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

// Besides the payload the list covers the program's own resources that it
// reads: raw data under its name, as the payload, and a resource of another
// numbered type (the glyphs are bitmaps, type 2) as "#<type>/<NAME>". No
// catalogue line maps to a name holding "/", so the two forms never meet.
struct ListedEntry {
    unsigned type = 0;  // 0 for raw data
    std::string_view name;
};
std::string TypedEntryName(unsigned type, std::string_view name);
// nullopt for the typed form with a type that is no number from 1 to 65535
// or without a name.
std::optional<ListedEntry> SplitListedName(std::string_view listed);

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
