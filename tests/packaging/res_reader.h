#pragma once
// Reads a compiled-resource (.res) file back, independently of the writer, so
// the test catches a record the writer gets wrong.
#include <cstdint>
#include <string>
#include <vector>

struct ResRecord {
    bool typeIsId = false;
    std::uint16_t typeId = 0;
    std::u16string typeName;
    bool nameIsId = false;
    std::uint16_t nameId = 0;
    std::u16string name;
    std::uint32_t headerSize = 0;
    std::uint16_t memoryFlags = 0;
    std::uint16_t language = 0;
    std::string data;
};

// Throws std::runtime_error on a malformed file: a record that runs past the
// end, a header size that does not match its fields, or a record that does
// not start on a four-byte boundary.
std::vector<ResRecord> ReadResFile(const std::string& bytes);
