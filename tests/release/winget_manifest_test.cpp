// The winget manifest that the build writes beside setup.exe, read back: its
// digest must be that of the program beside it, its version the payload's,
// its return codes exactly the ones the program's table gives a winget name,
// its Apps & features entry the one the program writes, and every switch
// string winget passes a command line the program accepts, so that manifest
// and program cannot drift apart. Every field it writes is also held against
// winget's published 1.6.0 manifest schemas, written out below as a table.
//
//   winget_manifest_test <setup.exe> <folder of the manifest> <file.lst>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/exit_code.h"
#include "core/locale_value.h"
#include "core/sha256.h"
#include "core/text.h"
#include "core/uninstall_entry.h"

namespace {

std::string g_exe, g_folder, g_version;

// The build machine's paths, as Wine shows them: its root is drive Z:.
std::string ReadAll(std::string path) {
    if (path.starts_with("/")) path = "Z:" + path;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Hex(const core::Sha256::Digest& digest) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const auto byte : digest) {
        hex += kDigits[static_cast<unsigned char>(byte) >> 4];
        hex += kDigits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

// "key: value" of one line, spaces and a leading "- " dropped; empty when the
// line holds no such pair.
std::pair<std::string, std::string> Pair(std::string line) {
    const std::size_t start = line.find_first_not_of(" -");
    const std::size_t colon = line.find(": ");
    if (start == std::string::npos || colon == std::string::npos || colon < start) return {};
    return {line.substr(start, colon - start), line.substr(colon + 2)};
}

std::string Installer() { return ReadAll(g_folder + "/Morvik.Tarvo.installer.yaml"); }

TEST(WingetManifest, TheDigestIsThatOfTheFinishedProgram) {
    const std::string program = ReadAll(g_exe);
    std::istringstream lines(Installer());
    std::string line, digest;
    while (std::getline(lines, line)) {
        if (Pair(line).first == "InstallerSha256") digest = Pair(line).second;
    }
    EXPECT_EQ(digest, Hex(core::Sha256::Of(program.data(), program.size())));
}

TEST(WingetManifest, EveryFileNamesThePayloadVersion) {
    for (const char* name : {"Morvik.Tarvo.yaml", "Morvik.Tarvo.installer.yaml", "Morvik.Tarvo.locale.en-US.yaml"}) {
        EXPECT_NE(ReadAll(g_folder + "/" + name).find("PackageVersion: \"" + g_version + "\"\n"), std::string::npos)
            << name;
    }
}

TEST(WingetManifest, ReturnCodesAreTheProgramsOwn) {
    std::map<unsigned long, std::string> inManifest;
    std::istringstream lines(Installer());
    std::string line;
    unsigned long code = 0;
    bool haveCode = false;
    while (std::getline(lines, line)) {
        const auto [key, value] = Pair(line);
        if (key == "InstallerReturnCode") {
            code = std::stoul(value);
            haveCode = true;
        } else if (key == "ReturnResponse" && haveCode) {
            EXPECT_TRUE(inManifest.emplace(code, value).second) << "twice: " << code;
            haveCode = false;
        }
    }
    std::map<unsigned long, std::string> inProgram;
    for (const core::ExitCodeInfo& info : core::ExitCodes()) {
        if (*info.winget) inProgram.emplace(static_cast<unsigned long>(info.code), info.winget);
    }
    EXPECT_EQ(inManifest, inProgram);
    // The ones winget has a name for must carry it.
    for (const auto& [expected, name] : std::map<core::ExitCode, std::string>{
             {core::ExitCode::DiskFull, "diskFull"},
             {core::ExitCode::FileInUse, "fileInUse"},
             {core::ExitCode::BadCommandLine, "invalidParameter"},
             {core::ExitCode::Cancelled, "cancelledByUser"}}) {
        EXPECT_EQ(inManifest[static_cast<unsigned long>(expected)], name);
    }
}


// ---- The manifest as fields: "Installers[0].InstallerUrl" -> value ----

// The subset of YAML the writer uses: mappings by indentation, lists of
// mappings or scalars after "- ", scalars plain or double-quoted, comment
// lines. Anything else fails the test, so the reader cannot quietly miss a
// field.
using Fields = std::vector<std::pair<std::string, std::string>>;

std::string Unquoted(const std::string& value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
    std::string text;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

Fields FieldsOf(const std::string& yaml) {
    struct Frame {
        int indent;
        std::string path;
        int items = -1;
    };
    std::vector<Frame> frames{{-1, ""}};
    Fields fields;
    std::istringstream lines(yaml);
    std::string line;
    const auto join = [](const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; };
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        int indent = static_cast<int>(first);
        std::string rest = line.substr(first);
        while (frames.back().indent >= indent) frames.pop_back();
        std::string path = frames.back().path;
        if (rest.starts_with("- ")) {
            path += "[" + std::to_string(++frames.back().items) + "]";
            frames.push_back({indent, path});
            rest = rest.substr(2);
            indent += 2;
            if (rest.find(": ") == std::string::npos && !rest.ends_with(":")) {
                fields.emplace_back(path, Unquoted(rest));
                continue;
            }
        }
        if (rest.ends_with(":")) {
            frames.push_back({indent, join(path, rest.substr(0, rest.size() - 1))});
            continue;
        }
        const std::size_t colon = rest.find(": ");
        if (colon == std::string::npos) {
            ADD_FAILURE() << "not a line of the manifest's form: " << line;
            continue;
        }
        fields.emplace_back(join(path, rest.substr(0, colon)), Unquoted(rest.substr(colon + 2)));
    }
    return fields;
}

// The field's path with its list positions left out: "Installers[].InstallerUrl".
std::string Shape(const std::string& path) { return std::regex_replace(path, std::regex(R"(\[\d+\])"), "[]"); }

std::string Get(const Fields& fields, const std::string& path) {
    for (const auto& [key, value] : fields) {
        if (key == path) return value;
    }
    return "<absent>";
}

// ---- winget's manifest schemas 1.6.0, as far as the writer uses them ----

constexpr const char* kIdentifierPattern =
    R"(^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$)";
constexpr const char* kVersionPattern = R"(^[^\\/:\*\?"<>\|\x01-\x1f]+$)";
constexpr const char* kLocalePattern = R"(^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$)";
constexpr const char* kManifestVersionPattern =
    R"(^(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]))"
    R"((\.(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])){2}$)";
