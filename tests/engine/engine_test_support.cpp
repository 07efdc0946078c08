/*
 * Reads files and module entries into strings, so that tests can compare an extracted file with
 * its source byte for byte. A missing file or entry yields a marker text instead of an error.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "win/resource.h"

namespace engine_test {

std::string EntryBytes(HMODULE module, const std::wstring& entryName) {
    const auto entry = win::FindResourceBytes(module, entryName.c_str(), RT_RCDATA);
    // Differs from the marker ReadBytes gives, so a missing entry and a missing file do not
    // compare equal.
    if (!entry) return "<no entry>";
    return std::string(static_cast<const char*>(entry->data), entry->size);
}

::testing::AssertionResult HasEntryBytes(const std::filesystem::path& file, HMODULE module,
                                         const std::wstring& entryName) {
    const std::string written = ReadBytes(file);
    const std::string entry = EntryBytes(module, entryName);
    if (written == entry) return ::testing::AssertionSuccess();
    // Ends at the first difference, or at the shorter length when one is the start of the other:
    // "abc" against "abcd" gives 3.
    std::size_t at = 0;
    while (at < written.size() && at < entry.size() && written[at] == entry[at]) ++at;
    return ::testing::AssertionFailure() << file.string() << " has " << written.size() << " bytes, the entry "
                                         << entry.size() << "; they differ from byte " << at;
}

std::string ReadBytes(const std::filesystem::path& path) {
    // Binary mode, or Windows would turn each CR LF into LF and the sizes would no longer match.
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace engine_test
