// Registry string values written under a throw-away key that stands in for
// the current user's hive.
#include <gtest/gtest.h>

#include "engine/MyTools.h"
#include "test_support.h"
#include "win/registry_key.h"

namespace {

using test_support::ReadValue;
using test_support::RedirectedUserHive;

constexpr const wchar_t* kLocales = L"SOFTWARE\\Borland\\Locales";

TEST(WriteRegString, AFullPathIsOneValueName) {
    RedirectedUserHive hive;
    const std::wstring name = L"C:\\Program Files\\Morvik\\tarvo.exe";
    ASSERT_TRUE(MyTools::WriteRegString(kLocales, name, L"DLL"));
    EXPECT_EQ(ReadValue(hive.Key(), kLocales, name), L"DLL");
    // Backslashes and the colon did not make keys.
    HKEY sub = nullptr;
    EXPECT_EQ(::RegOpenKeyExW(hive.Key(), L"SOFTWARE\\Borland\\Locales\\C:", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
}

TEST(WriteRegString, StoresREG_SZWithItsTerminator) {
    RedirectedUserHive hive;
    const std::wstring data = L"Dansk \u00e6\u00f8\u00e5";
    ASSERT_TRUE(MyTools::WriteRegString(L"Software\\A\\B", L"v", data));
    HKEY raw = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(hive.Key(), L"Software\\A\\B", 0, KEY_READ, &raw), ERROR_SUCCESS);
    win::UniqueKey key(raw);
    DWORD type = 0;
    wchar_t stored[64] = {};
    DWORD bytes = sizeof stored;
    ASSERT_EQ(::RegQueryValueExW(key.Get(), L"v", nullptr, &type, reinterpret_cast<BYTE*>(stored), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, (data.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(stored), data);
}

TEST(WriteRegString, ReplacesAnEarlierValue) {
    RedirectedUserHive hive;
    ASSERT_TRUE(MyTools::WriteRegString(kLocales, L"C:\\x\\tarvo.exe", L"ENU"));
    ASSERT_TRUE(MyTools::WriteRegString(kLocales, L"C:\\x\\tarvo.exe", L"DLL"));
    EXPECT_EQ(ReadValue(hive.Key(), kLocales, L"C:\\x\\tarvo.exe"), L"DLL");
}

TEST(WriteRegString, ARefusedKeyIsFalse) {
    // Below a volatile key only volatile keys may be made; the write's
    // ordinary key is refused by the registry itself.
    RedirectedUserHive hive(RedirectedUserHive::Kind::Volatile);
    EXPECT_FALSE(MyTools::WriteRegString(kLocales, L"C:\\x\\tarvo.exe", L"DLL"));
    EXPECT_EQ(ReadValue(hive.Key(), kLocales, L"C:\\x\\tarvo.exe"), L"<absent>");
}

// A read tells a value that is not there from one that cannot be read: the
// removal keeps what it cannot read, and removes nothing it only guessed at.
TEST(RegistryKey, AReadTellsAbsentFromFailed) {
    RedirectedUserHive hive;
    win::RegistryKey key;
    ASSERT_EQ(key.Create(hive.Key(), L"Values", KEY_ALL_ACCESS), ERROR_SUCCESS);
    const auto setRaw = [&](const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
    };
    ASSERT_EQ(key.SetString(L"text", L"DLL"), ERROR_SUCCESS);
    setRaw(L"expand", REG_EXPAND_SZ, L"%WINDIR%", 9 * sizeof(wchar_t));
    setRaw(L"unended", REG_SZ, L"ENU", 3 * sizeof(wchar_t));  // stored without its null
    setRaw(L"empty", REG_SZ, L"", sizeof(wchar_t));
    ASSERT_EQ(key.SetDword(L"number", 1), ERROR_SUCCESS);
    win::RegistryKey blind;  // opened without the right to read values
    ASSERT_EQ(blind.Open(hive.Key(), L"Values", KEY_SET_VALUE), ERROR_SUCCESS);

    const struct {
        const char* name;
        const win::RegistryKey& key;
        const wchar_t* value;
        std::optional<std::wstring> read;  // when it can be read
        unsigned long code;                // why not, when not
    } cases[] = {
        {"text", key, L"text", L"DLL", 0},
        {"a text to expand is another type", key, L"expand", std::nullopt, ERROR_UNSUPPORTED_TYPE},
        {"without its null", key, L"unended", L"ENU", 0},
        {"empty", key, L"empty", L"", 0},
        {"absent", key, L"missing", std::nullopt, 0},
        {"not text", key, L"number", std::nullopt, ERROR_UNSUPPORTED_TYPE},
        {"no right to read", blind, L"text", std::nullopt, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const win::Result<std::optional<std::wstring>> read = c.key.QueryString(c.value);
        ASSERT_EQ(static_cast<bool>(read), c.code == 0) << testing::PrintToString(read.Why().text);
        if (read) {
            EXPECT_EQ(*read, c.read);
        } else {
            EXPECT_EQ(read.Why().code, c.code);
        }
    }
}

}  // namespace