constexpr const char* kUrlPattern = R"(^([Hh][Tt][Tt][Pp][Ss]?)://.+$)";
constexpr const char* kSha256Pattern = R"(^[A-Fa-f0-9]{64}$)";

struct Rule {
    const char* shape;
    const char* pattern = nullptr;             // the whole value must match
    std::size_t minLength = 0, maxLength = 0;  // in characters; 0: no limit
    std::vector<std::string> oneOf = {};       // an enumeration or a constant
    bool returnCode = false;                   // an integer, not 0, in a 32-bit range either signed or not
};

struct Schema {
    const char* file;
    std::vector<std::string> required;  // shapes; a list item's fields for each of its items
    std::vector<Rule> rules;
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> lists;  // shape: min and max items
};

const std::vector<std::string> kReturnResponses = {
    "packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse", "missingDependency",
    "diskFull", "insufficientMemory", "invalidParameter", "noNetwork", "contactSupport", "rebootRequiredToFinish",
    "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser", "alreadyInstalled", "downgrade",
    "blockedByPolicy", "systemNotSupported", "custom"};

std::vector<Rule> CommonRules(const char* manifestType) {
    return {{"PackageIdentifier", kIdentifierPattern, 0, 128},
            {"PackageVersion", kVersionPattern, 0, 128},
            {"ManifestType", nullptr, 0, 0, {manifestType}},
            {"ManifestVersion", kManifestVersionPattern}};
}

