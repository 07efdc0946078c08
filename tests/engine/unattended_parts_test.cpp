// The engine's parts of an unattended installation: the Active Setup key and
// its command, run as Windows runs it for a user who logs on later, and the
// log that /LOG asks for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/locale_value.h"
#include "core/security_text.h"
#include "engine/MyTools.h"
#include "engine/active_setup.h"
#include "engine/install_log.h"
#include "test_support.h"
#include "win/held_folders.h"
#include "win/security.h"
#include "win/unique.h"

namespace {

using test_support::TempFolder;

// The bytes of a value under the real user hive, with its type; the child
// process that Windows starts writes there, not under a redirected key.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    bool operator==(const RawValue&) const = default;
};

RawValue ReadRaw(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = 0) {
    win::UniqueKey opened;
    RawValue value;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.Put()) != ERROR_SUCCESS) return value;
    DWORD size = 0;
    if (::RegQueryValueExW(opened.Get(), name.c_str(), nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    value.bytes.resize(size);
    ::RegQueryValueExW(opened.Get(), name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    return value;
}

RawValue Sz(const std::wstring& text) {
    const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    return {REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))};
}

// As Windows starts a StubPath: CreateProcess with no application name and
// no command interpreter.
DWORD RunAsWindowsDoes(std::wstring command) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process))
        return ::GetLastError() | 0x80000000u;
    win::UniqueHandle thread(process.hThread), handle(process.hProcess);
    ::WaitForSingleObject(handle.Get(), 60000);
    DWORD code = 1;
    ::GetExitCodeProcess(handle.Get(), &code);
    return code;
}

// The stub command writes exactly the wizard's value, whatever the folder is
// called: spaces, %, &, a variable's name between % signs, letters outside
// ASCII, a drive root, a share.
TEST(ActiveSetupCommand, WritesTheWizardsValueByteForByte) {
    const wchar_t* folders[] = {
        L"C:\\Program Files\\Morvik\\ORBANT",
        L"C:\\Kunder\\\u00c6r\u00f8 100% & Co",
        L"C:\\a %PATH% b&c",
        L"D:\\",
        L"\\\\server\\share\\Tarvo \u0141\u00f3d\u017a",
    };
    for (const wchar_t* folder : folders) {
        const std::wstring name = core::LocaleValueName(folder);
        SCOPED_TRACE(testing::PrintToString(name));
        win::UniqueKey locales;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, core::kLocalesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    locales.Put(), nullptr),
                  ERROR_SUCCESS);
        ::RegDeleteValueW(locales.Get(), name.c_str());

        EXPECT_EQ(RunAsWindowsDoes(MyTools::ActiveSetupCommand(folder)), 0u) << "reg.exe failed";
        EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, core::kLocalesKey, name) == Sz(core::kLocaleData));
        ::RegDeleteValueW(locales.Get(), name.c_str());
    }
}

TEST(WriteActiveSetup, TheKeyAndALaterVersionRaisingIt) {
    const std::wstring folder = L"C:\\Program Files\\Morvik\\ORBANT";
    ASSERT_EQ(MyTools::WriteActiveSetup(folder, L"1.05.001"), static_cast<unsigned long>(ERROR_SUCCESS));
    const auto value = [](const wchar_t* name) {
        return ReadRaw(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, name, KEY_WOW64_64KEY);
    };
    EXPECT_TRUE(value(L"") == Sz(L"Morvik ORBANT - Tarvo"));
    EXPECT_TRUE(value(L"Version") == Sz(L"1,5,1"));
    EXPECT_TRUE(value(L"StubPath") == Sz(MyTools::ActiveSetupCommand(folder)));
    ASSERT_EQ(MyTools::WriteActiveSetup(folder, L"1.06"), static_cast<unsigned long>(ERROR_SUCCESS));
    EXPECT_TRUE(value(L"Version") == Sz(L"1,6"));
    ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, core::kActiveSetupKey, KEY_WOW64_64KEY, 0);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

