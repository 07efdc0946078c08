// The payload packer: turns a payload folder (file.lst and the files it lists)
// into a compiled-resource file (with the digest of every entry, and of the
// program's own resources named with --own), a header with the payload
// version and a dependency file. It refuses a bad catalogue
// with a message naming the line, and then leaves no output behind that a
// later link could pick up; a catalogue that builds but whose setup cannot end
// well is packed with a warning.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/catalogue.h"
#include "core/payload_digests.h"
#include "tools/paypack/catalogue_check.h"
#include "tools/paypack/res_file.h"
#include "tools/paypack/version_header.h"

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::string> ReadAll(const fs::path& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string bytes;
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, file.get())) > 0) bytes.append(buf, got);
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

// Written beside the target and moved over it, so a failed run never leaves a
// half-written output with a fresh time stamp.
bool WriteAll(const fs::path& path, const std::string& bytes) {
    fs::path part = path;
    part += ".part";
    {
        File file(std::fopen(part.c_str(), "wb"));
        if (!file) return false;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
        if (std::fclose(file.release()) != 0) return false;
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error) fs::remove(part, error);
    return !error;
}

// Make's rules, which Ninja follows: a space, '#' and '$' would end or change a name.
std::string DepfileName(const fs::path& path) {
    std::string out;
    for (char c : path.string()) {
        if (c == ' ' || c == '#') out.push_back('\\');
        if (c == '$') out.push_back('$');
        out.push_back(c);
    }
    return out;
}

std::string Depfile(const fs::path& target, const std::vector<fs::path>& inputs) {
    std::string out = DepfileName(target) + ":";
    for (const fs::path& in : inputs) out += " \\\n  " + DepfileName(in);
    return out + "\n";
}

int Fail(const std::string& message, const std::vector<fs::path>& outputs) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::error_code ignored;
    for (const fs::path& out : outputs) fs::remove(out, ignored);
    return 1;
}

// One of the program's own resources, compiled by the resource compiler
// rather than packed here, whose digest the list carries all the same.
struct OwnResource {
    std::string kind;  // RCDATA or BITMAP, as in the resource script
    std::string name;
    fs::path file;
};

// The bytes the resource compiler stores for the file: raw data as it is, a
// bitmap without its file header.
std::optional<std::string> CompiledBytes(const OwnResource& own) {
    std::optional<std::string> bytes = ReadAll(own.file);
    if (!bytes || own.kind == "RCDATA") return bytes;
    constexpr std::size_t kFileHeader = 14;
    if (bytes->size() < kFileHeader || bytes->compare(0, 2, "BM") != 0) return std::nullopt;
    return bytes->substr(kFileHeader);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::vector<OwnResource> own;
    bool usable = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg != "--own") {
            positional.push_back(arg);
            continue;
        }
        if (i + 3 >= argc || (std::string(argv[i + 1]) != "RCDATA" && std::string(argv[i + 1]) != "BITMAP")) {
            usable = false;
            break;
        }
        own.push_back({argv[i + 1], argv[i + 2], fs::absolute(argv[i + 3])});
        i += 3;
    }
    if (!usable || positional.size() < 3 || positional.size() > 4) {
        std::fprintf(stderr,
                     "usage: paypack <payload-folder> <out.res> <out-version-header> [<depfile>] "
                     "[--own RCDATA|BITMAP <NAME> <file>]...\n");
        return 2;
    }
    const fs::path folder = fs::absolute(positional[0]);
    const fs::path resPath = fs::absolute(positional[1]);
    const fs::path headerPath = positional[2];
    const bool withDepfile = positional.size() == 4;
    std::vector<fs::path> outputs{resPath, headerPath};
    if (withDepfile) outputs.emplace_back(positional[3]);

    const std::string catalogueFile(std::begin(core::kCatalogueFile), std::end(core::kCatalogueFile) - 1);
    const std::optional<std::string> catalogue = ReadAll(folder / catalogueFile);
    if (!catalogue) return Fail(catalogueFile + ": cannot read " + (folder / catalogueFile).string(), outputs);

    paypack::PackPlan plan;
    const std::vector<paypack::Problem> problems = paypack::CheckCatalogue(*catalogue, folder, plan);
    if (!problems.empty()) {
        std::string all;
        for (const paypack::Problem& p : problems) all += (all.empty() ? "" : "\n") + p.text;
        return Fail(all, outputs);
    }
    for (const std::string& warning : plan.warnings) std::fprintf(stderr, "%s\n", warning.c_str());

    std::vector<paypack::ResEntry> entries;
    entries.reserve(plan.entries.size());
    for (const paypack::PlannedEntry& planned : plan.entries) {
        if (planned.source.empty()) {
            entries.push_back({planned.entryName, *catalogue, {}});
            continue;
        }
        std::optional<std::string> bytes = ReadAll(planned.source);
        if (!bytes) return Fail("paypack: cannot read " + planned.source.string(), outputs);
        entries.push_back({planned.entryName, std::move(*bytes), {}});
    }

    // The program checks every entry against this list before it shows a window.
    std::vector<core::EntryDigest> digests;
    for (const paypack::ResEntry& e : entries) digests.push_back({e.name, core::Sha256::Of(e.bytes.data(), e.bytes.size())});
    // The licence, the picture and the glyphs: damage there is a damaged
    // program as much as damage in the payload.
    std::vector<fs::path> inputs = plan.inputs;
    for (const OwnResource& resource : own) {
        const std::optional<std::string> bytes = CompiledBytes(resource);
        if (!bytes) return Fail("paypack: cannot read " + resource.file.string() + " as " + resource.kind, outputs);
        const std::string listed =
            resource.kind == "RCDATA" ? resource.name : core::TypedEntryName(2 /* RT_BITMAP */, resource.name);
        digests.push_back({listed, core::Sha256::Of(bytes->data(), bytes->size())});
        inputs.push_back(resource.file);
    }
    entries.push_back({core::kDigestListName, core::FormatDigestList(digests), core::kDigestListType});

    if (!WriteAll(resPath, paypack::BuildResFile(entries)))
        return Fail("paypack: cannot write " + resPath.string(), outputs);
    if (!WriteAll(headerPath, paypack::VersionHeader(plan.version, plan.versionBytes)))
        return Fail("paypack: cannot write " + headerPath.string(), outputs);
    if (withDepfile && !WriteAll(positional[3], Depfile(resPath, inputs)))
        return Fail("paypack: cannot write " + positional[3], outputs);
    return 0;
}
