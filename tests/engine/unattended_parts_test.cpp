// The engine's parts of an unattended installation: the Active Setup key and
// its command, run as Windows runs it for a user who logs on later, and the
// log that /LOG asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/locale_value.h"
#include "engine/MyTools.h"
#include "engine/active_setup.h"
#include "engine/install_log.h"
#include "test_support.h"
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

// Appended, UTF-8, each line with its time; a second log on the same file
// adds to it.
TEST(InstallLog, AppendsTimedUtf8Lines) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / L"setup.log";
    {
        MyTools::InstallLog log(path.wstring());
        ASSERT_TRUE(log.Open());
        log.Line(L"first \u00c6r\u00f8");
    }
    MyTools::InstallLog(path.wstring()).Line(L"second");
    const std::string text = ReadFile(path);
    ASSERT_EQ(text.size(), 2 * 25 + std::string("first \xC3\x86r\xC3\xB8\r\nsecond\r\n").size()) << text;
    EXPECT_EQ(text.substr(25, 13), "first \xC3\x86r\xC3\xB8\r\n");
    EXPECT_EQ(text.substr(25 + 13 + 25), "second\r\n");
    EXPECT_EQ(text[4], '-');
    EXPECT_EQ(text[13], ':');
}

// A log in a folder that a new PC lacks makes the folder with its parents;
// one that cannot be opened (its folder would lie under a file) is no log:
// its lines go nowhere, quietly, and nothing is left behind.
TEST(InstallLog, MakesItsFolderOrIsNoLog) {
    TempFolder folder;
    const std::filesystem::path missing = folder.Path() / L"ProgramData" / L"Morvik" / L"setup.log";
    {
        MyTools::InstallLog log(missing.wstring());
        EXPECT_TRUE(log.Open());
        log.Line(L"made");
    }
    EXPECT_EQ(ReadFile(missing).substr(25), "made\r\n");

    test_support::WriteBytes(folder.Path() / L"a file", "x");
    MyTools::InstallLog log((folder.Path() / L"a file" / L"sub" / L"setup.log").wstring());
    EXPECT_FALSE(log.Open());
    log.Line(L"goes nowhere");
    EXPECT_EQ(test_support::ReadBytes(folder.Path() / L"a file"), "x");
}

}  // namespace
