/*
 * Splits the bytes into records with a cursor that decodes little-endian words and moves past each
 * one. Header fields must be read in file order, since the cursor's final position gives both the
 * header's length and the start of the data.
 */
#include "res_reader.h"

#include <stdexcept>

namespace {

class Cursor {
public:
    Cursor(const std::string& bytes, std::size_t at) : m_bytes(bytes), m_at(at) {}
    std::uint16_t Word() {
        Need(2);
        const auto v = static_cast<std::uint16_t>(Byte(m_at) | Byte(m_at + 1) << 8);
        m_at += 2;
        return v;
    }
    std::uint32_t Dword() {
        // Read in its own statement, because the operands of | have no fixed order of evaluation.
        const std::uint32_t lo = Word();
        return lo | static_cast<std::uint32_t>(Word()) << 16;
    }
    std::size_t At() const { return m_at; }
    void AlignDword() { m_at = (m_at + 3) & ~std::size_t{3}; }

private:
    // Without the cast, a signed char of 0xE6 would set the higher bits too.
    unsigned Byte(std::size_t i) const { return static_cast<unsigned char>(m_bytes[i]); }
    void Need(std::size_t n) const {
        if (m_at + n > m_bytes.size()) throw std::runtime_error("record runs past the end of the file");
    }
    const std::string& m_bytes;
    std::size_t m_at;
};

// A type or name field: 0xFFFF and a number, or a null-terminated string.
void ReadIdOrName(Cursor& c, bool& isId, std::uint16_t& id, std::u16string& name) {
    const std::uint16_t first = c.Word();
    if (first == 0xFFFF) {
        isId = true;
        id = c.Word();
        return;
    }
    isId = false;
    // The word already read is the first character; if it is zero, the name stays empty.
    for (std::uint16_t ch = first; ch != 0; ch = c.Word()) name.push_back(static_cast<char16_t>(ch));
}

}  // namespace

std::vector<ResRecord> ReadResFile(const std::string& bytes) {
    std::vector<ResRecord> records;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (at % 4 != 0) throw std::runtime_error("record not on a four-byte boundary");
        Cursor c(bytes, at);
        ResRecord r;
        const std::uint32_t dataSize = c.Dword();
        r.headerSize = c.Dword();
        ReadIdOrName(c, r.typeIsId, r.typeId, r.typeName);
        ReadIdOrName(c, r.nameIsId, r.nameId, r.name);
        c.AlignDword();
        c.Dword();  // DataVersion
        r.memoryFlags = c.Word();
        r.language = c.Word();
        c.Dword();  // Version
        c.Dword();  // Characteristics
        // With a numeric type and name: 8 + 4 + 4 + 16 = 32 bytes.
        if (c.At() - at != r.headerSize) throw std::runtime_error("HeaderSize does not match the header's fields");
        if (c.At() + dataSize > bytes.size()) throw std::runtime_error("data runs past the end of the file");
        r.data = bytes.substr(c.At(), dataSize);
        // Five bytes of data from offset 32 end at 37, so the next record starts at 40.
        at = (c.At() + dataSize + 3) & ~std::size_t{3};
        if (at > bytes.size()) throw std::runtime_error("padding runs past the end of the file");
        records.push_back(std::move(r));
    }
    return records;
}
