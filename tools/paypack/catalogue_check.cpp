#include "tools/paypack/catalogue_check.h"

#include <cstdio>
#include <map>
#include <system_error>

#include "core/entry_name.h"
#include "core/file_name.h"
#include "core/text.h"

namespace paypack {

namespace {

constexpr std::string_view kCatalogueFile = "file.lst";
constexpr std::string_view kCatalogueEntry = "FILE_LST";
// The setup renames these two after unpacking; they must be lines of the
// target folder itself, in any letter case.
constexpr std::string_view kLanguageModules[] = {"tarvo.dk", "Sekvo.DK"};
// The setup program's own raw-data resources share the namespace of the payload.
constexpr std::string_view kProgramContentPrefix = "UI_";

std::string AtLine(std::size_t number, std::string_view what) {
    return "file.lst line " + std::to_string(number) + ": " + std::string(what);
}

// The line as it can be shown in a message: printable ASCII stays, anything
// else becomes <U+XXXX> so a stray control character is visible.
std::string Shown(std::wstring_view line) {
    std::string out = "\"";
    for (wchar_t c : line) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out + "\"";
}

std::string TooLong(std::wstring_view line) {
    return "the line is " + std::to_string(line.size()) + " characters long; at most " +
           std::to_string(kMaxLineLength) + " are allowed";
}

// Only called once the line is known to be ASCII.
std::string Narrow(std::wstring_view ascii) {
    return std::string(ascii.begin(), ascii.end());
}

std::string UpperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::vector<std::wstring_view> Parts(std::wstring_view line, const wchar_t* separators) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find_first_of(separators, start);
        if (end == std::wstring_view::npos) end = line.size();
        parts.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Windows takes both separators; so does the check.
bool ClimbsOut(std::wstring_view line) {
    for (std::wstring_view part : Parts(line, L"\\/")) {
        if (part == L"..") return true;
    }
    return false;
}

std::string FirstBadCharacter(std::wstring_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned c = static_cast<unsigned>(line[i]);
        char buf[96];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "character %zu is the control character 0x%02X", i + 1, c);
            return buf;
        }
        if (c >= 0x80) {
            std::snprintf(buf, sizeof buf, "character %zu is U+%04X, which is not ASCII (entry names are ASCII)",
                          i + 1, c);
            return buf;
        }
    }
    return {};
}

// The first part of the line that Windows would refuse or store under another
// name, as a reason; empty when every part stands as written.
std::string PartProblem(std::wstring_view line) {
    for (std::wstring_view part : Parts(line, L"\\")) {
        if (const std::wstring problem = core::NamePartProblem(part); !problem.empty()) return Narrow(problem);
    }
    return {};
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && UpperAscii(std::string(a)) == UpperAscii(std::string(b));
}

bool IsCatalogueItself(std::string_view line) { return SameName(line, kCatalogueFile); }

std::filesystem::path SourceOf(const std::filesystem::path& folder, std::string line) {
    for (char& c : line) {
        if (c == '\\') c = '/';
    }
    return folder / line;
}

// The last line as it stands in the file, for the resource script, which
// reads code page 1252 itself.
std::string LastLineBytes(std::string_view text) {
    if (text.ends_with("\r\n")) {
        text.remove_suffix(2);
    } else if (text.ends_with('\n') || text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    const std::size_t cut = text.find_last_of("\r\n");
    return std::string(cut == std::string_view::npos ? text : text.substr(cut + 1));
}

}  // namespace

