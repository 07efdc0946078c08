/*
 * Turns the decoded version and its raw catalogue bytes into the text of a small header of macros.
 * Both strings are escaped down to printable ASCII, so the result does not depend on the encoding
 * a compiler assumes for it. The four numbers come from the decoded text, and the caller writes
 * the returned string to disk.
 */
#include "tools/paypack/version_header.h"

#include <cstdio>

namespace paypack {

namespace {

// Escapes end each literal piece so that a following hex digit is never
// taken into the escape: "a\x00E6" "b".
std::string WideLiteral(std::wstring_view text) {
    std::string out = "L\"";
    for (wchar_t c : text) {
        const unsigned u = static_cast<unsigned>(c);
        if (u >= 0x20 && u < 0x7F && c != L'"' && c != L'\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[16];
            // The piece is closed and a new one opened: U+00E6 before "b" gives L"\x00E6" L"b".
            std::snprintf(buf, sizeof buf, "\\x%04X\" L\"", u);
            out += buf;
        }
    }
    return out + "\"";
}

std::string NarrowLiteral(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && ch != '"' && ch != '\\') {
            out.push_back(ch);
        } else {
            char buf[8];
            // An octal escape takes at most three digits, so no split is needed here: byte 0xE6
            // before "1" gives \3461, still two characters.
            std::snprintf(buf, sizeof buf, "\\%03o", b);
            out += buf;
        }
    }
    return out + "\"";
}

}  // namespace

std::string VersionHeader(std::wstring_view version, std::string_view versionBytes) {
    const std::array<unsigned, 4> n = VersionNumbers(version);
    std::string out =
        "// Made by the payload packer from the last line of the catalogue.\n"
        "#pragma once\n";
    out += "#define PAYLOAD_VERSION_W " + WideLiteral(version) + "\n";
    out += "#define PAYLOAD_VERSION_A " + NarrowLiteral(versionBytes) + "\n";
    out += "#define PAYLOAD_VERSION_NUMBERS " + std::to_string(n[0]) + "," + std::to_string(n[1]) + "," +
           std::to_string(n[2]) + "," + std::to_string(n[3]) + "\n";
    return out;
}

}  // namespace paypack