const char* RuleName(bool elevated) { return elevated ? "elevated" : "standard user"; }

// Appended, UTF-8, each line with its time; a second log on the same file
// adds to it. The same for both kinds of run.
TEST(InstallLog, AppendsTimedUtf8Lines) {
    for (const bool elevated : {true, false}) {
        SCOPED_TRACE(RuleName(elevated));
        TempFolder folder;
        const std::filesystem::path path = folder.Path() / L"setup.log";
        {
            MyTools::InstallLog log(path.wstring(), elevated);
            ASSERT_TRUE(log.Open());
            EXPECT_FALSE(log.Refusal());
            log.Line(L"first \u00c6r\u00f8");
        }
        MyTools::InstallLog(path.wstring(), elevated).Line(L"second");
        const std::string text = ReadFile(path);
        ASSERT_EQ(text.size(), 2 * 25 + std::string("first \xC3\x86r\xC3\xB8\r\nsecond\r\n").size()) << text;
        EXPECT_EQ(text.substr(25, 13), "first \xC3\x86r\xC3\xB8\r\n");
        EXPECT_EQ(text.substr(25 + 13 + 25), "second\r\n");
        EXPECT_EQ(text[4], '-');
        EXPECT_EQ(text[13], ':');
    }
}

// A log in a folder that a new PC lacks makes the folder with its parents;
// one that cannot be opened (its folder would lie under a file) is no log:
// its lines go nowhere, quietly, and nothing is left behind. Neither is a
// reason to refuse the command line.
TEST(InstallLog, MakesItsFolderOrIsNoLog) {
    for (const bool elevated : {true, false}) {
        SCOPED_TRACE(RuleName(elevated));
        TempFolder folder;
        const std::filesystem::path missing = folder.Path() / L"ProgramData" / L"Morvik" / L"setup.log";
        {
            MyTools::InstallLog log(missing.wstring(), elevated);
            EXPECT_TRUE(log.Open());
            log.Line(L"made");
        }
        EXPECT_EQ(ReadFile(missing).substr(25), "made\r\n");

        test_support::WriteBytes(folder.Path() / L"a file", "x");
        MyTools::InstallLog log((folder.Path() / L"a file" / L"sub" / L"setup.log").wstring(), elevated);
        EXPECT_FALSE(log.Open());
        EXPECT_FALSE(log.Refusal());
        log.Line(L"goes nowhere");
        EXPECT_EQ(test_support::ReadBytes(folder.Path() / L"a file"), "x");
    }
}

// The folders an elevated run makes for its log carry the administrators'
// protection from the moment they exist (users may read the log, not change
// it or swap a folder), shallowest first, and only those that are missing.
// Windows keeps the descriptor given to CreateDirectoryW as it is, protected
// from inheritance; this Wine keeps none on the disk and answers from the
// Unix mode, so the test sees what the call is given.
TEST(InstallLog, AnElevatedRunMakesItsFoldersForTheAdministrators) {
    TempFolder folder;
    const std::filesystem::path data = folder.Path() / L"ProgramData";
    std::filesystem::create_directory(data);
    std::vector<std::pair<std::wstring, std::wstring>> made;
    const auto record = [&](const std::wstring& path, SECURITY_ATTRIBUTES* attributes) {
        made.emplace_back(path, win::SddlOf(attributes ? attributes->lpSecurityDescriptor : nullptr));
        return ::CreateDirectoryW(path.c_str(), attributes);
    };
    MyTools::InstallLog log((data / L"Morvik" / L"Logs" / L"setup.log").wstring(), true, record);
    EXPECT_TRUE(log.Open());
    const win::Result<win::SecurityDescriptor> expected =
        win::SecurityDescriptor::FromSddl(core::AdministratorsFolderSddl());
    ASSERT_TRUE(expected);
    const std::wstring sddl = win::SddlOf(expected->Get());
    EXPECT_EQ(made, (std::vector<std::pair<std::wstring, std::wstring>>{
                        {(data / L"Morvik").wstring(), sddl}, {(data / L"Morvik" / L"Logs").wstring(), sddl}}));

    // A standard user's run makes what it may, with the rights it inherits.
    made.clear();
    MyTools::InstallLog standard((data / L"Other" / L"setup.log").wstring(), false, record);
    EXPECT_TRUE(standard.Open());
    EXPECT_TRUE(made.empty());
}