std::vector<Problem> CheckCatalogue(std::string_view catalogue, const std::filesystem::path& folder,
                                    PackPlan& plan) {
    std::vector<Problem> problems;
    const std::vector<std::wstring> lines = core::SplitCatalogueText(catalogue);

    if (lines.empty()) {
        problems.push_back({AtLine(1, "the catalogue is empty; it needs at least its last line, the payload version")});
        return problems;
    }
    if (lines.size() > kMaxLines) {
        problems.push_back({AtLine(kMaxLines + 1, "the catalogue has " + std::to_string(lines.size()) +
                                                      " lines; at most " + std::to_string(kMaxLines) +
                                                      " are allowed (the files and the version line)")});
        return problems;
    }

    const std::size_t versionNumber = lines.size();
    const std::wstring& version = lines.back();
    // An empty line at the end takes the version's place and turns the
    // version into a file line, so nothing after this would make sense.
    if (version.empty()) {
        problems.push_back({AtLine(versionNumber,
                                   versionNumber > 1
                                       ? "the last line is the payload version and it is empty (an empty line at the end of the file?)"
                                       : "the last line is the payload version and it is empty")});
        return problems;
    }

    // Entry name -> the first line that maps to it.
    std::map<std::string, std::size_t> owners;
    bool catalogueListed = false;
    bool modulesListed[std::size(kLanguageModules)] = {};
    plan = PackPlan{};
    plan.inputs.push_back(folder / kCatalogueFile);

    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::wstring& line = lines[i];
        auto refuse = [&](const std::string& why) { problems.push_back({AtLine(number, why)}); };

        if (line.empty()) {
            refuse("empty file line; every line but the last names a file");
            continue;
        }
        if (line.size() > kMaxLineLength) {
            refuse(TooLong(line));
            continue;
        }
        if (const std::string bad = FirstBadCharacter(line); !bad.empty()) {
            refuse(Shown(line) + ": " + bad);
            continue;
        }
        if (line.front() == L'\\' || line.front() == L'/') {
            refuse(Shown(line) + " is absolute; a line is a path relative to the target folder");
            continue;
        }
        if (line.find(L':') != std::wstring::npos) {
            refuse(Shown(line) + " has a drive or a colon; a line is a path relative to the target folder");
            continue;
        }
        if (ClimbsOut(line)) {
            refuse(Shown(line) + " climbs out of the target folder (a \"..\" component)");
            continue;
        }
        // The setup splits paths at backslashes only.
        if (line.find(L'/') != std::wstring::npos) {
            refuse(Shown(line) + " has a \"/\"; separate folders with \"\\\"");
            continue;
        }
        // The resource functions read a name starting with "#" as a number.
        if (line.front() == L'#') {
            refuse(Shown(line) + " starts with \"#\", which makes its entry unreadable; rename the file");
            continue;
        }
        if (const std::string problem = PartProblem(line); !problem.empty()) {
            refuse(Shown(line) + ": " + problem + "; rename the file");
            continue;
        }

        const std::string path = Narrow(line);
        const std::string entry = UpperAscii(Narrow(core::ResourceNameOf(line)));
        const bool itself = IsCatalogueItself(path);
        for (std::size_t m = 0; m < std::size(kLanguageModules); ++m) {
            if (SameName(path, kLanguageModules[m])) modulesListed[m] = true;
        }
        if (entry == kCatalogueEntry && !itself) {
            refuse(Shown(line) + " maps to the entry FILE_LST, which holds the catalogue itself; rename the file");
            continue;
        }
        if (entry.starts_with(kProgramContentPrefix)) {
            refuse(Shown(line) + " maps to the entry " + entry +
                   "; names starting with UI_ hold the setup program's own picture and texts; rename the file");
            continue;
        }
        if (const auto [it, fresh] = owners.emplace(entry, number); !fresh) {
            refuse(Shown(line) + " maps to the entry " + entry + ", as line " + std::to_string(it->second) + " " +
                   Shown(lines[it->second - 1]) + " does; each file needs an entry of its own");
            continue;
        }

        if (itself) {
            catalogueListed = true;
            plan.entries.push_back({entry, {}});
            continue;
        }
        const std::filesystem::path source = SourceOf(folder, path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(source, error)) {
            refuse(Shown(line) + (std::filesystem::exists(source, error) ? " is not a file in the payload folder "
                                                                          : " is missing from the payload folder ") +
                   folder.string());
            continue;
        }
        plan.entries.push_back({entry, source});
        plan.inputs.push_back(source);
    }

    if (version.size() > kMaxLineLength) problems.push_back({AtLine(versionNumber, TooLong(version))});

    for (std::size_t m = 0; m < std::size(kLanguageModules); ++m) {
        if (!modulesListed[m])
            plan.warnings.push_back("file.lst: warning: no line names the language module " +
                                    std::string(kLanguageModules[m]) +
                                    "; every run of this setup will end with \"Errors encountered during "
                                    "installing English language version.\"");
    }
    if (!catalogueListed) plan.entries.push_back({std::string(kCatalogueEntry), {}});
    plan.version = version;
    plan.versionBytes = LastLineBytes(catalogue);
    return problems;
}

}  // namespace paypack
