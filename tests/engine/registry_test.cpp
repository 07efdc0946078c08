// Registry string values written under a throw-away key that stands in for
// the current user's hive.
#include <gtest/gtest.h>

#include "engine/MyTools.h"
#include "test_support.h"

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

}  // namespace
