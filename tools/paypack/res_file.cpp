#include "tools/paypack/res_file.h"

#include <cstdint>
#include <stdexcept>

namespace paypack {

namespace {

// Resource-only records: moveable and pure, neutral language.
constexpr std::uint16_t kMemoryFlags = 0x0030;
constexpr std::uint16_t kLanguageNeutral = 0;

void PutWord(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutDword(std::string& out, std::uint32_t v) {
    PutWord(out, static_cast<std::uint16_t>(v & 0xFFFF));
    PutWord(out, static_cast<std::uint16_t>(v >> 16));
}

void PadToDword(std::string& out) {
    while (out.size() % 4 != 0) out.push_back('\0');
}

// A type or name field: a number after 0xFFFF, or UTF-16 text ending in a zero.
void PutNameOrId(std::string& out, std::string_view name, std::uint16_t id) {
    if (name.empty()) {
        PutWord(out, 0xFFFF);
        PutWord(out, id);
        return;
    }
    for (char c : name) PutWord(out, static_cast<unsigned char>(c));
    PutWord(out, 0);
}

// The header from the type field on: type, name, padding, then the four
// fields after the name. Its size goes into HeaderSize together with the two
// leading DWORDs.
std::string HeaderTail(std::string_view typeName, std::uint16_t type, std::string_view name) {
    std::string tail;
    PutNameOrId(tail, typeName, type);
    PutNameOrId(tail, name, 0);
    // Padding counts from the start of the record, which is DWORD aligned and
    // begins with 8 bytes.
    PadToDword(tail);
    PutDword(tail, 0);  // DataVersion
    PutWord(tail, name.empty() ? 0 : kMemoryFlags);
    PutWord(tail, kLanguageNeutral);
    PutDword(tail, 0);  // Version
    PutDword(tail, 0);  // Characteristics
    return tail;
}

void PutRecord(std::string& out, std::string_view typeName, std::uint16_t type, std::string_view name,
               std::string_view data) {
    if (data.size() > UINT32_MAX - 8) throw std::length_error("a resource larger than 4 GiB");
    const std::string tail = HeaderTail(typeName, type, name);
    PutDword(out, static_cast<std::uint32_t>(data.size()));
    PutDword(out, static_cast<std::uint32_t>(8 + tail.size()));
    out += tail;
    out += data;
    PadToDword(out);
}

}  // namespace

std::string BuildResFile(const std::vector<ResEntry>& entries) {
    std::string out;
    PutRecord(out, {}, 0, {}, {});
    for (const ResEntry& e : entries) PutRecord(out, e.type, kRtRcData, e.name, e.bytes);
    return out;
}

}  // namespace paypack
