#pragma once
// Single-byte text of the catalogue. The catalogue is code page 1252 whatever
// the machine's ANSI code page is, so decoding never goes through the system.
#include <string>
#include <string_view>
#include <vector>

namespace core {

std::wstring DecodeCp1252(std::string_view bytes);

// Lines end at CR LF, a lone LF or a lone CR; a break at the very end adds no
// empty line. Each line is decoded from code page 1252.
std::vector<std::wstring> SplitCatalogueText(std::string_view bytes);

// a and b equal but for the letter case of ASCII letters.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);

// Numbers as text, without the runtime's wide printf: that one brings its
// locale and floating-point machinery into the program, a tenth of the stub.
std::wstring DecimalText(long long value);
// Upper-case hexadecimal, zero-padded on the left to at least `digits` digits
// (at most 16).
std::wstring HexText(unsigned long long value, int digits = 1);

}  // namespace core
