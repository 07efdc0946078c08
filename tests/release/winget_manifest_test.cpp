// The winget manifest that the build writes beside setup.exe, read back: its
// digest must be that of the program beside it, its version the payload's,
// and its return codes exactly the ones the program's table gives a winget
// name, so that manifest and program cannot drift apart.
//
//   winget_manifest_test <setup.exe> <folder of the manifest> <file.lst>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/exit_code.h"
#include "core/sha256.h"
#include "core/text.h"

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
