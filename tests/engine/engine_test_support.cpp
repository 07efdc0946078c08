#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine_test {

namespace {

constexpr const wchar_t* kTestKey = L"Software\\PanelSetupEngineTests";

std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

void RemoveTestKey() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kTestKey);
}

}  // namespace

win::UniqueModule LoadFixture(const std::wstring& name) {
    const std::filesystem::path path = ProgramFolder() / (name + L".dll");
    win::UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) ADD_FAILURE() << "cannot load fixture " << path.string();
    return module;
}

std::string EntryBytes(HMODULE module, const std::wstring& entryName) {
    HRSRC info = ::FindResourceW(module, entryName.c_str(), RT_RCDATA);
    if (!info) return "<no entry>";
    const void* data = ::LockResource(::LoadResource(module, info));
    return std::string(static_cast<const char*>(data), ::SizeofResource(module, info));
}

::testing::AssertionResult HasEntryBytes(const std::filesystem::path& file, HMODULE module,
                                         const std::wstring& entryName) {
    const std::string written = ReadBytes(file);
    const std::string entry = EntryBytes(module, entryName);
    if (written == entry) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < written.size() && at < entry.size() && written[at] == entry[at]) ++at;
    return ::testing::AssertionFailure() << file.string() << " has " << written.size() << " bytes, the entry "
                                         << entry.size() << "; they differ from byte " << at;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::wstring> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::wstring> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        std::wstring relative = item.path().lexically_relative(folder).wstring();
        for (wchar_t& c : relative) {
            if (c == L'/') c = L'\\';
        }
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

TempFolder::TempFolder() {
    static unsigned counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             (L"engine-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

RedirectedUserHive::RedirectedUserHive(Kind kind) {
    RemoveTestKey();
    const DWORD options = kind == Kind::Volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE;
    const LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, options, KEY_ALL_ACCESS, nullptr,
                                             m_key.Put(), nullptr);
    if (status != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create the test key: " << status;
        return;
    }
    if (::RegOverridePredefKey(HKEY_CURRENT_USER, m_key.Get()) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot redirect HKEY_CURRENT_USER";
    }
}

RedirectedUserHive::~RedirectedUserHive() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    m_key.Reset();
    RemoveTestKey();
}

std::wstring ReadValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName) {
    wchar_t data[1024];
    DWORD bytes = sizeof data;
    if (::RegGetValueW(key, subKey.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS) {
        return L"<absent>";
    }
    return data;
}

}  // namespace engine_test