// What a standard user may have put in an elevated run's way: a folder on the
// path that is a link, or a log file with a second name (a hard link to a
// file the user wants written). Each is refused with its reason and nothing
// is written where it points; a standard user's run, which can reach nothing
// it could not write itself, opens it as before.
struct PlantedCase {
    const char* what;
    // Makes the plant in folder; returns the log's path, or empty when the
    // plant cannot be made here.
    std::function<std::wstring(const std::filesystem::path& folder)> plant;
    DWORD code;
    std::function<std::wstring(const std::filesystem::path& folder)> text;
};

TEST(InstallLog, AnElevatedRunRefusesWhatAStandardUserPlanted) {
    const PlantedCase cases[] = {
        // A junction or a directory symbolic link (a standard user may make
        // a junction in any folder they can write). This Wine's
        // CreateSymbolicLinkW makes nothing and says it did: the acceptance
        // scenario unattended_log_links plants a Unix link instead.
        {"a folder on the way is a link",
         [](const std::filesystem::path& folder) -> std::wstring {
             std::filesystem::create_directory(folder / L"elsewhere");
             const std::wstring link = (folder / L"Morvik").wstring();
             if (!::CreateSymbolicLinkW(link.c_str(), (folder / L"elsewhere").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
                 return {};
             const DWORD attributes = ::GetFileAttributesW(link.c_str());
             if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return {};
             return (folder / L"Morvik" / L"setup.log").wstring();
         },
         win::kReparsePointEncountered,
         [](const std::filesystem::path& folder) {
             return L"\"" + (folder / L"Morvik").wstring() + L"\" is a junction or symbolic link";
         }},
        {"the log is a second name of another file",
         [](const std::filesystem::path& folder) -> std::wstring {
             test_support::WriteBytes(folder / L"elsewhere.dat", "kept");
             if (!::CreateHardLinkW((folder / L"setup.log").c_str(), (folder / L"elsewhere.dat").c_str(), nullptr))
                 return {};
             return (folder / L"setup.log").wstring();
         },
         ERROR_NOT_SUPPORTED,
         [](const std::filesystem::path& folder) {
             return L"\"" + (folder / L"setup.log").wstring() +
                    L"\" has 2 names (hard links); a log is written to a file of one name only";
         }},
    };
    for (const PlantedCase& row : cases) {
        SCOPED_TRACE(row.what);
        for (const bool elevated : {true, false}) {
            SCOPED_TRACE(RuleName(elevated));
            TempFolder folder;
            const std::wstring path = row.plant(folder.Path());
            if (path.empty()) {
                std::printf("  not planted here (%s): this system cannot make it\n", row.what);
                continue;
            }
            const std::vector<std::wstring> before = test_support::FilesBelow(folder.Path());
            MyTools::InstallLog log(path, elevated);
            if (elevated) {
                EXPECT_FALSE(log.Open());
                ASSERT_TRUE(log.Refusal());
                EXPECT_EQ(log.Refusal()->code, row.code);
                EXPECT_EQ(log.Refusal()->text, row.text(folder.Path()));
                log.Line(L"goes nowhere");
                EXPECT_EQ(test_support::FilesBelow(folder.Path()), before);
                EXPECT_EQ(test_support::FilesBelow(folder.Path() / L"elsewhere"), std::vector<std::wstring>{});
            } else {
                EXPECT_TRUE(log.Open());
                EXPECT_FALSE(log.Refusal());
            }
        }
    }
}

}  // namespace
