// What only the packer does with digests: write them as text. A file of its
// own, so that the setup program, which reads digest lists but never writes
// them, leaves it out of its link: the linker takes a file's functions all
// together once it takes the file, through the file's unwind table.
#include "core/payload_digests.h"
#include "core/sha256.h"

namespace core {

std::string ToHex(const Sha256::Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (std::uint8_t byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
    }
    return hex;
}

std::string FormatDigestList(const std::vector<EntryDigest>& entries) {
    std::string text;
    for (const EntryDigest& e : entries) text += e.entryName + " " + ToHex(e.digest) + "\r\n";
    return text;
}

}  // namespace core
