#include "tools/paypack/catalogue_check.h"

#include <cstdio>
#include <map>
#include <span>
#include <system_error>

#include "core/catalogue.h"
#include "core/entry_name.h"
#include "core/file_name.h"
#include "core/outcome.h"
#include "core/text.h"

namespace paypack {

namespace {

// Only called on ASCII text.
std::string Narrow(std::wstring_view ascii) { return std::string(ascii.begin(), ascii.end()); }

const std::string kCatalogueFile = Narrow(core::kCatalogueFile);

std::string AtLine(std::size_t number, std::string_view what) {
    return kCatalogueFile + " line " + std::to_string(number) + ": " + std::string(what);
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

std::string TooLong(std::wstring_view line, std::size_t limit) {
    return "the line is " + std::to_string(line.size()) + " characters long; at most " + std::to_string(limit) +
           " are allowed";
}

std::string UpperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

const std::string kCatalogueEntry = UpperAscii(Narrow(core::kCatalogueEntry));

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

std::string EntryOf(std::wstring_view line) { return UpperAscii(Narrow(core::ResourceNameOf(line))); }

bool IsCatalogueItself(std::wstring_view line) { return core::EqualsIgnoringCase(line, core::kCatalogueFile); }

// Each rule of a single file line: the reason it is refused, ready to follow
// "file.lst line N: ", or empty. They are asked in this order and the first
// reason found is the line's.
using LineRule = std::string (*)(std::wstring_view line);

std::string EmptyLine(std::wstring_view line) {
    return line.empty() ? "empty file line; every line but the last names a file" : "";
}

std::string LineTooLong(std::wstring_view line) {
    return line.size() > core::kMaxLineLength ? TooLong(line, core::kMaxLineLength) : "";
}

std::string NotPrintableAscii(std::wstring_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned c = static_cast<unsigned>(line[i]);
        char buf[96];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(buf, sizeof buf, "character %zu is the control character 0x%02X", i + 1, c);
            return Shown(line) + ": " + buf;
        }
        if (c >= 0x80) {
            std::snprintf(buf, sizeof buf, "character %zu is U+%04X, which is not ASCII (entry names are ASCII)",
                          i + 1, c);
            return Shown(line) + ": " + buf;
        }
    }
    return {};
}

std::string Absolute(std::wstring_view line) {
    return line.front() == L'\\' || line.front() == L'/'
               ? Shown(line) + " is absolute; a line is a path relative to the target folder"
               : "";
}

std::string DriveOrColon(std::wstring_view line) {
    return line.find(L':') != std::wstring_view::npos
               ? Shown(line) + " has a drive or a colon; a line is a path relative to the target folder"
               : "";
}

// Windows takes both separators; so does the check.
std::string ClimbsOut(std::wstring_view line) {
    for (std::wstring_view part : Parts(line, L"\\/")) {
        if (part == L"..") return Shown(line) + " climbs out of the target folder (a \"..\" component)";
    }
    return {};
}

// The setup splits paths at backslashes only.
std::string ForwardSlash(std::wstring_view line) {
    return line.find(L'/') != std::wstring_view::npos ? Shown(line) + " has a \"/\"; separate folders with \"\\\""
                                                      : "";
}

// The resource functions read a name starting with "#" as a number.
std::string NumberSign(std::wstring_view line) {
    return line.front() == L'#'
               ? Shown(line) + " starts with \"#\", which makes its entry unreadable; rename the file"
               : "";
}

// A part of the line that Windows would refuse or store under another name.
std::string PartWindowsAlters(std::wstring_view line) {
    for (std::wstring_view part : Parts(line, L"\\")) {
        if (const std::wstring problem = core::NamePartProblem(part); !problem.empty())
            return Shown(line) + ": " + Narrow(problem) + "; rename the file";
    }
    return {};
}

// A file the run deletes or renames onto after unpacking would be gone after
// a run that reports success.
std::string NameTheRunTakes(std::wstring_view line) {
    const std::wstring problem = core::RunNameProblem(line);
    return problem.empty() ? "" : Shown(line) + ": " + Narrow(problem);
}

std::string CatalogueEntryTaken(std::wstring_view line) {
    return EntryOf(line) == kCatalogueEntry && !IsCatalogueItself(line)
               ? Shown(line) + " maps to the entry " + kCatalogueEntry +
                     ", which holds the catalogue itself; rename the file"
               : "";
}

std::string ProgramContentEntry(std::wstring_view line) {
    const std::string entry = EntryOf(line);
    const std::string prefix = Narrow(core::kProgramContentPrefix);
    return entry.starts_with(prefix) ? Shown(line) + " maps to the entry " + entry + "; names starting with " +
                                           prefix + " hold the setup program's own picture and texts; rename the file"
                                     : "";
}

constexpr LineRule kLineRules[] = {
    EmptyLine,       LineTooLong,       NotPrintableAscii, Absolute,        DriveOrColon,        ClimbsOut,
    ForwardSlash,    NumberSign,        PartWindowsAlters, NameTheRunTakes, CatalogueEntryTaken, ProgramContentEntry,
};

// The rules that weigh a line against the others, asked once the line passes
// every rule of its own.
class LinesSoFar {
public:
    explicit LinesSoFar(std::span<const std::wstring> files) : m_files(files) {
        // Windows ignores letter case in names: the catalogue's own lines upper-cased.
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!files[i].empty() && NotPrintableAscii(files[i]).empty())
                m_fileNames.emplace(UpperAscii(Narrow(files[i])), i + 1);
        }
    }

    // Two lines that make one entry would overwrite each other in the program.
    std::string SharedEntry(std::wstring_view line, std::size_t number) {
        const auto [it, fresh] = m_owners.emplace(EntryOf(line), number);
        if (fresh) return {};
        return Shown(line) + " maps to the entry " + it->first + ", as line " + std::to_string(it->second) + " " +
               Shown(m_files[it->second - 1]) + " does; each file needs an entry of its own";
    }

    // A folder on the line's path that another line names as a file: one of
    // the two cannot be made, in whatever letter case either is written.
    std::string FolderIsAFile(std::wstring_view line) const {
        for (std::size_t at = line.find(L'\\'); at != std::wstring_view::npos; at = line.find(L'\\', at + 1)) {
            const std::wstring_view folder = line.substr(0, at);
            const auto it = m_fileNames.find(UpperAscii(Narrow(folder)));
            if (it == m_fileNames.end()) continue;
            return Shown(line) + " needs the folder " + Shown(folder) + ", which line " + std::to_string(it->second) +
                   " " + Shown(m_files[it->second - 1]) +
                   " names as a file (Windows ignores letter case in names); rename one of them";
        }
        return {};
    }