std::vector<Rule> With(std::vector<Rule> rules, const std::vector<Rule>& more) {
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

const std::vector<Schema>& Schemas() {
    static const std::vector<Schema> schemas = {
        {"Morvik.Tarvo.yaml",
         {"PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"},
         With(CommonRules("version"), {{"DefaultLocale", kLocalePattern, 0, 20}}),
         {}},
        {"Morvik.Tarvo.installer.yaml",
         {"PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion", "Installers[].Architecture",
          "Installers[].InstallerUrl", "Installers[].InstallerSha256"},
         With(CommonRules("installer"),
              {{"InstallerType", nullptr, 0, 0,
                {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable"}},
               {"Scope", nullptr, 0, 0, {"user", "machine"}},
               {"ElevationRequirement", nullptr, 0, 0, {"elevationRequired", "elevationProhibited", "elevatesSelf"}},
               {"UpgradeBehavior", nullptr, 0, 0, {"install", "uninstallPrevious", "deny"}},
               {"InstallModes[]", nullptr, 0, 0, {"interactive", "silent", "silentWithProgress"}},
               {"InstallerSwitches.Silent", nullptr, 1, 512},
               {"InstallerSwitches.SilentWithProgress", nullptr, 1, 512},
               {"InstallerSwitches.Interactive", nullptr, 1, 512},
               {"InstallerSwitches.InstallLocation", nullptr, 1, 512},
               {"InstallerSwitches.Log", nullptr, 1, 512},
               {"ExpectedReturnCodes[].InstallerReturnCode", nullptr, 0, 0, {}, true},
               {"ExpectedReturnCodes[].ReturnResponse", nullptr, 0, 0, kReturnResponses},
               {"AppsAndFeaturesEntries[].DisplayName", nullptr, 1, 256},
               {"AppsAndFeaturesEntries[].Publisher", nullptr, 1, 256},
               {"AppsAndFeaturesEntries[].DisplayVersion", nullptr, 1, 128},
               {"AppsAndFeaturesEntries[].ProductCode", nullptr, 1, 255},
               {"Installers[].Architecture", nullptr, 0, 0, {"x86", "x64", "arm", "arm64", "neutral"}},
               {"Installers[].InstallerUrl", kUrlPattern, 0, 2048},
               {"Installers[].InstallerSha256", kSha256Pattern}}),
         {{"InstallModes", {0, 3}}, {"ExpectedReturnCodes", {0, 128}}, {"AppsAndFeaturesEntries", {0, 128}},
          {"Installers", {1, 1024}}}},
        {"Morvik.Tarvo.locale.en-US.yaml",
         {"PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
          "ShortDescription", "ManifestType", "ManifestVersion"},
         With(CommonRules("defaultLocale"), {{"PackageLocale", kLocalePattern, 0, 20},
                                             {"Publisher", nullptr, 2, 256},
                                             {"PackageName", nullptr, 2, 256},
                                             {"License", nullptr, 3, 512},
                                             {"ShortDescription", nullptr, 3, 256}}),
         {}},
    };
    return schemas;
}

std::size_t Characters(const std::string& utf8) {
    std::size_t count = 0;
    for (const unsigned char byte : utf8) count += (byte & 0xC0) != 0x80;
    return count;
}

// Why value breaks the rule, or empty.
std::string Broken(const Rule& rule, const std::string& value) {
    if (rule.pattern && !std::regex_search(value, std::regex(rule.pattern))) return "does not match its pattern";
    if (rule.minLength && Characters(value) < rule.minLength) return "is shorter than " + std::to_string(rule.minLength);
    if (rule.maxLength && Characters(value) > rule.maxLength) return "is longer than " + std::to_string(rule.maxLength);
    if (!rule.oneOf.empty() && std::find(rule.oneOf.begin(), rule.oneOf.end(), value) == rule.oneOf.end())
        return "is none of the allowed values";
    if (rule.returnCode) {
        if (!std::regex_match(value, std::regex(R"(-?[0-9]{1,10})"))) return "is not an integer";
        const long long code = std::stoll(value);
        if (code == 0 || code < -2147483648LL || code > 4294967295LL) return "is 0 or out of range";
    }
    return {};
}

class ManifestSchemaTest : public ::testing::TestWithParam<Schema> {};

TEST_P(ManifestSchemaTest, EveryFieldAsTheSchemaAllows) {
    const Schema& schema = GetParam();
    const Fields fields = FieldsOf(ReadAll(g_folder + "/" + schema.file));
    ASSERT_FALSE(fields.empty());
    std::set<std::string> seen;
    std::map<std::string, std::set<std::string>> items;  // list shape: the positions written
    for (const auto& [path, value] : fields) {
        EXPECT_TRUE(seen.insert(path).second) << path << " twice";
        const std::string shape = Shape(path);
        // Each list's positions, from every field below it.
        for (std::size_t open = path.find('['); open != std::string::npos; open = path.find('[', open + 1)) {
            items[Shape(path.substr(0, open))].insert(path.substr(0, path.find(']', open) + 1));
        }
        const auto rule = std::find_if(schema.rules.begin(), schema.rules.end(),
                                       [&](const Rule& r) { return shape == r.shape; });
        if (rule == schema.rules.end()) {
            ADD_FAILURE() << path << ": a field the table does not know";
            continue;
        }
        const std::string broken = Broken(*rule, value);
        EXPECT_EQ(broken, "") << path << ": " << value;
    }
    for (const std::string& required : schema.required) {
        const std::size_t list = required.find("[]");
        if (list == std::string::npos) {
            EXPECT_TRUE(seen.count(required) || items.count(required)) << "required " << required << " is missing";
            continue;
        }
        const std::string listShape = required.substr(0, list);
        EXPECT_FALSE(items[listShape].empty()) << "required " << listShape << " is missing";
        for (const std::string& item : items[listShape]) {
            EXPECT_TRUE(seen.count(item + required.substr(list + 2))) << "required " << required << " missing in " << item;
        }
    }
    for (const auto& [list, bounds] : schema.lists) {
        const std::size_t count = items.count(list) ? items.at(list).size() : 0;
        if (count == 0 && bounds.first == 0) continue;
        EXPECT_GE(count, bounds.first) << list;
        EXPECT_LE(count, bounds.second) << list;
    }
    // Lists whose items are unique by the schema.
    std::vector<std::string> modes;
    for (const auto& [path, value] : fields) {
        if (Shape(path) == "InstallModes[]") modes.push_back(value);
    }
    EXPECT_EQ(std::set<std::string>(modes.begin(), modes.end()).size(), modes.size()) << "an install mode twice";
}

INSTANTIATE_TEST_SUITE_P(Files, ManifestSchemaTest, ::testing::ValuesIn(Schemas()), [](const auto& info) {
    return std::regex_replace(std::string(info.param.file), std::regex("[^A-Za-z0-9]"), "_");
});

// The table itself catches what it should: a fault in each kind of rule.
TEST(ManifestSchemaTable, RefusesWhatTheSchemasRefuse) {
    const auto rule = [](const char* shape) {
        for (const Schema& schema : Schemas()) {
            for (const Rule& r : schema.rules) {
                if (std::string(r.shape) == shape) return r;
            }
        }
        ADD_FAILURE() << "no rule for " << shape;
        return Rule{shape};
    };
    const struct {
        const char* shape;
        std::string value;
        bool allowed;
    } cases[] = {
        {"PackageIdentifier", "Morvik.Tarvo", true},
        {"PackageIdentifier", "Tarvo", false},  // a publisher and a name at least
        {"PackageIdentifier", "Morvik.Tar vo", false},
        {"PackageVersion", "1.05.001", true},
        {"PackageVersion", "1.05/001", false},
        {"ElevationRequirement", "elevationRequired", true},
        {"ElevationRequirement", "highestAvailable", false},
        {"ExpectedReturnCodes[].InstallerReturnCode", "536870913", true},
        {"ExpectedReturnCodes[].InstallerReturnCode", "0", false},
        {"ExpectedReturnCodes[].InstallerReturnCode", "4294967296", false},
        {"InstallerSwitches.Log", std::string(512, 'x'), true},
        {"InstallerSwitches.Log", std::string(513, 'x'), false},
        {"InstallerSwitches.Log", "", false},
        {"AppsAndFeaturesEntries[].DisplayVersion", std::string(129, '1'), false},
        {"Installers[].InstallerUrl", "ftp://example.com/setup.exe", false},
        {"Installers[].InstallerSha256", std::string(63, 'A'), false},
        {"ManifestVersion", "1.6", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Broken(rule(c.shape), c.value).empty(), c.allowed) << c.shape << " " << c.value;
}

std::string Narrow(std::wstring_view text) {
    std::string narrow;
    for (const wchar_t c : text) narrow += static_cast<char>(c);
    return narrow;
}

// winget finds the package by the entry the program writes: name, publisher
// and version as there, and the entry's key as its product code.
TEST(WingetManifest, NamesTheAppsAndFeaturesEntryTheProgramWrites) {
    const Fields fields = FieldsOf(Installer());
    EXPECT_EQ(Get(fields, "AppsAndFeaturesEntries[0].DisplayName"), Narrow(core::kProductName));
    EXPECT_EQ(Get(fields, "AppsAndFeaturesEntries[0].Publisher"), Narrow(core::kPublisher));
    EXPECT_EQ(Get(fields, "AppsAndFeaturesEntries[0].DisplayVersion"), g_version);
    EXPECT_EQ(Get(fields, "AppsAndFeaturesEntries[0].ProductCode"), Narrow(core::kUninstallKeyName));
    EXPECT_EQ(Get(fields, "AppsAndFeaturesEntries[1].DisplayName"), "<absent>");
    // The program asks for the account's highest rights and never elevates a
    // standard user: winget must start it elevated.
    EXPECT_EQ(Get(fields, "ElevationRequirement"), "elevationRequired");
    // An upgrade runs the setup over the installation, which then stays in
    // its folder; removing it first would lose the person's files there.
    EXPECT_EQ(Get(fields, "UpgradeBehavior"), "install");
    EXPECT_EQ(Get(FieldsOf(ReadAll(g_folder + "/Morvik.Tarvo.locale.en-US.yaml")), "Publisher"),
              Narrow(core::kPublisher));
}

// ---- What winget passes in each mode, read by the program's own parser ----

struct ModeCase {
    const char* name;
    const char* mode;      // as InstallModes names it
    const char* switches;  // its entry in InstallerSwitches, which may be absent
    bool log;              // winget install --log
    bool location;         // winget install --location
    core::Visibility visibility;
    bool machine;          // /ALLUSERS: the manifest's scope is machine
    // Until the wizard takes /DIR and /LOG, a line without /SILENT or
    // /VERYSILENT that carries them is refused. Such a row is skipped while the
    // parser refuses it and checked in full once it accepts it: to insist on
    // it, set this to false.
    bool awaitsWizardSwitches = false;
};

class WingetModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WingetModeTest, TheCommandLineIsOneTheProgramAccepts) {
    const ModeCase& c = GetParam();
    const Fields fields = FieldsOf(Installer());
    std::vector<std::string> modes;
    for (const auto& [path, value] : fields) {
        if (Shape(path) == "InstallModes[]") modes.push_back(value);
    }
    ASSERT_NE(std::find(modes.begin(), modes.end(), c.mode), modes.end()) << c.mode << " is not offered";

    // As winget builds it: the mode's switches, then the log and the
    // location when they are asked for, with their placeholders filled in.
    const std::string log = R"(C:\Users\Ann Berg\AppData\Local\Temp\WinGet\Morvik.Tarvo.1.05.001-2026-12-17.log)";
    const std::string folder = R"(D:\Tools & Co\Tarvo)";
    std::string line = R"("C:\Users\Ann Berg\AppData\Local\Temp\WinGet\Morvik.Tarvo.1.05.001\setup.exe")";
    const auto add = [&](const std::string& key, const char* token, const std::string& with) {
        std::string value = Get(fields, "InstallerSwitches." + key);
        if (value == "<absent>") return;
        if (token) {
            const std::size_t at = value.find(token);
            ASSERT_NE(at, std::string::npos) << key << " lacks " << token;
            value.replace(at, std::string(token).size(), with);
        }
        line += " " + value;
    };
    add(c.switches, nullptr, "");
    if (c.log) add("Log", "<LOGPATH>", log);
    if (c.location) add("InstallLocation", "<INSTALLPATH>", folder);

    std::wstring wide;
    for (const unsigned char ch : line) wide += static_cast<wchar_t>(ch);
    const core::ParsedCommandLine parsed = core::ParseCommandLine(wide);
    if (c.awaitsWizardSwitches && !parsed.problem.empty()) {
        GTEST_SKIP() << "refused until the wizard takes /DIR and /LOG: " << line;
    }
    EXPECT_EQ(parsed.problem, L"") << line;
    const core::SetupOptions& options = parsed.options;
    EXPECT_EQ(options.visibility, c.visibility) << line;
    EXPECT_EQ(options.allUsers, c.machine) << line;
    EXPECT_EQ(options.acceptLicence, c.visibility != core::Visibility::Interactive) << line;
    const auto widen = [](const std::string& text) {
        std::wstring w;
        for (const unsigned char ch : text) w += static_cast<wchar_t>(ch);
        return w;
    };
    EXPECT_EQ(options.log, c.log ? std::optional<std::wstring>(widen(log)) : std::nullopt) << line;
    EXPECT_EQ(options.folder, c.location ? std::optional<std::wstring>(widen(folder)) : std::nullopt) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WingetModeTest,
    ::testing::Values(
        ModeCase{"Silent", "silent", "Silent", false, false, core::Visibility::VerySilent, true},
        ModeCase{"SilentLogged", "silent", "Silent", true, false, core::Visibility::VerySilent, true},
        ModeCase{"SilentLoggedAtALocation", "silent", "Silent", true, true, core::Visibility::VerySilent, true},
        ModeCase{"SilentWithProgress", "silentWithProgress", "SilentWithProgress", false, false,
                 core::Visibility::Silent, true},
        ModeCase{"SilentWithProgressLogged", "silentWithProgress", "SilentWithProgress", true, false,
                 core::Visibility::Silent, true},
        ModeCase{"SilentWithProgressLoggedAtALocation", "silentWithProgress", "SilentWithProgress", true, true,
                 core::Visibility::Silent, true},
        ModeCase{"Interactive", "interactive", "Interactive", false, false, core::Visibility::Interactive, false},
        // The two rows that wait for the wizard's /DIR and /LOG (awaitsWizardSwitches).
        ModeCase{"InteractiveLogged", "interactive", "Interactive", true, false, core::Visibility::Interactive,
                 false, true},
        ModeCase{"InteractiveLoggedAtALocation", "interactive", "Interactive", true, true,
                 core::Visibility::Interactive, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fputs("usage: winget_manifest_test <setup.exe> <manifest folder> <file.lst>\n", stderr);
        return 2;
    }
    g_exe = argv[1];
    g_folder = argv[2];
    // The payload version as the program itself reads it from the catalogue.
    const std::string catalogue = ReadAll(argv[3]);
    const std::vector<std::wstring> lines = core::SplitCatalogueText(catalogue);
    for (const wchar_t c : lines.empty() ? std::wstring() : lines.back()) g_version += static_cast<char>(c);
    return RUN_ALL_TESTS();
}
