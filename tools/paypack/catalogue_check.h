#pragma once
// Checks a payload folder's catalogue before anything is packed, so that a
// badly made payload fails the build instead of failing on a user's machine.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace paypack {

// One file of the payload, in catalogue order.
struct PlannedEntry {
    std::string entryName;         // upper-case, as stored in the program
    std::filesystem::path source;  // empty for the catalogue itself
};

struct PackPlan {
    std::vector<PlannedEntry> entries;  // every listed file, plus FILE_LST once
    std::wstring version;     // the last line, decoded
    std::string versionBytes; // the last line as it stands in the file (code page 1252)
    std::vector<std::filesystem::path> inputs;  // what the packed result depends on
    // What builds but will not install as it should, ready to print.
    std::vector<std::string> warnings;
};

// A refusal, ready to print: "file.lst line N: ..." or "file.lst: ...".
struct Problem {
    std::string text;
};

// Fills `plan` and returns no problems, or returns every problem found (the
// plan is then of no use), the first of each line. The rules themselves are
// core/catalogue.h's. `catalogue` is the raw bytes of `folder`/file.lst.
std::vector<Problem> CheckCatalogue(std::string_view catalogue, const std::filesystem::path& folder,
                                    PackPlan& plan);

}  // namespace paypack
