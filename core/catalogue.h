#pragma once
// The catalogue's rules, for the packer that checks a catalogue, the program
// that reads it and the benchmark that walks it: where it is stored, which of
// its lines name files and which is the version, how long they may be, and the
// names the installation run keeps for itself in the target folder.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace core {

// The catalogue in the payload folder, and the raw-data entry that carries it
// in the program (core::ResourceNameOf of the file; stored as FILE_LST, looked
// up in any letter case).
inline constexpr wchar_t kCatalogueFile[] = L"file.lst";
inline constexpr wchar_t kCatalogueEntry[] = L"file_lst";

// The service application in the target folder, which the links start, and
// the Start-menu group they go in.
inline constexpr wchar_t kApplicationFile[] = L"Tarvo.exe";
inline constexpr wchar_t kLinkGroup[] = L"Morvik";

// Every line but the last names a file, in the order of installation; the
// last one is the payload version. An empty catalogue has neither. (Inline,
// as the program needs nothing else of this module: the packer's checks stay
// out of its link.)
inline std::span<const std::wstring> FileLines(const std::vector<std::wstring>& lines) {
    if (lines.empty()) return {};
    return std::span<const std::wstring>(lines.data(), lines.size() - 1);
}
// Requires at least one line.
inline const std::wstring& VersionLine(const std::vector<std::wstring>& lines) { return lines.back(); }
// The version line as it stands in the catalogue's bytes (code page 1252),
// without its line break: what the version resource is compiled from.
std::string_view VersionLineBytes(std::string_view catalogue);

// The program counts lines and the characters of a line in 16 bits.
inline constexpr std::size_t kMaxLines = 65536;
inline constexpr std::size_t kMaxLineLength = 65535;
// The version stands twice in the program's version resource (FileVersion and
// ProductVersion), as UTF-16 with its terminating zero, and every length field
// of that resource is 16 bits wide, the whole resource's included: 2 * 2 *
// (16000 + 1) bytes leave about 1.5 KB for everything else it holds (some 600
// bytes today).
inline constexpr std::size_t kMaxVersionLength = 16000;

// The setup renames each language module after unpacking: it is listed and
// written as `fresh` (directly in the target folder, any letter case) and
// installed as `installed`, which an earlier installation's module gives way
// to. `listedAs` is how the shipped catalogue writes the line.
struct LanguageModule {
    const wchar_t* fresh;
    const wchar_t* installed;
    const wchar_t* listedAs;
};
inline constexpr LanguageModule kLanguageModules[] = {
    {L"tarvo.dk", L"tarvo.dll", L"tarvo.dk"},
    {L"Sekvo.dk", L"Sekvo.dll", L"Sekvo.DK"},
};

// The name a file line stands under in the target folder once the run is
// done: a language module's installed name where the line names its `fresh`
// one (any letter case), else the line itself.
inline std::wstring_view InstalledNameOf(std::wstring_view line) {
    for (const LanguageModule& module : kLanguageModules) {
        if (EqualsIgnoringCase(line, module.fresh)) return module.installed;
    }
    return line;
}

// Files of the preceding generation of the service application, which the
// run deletes from the target folder after unpacking.
inline constexpr const wchar_t* kObsoleteFiles[] = {
    L"Kesto.dll",
    L"Vimsel.dll",
    L"Kesto.cnt",
    L"Kesto.hlp",
};

// Entry names starting with this hold the setup program's own picture and
// texts; the payload shares their namespace.
inline constexpr wchar_t kProgramContentPrefix[] = L"UI_";

// Why a file line may not be installed because the run itself deletes or
// renames onto that name in the target folder afterwards, or empty when it may.
// Letter case is ignored, as Windows ignores it.
std::wstring RunNameProblem(std::wstring_view line);

}  // namespace core