private:
    std::span<const std::wstring> m_files;
    std::map<std::string, std::size_t> m_fileNames;  // upper-cased line -> its first line number
    std::map<std::string, std::size_t> m_owners;     // entry name -> the first line that maps to it
};

std::filesystem::path SourceOf(const std::filesystem::path& folder, std::wstring_view line) {
    std::string path = Narrow(line);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return folder / path;
}

std::string MissingSource(std::wstring_view line, const std::filesystem::path& source,
                          const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_regular_file(source, error)) return {};
    return Shown(line) +
           (std::filesystem::exists(source, error) ? " is not a file in the payload folder "
                                                    : " is missing from the payload folder ") +
           folder.string();
}

// The whole catalogue's problems, before any line is looked at; nothing after
// one of them would make sense.
std::string CatalogueShapeProblem(const std::vector<std::wstring>& lines) {
    if (lines.empty())
        return AtLine(1, "the catalogue is empty; it needs at least its last line, the payload version");
    if (lines.size() > core::kMaxLines)
        return AtLine(core::kMaxLines + 1, "the catalogue has " + std::to_string(lines.size()) + " lines; at most " +
                                               std::to_string(core::kMaxLines) +
                                               " are allowed (the files and the version line)");
    // An empty line at the end takes the version's place and turns the
    // version into a file line.
    if (core::VersionLine(lines).empty())
        return AtLine(lines.size(), lines.size() > 1 ? "the last line is the payload version and it is empty (an "
                                                       "empty line at the end of the file?)"
                                                     : "the last line is the payload version and it is empty");
    return {};
}

// The version line's own problems, reported after the file lines'.
std::string VersionProblem(std::wstring_view version) {
    if (version.size() > core::kMaxVersionLength)
        return TooLong(version, core::kMaxVersionLength) + " (what the version resource of setup.exe holds)";
    // FILEVERSION would read a leading blank as no number, and the program
    // shows the version as the catalogue has it: the packer stores the
    // catalogue as it is, so it refuses rather than trims.
    const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    if (isBlank(version.front()) || isBlank(version.back()))
        return "the payload version " + Shown(version) +
               " starts or ends with a space or tab; remove it (the version resource would not read the number)";
    return {};
}

}  // namespace

std::vector<Problem> CheckCatalogue(std::string_view catalogue, const std::filesystem::path& folder,
                                    PackPlan& plan) {
    const std::vector<std::wstring> lines = core::SplitCatalogueText(catalogue);
    if (const std::string problem = CatalogueShapeProblem(lines); !problem.empty()) return {{problem}};

    std::vector<Problem> problems;
    const std::span<const std::wstring> files = core::FileLines(lines);
    LinesSoFar others(files);
    bool catalogueListed = false;
    plan = PackPlan{};
    plan.inputs.push_back(folder / kCatalogueFile);

    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t number = i + 1;
        const std::wstring& line = files[i];
        std::string problem;
        for (LineRule rule : kLineRules) {
            if (problem = rule(line); !problem.empty()) break;
        }
        if (problem.empty()) problem = others.SharedEntry(line, number);
        if (problem.empty()) problem = others.FolderIsAFile(line);
        const bool itself = problem.empty() && IsCatalogueItself(line);
        const std::filesystem::path source = itself ? std::filesystem::path() : SourceOf(folder, line);
        if (problem.empty() && !itself) problem = MissingSource(line, source, folder);
        if (!problem.empty()) {
            problems.push_back({AtLine(number, problem)});
            continue;
        }

        catalogueListed = catalogueListed || itself;
        plan.entries.push_back({EntryOf(line), source});
        if (!itself) plan.inputs.push_back(source);
    }

    const std::wstring& version = core::VersionLine(lines);
    if (const std::string problem = VersionProblem(version); !problem.empty())
        problems.push_back({AtLine(lines.size(), problem)});

    for (const core::LanguageModule& module : core::kLanguageModules) {
        bool listed = false;
        for (const std::wstring& line : files) listed = listed || core::EqualsIgnoringCase(line, module.fresh);
        if (!listed)
            plan.warnings.push_back(kCatalogueFile + ": warning: no line names the language module " +
                                    Narrow(module.listedAs) + "; every run of this setup will end with \"" +
                                    Narrow(core::OutcomeLine(core::InstallResult::RenameFailed)) + "\"");
    }
    if (!catalogueListed) plan.entries.push_back({kCatalogueEntry, {}});
    plan.version = version;
    plan.versionBytes = std::string(core::VersionLineBytes(catalogue));
    return problems;
}

}  // namespace paypack
