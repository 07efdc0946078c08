/*
 * Gives the suites fixture bytes, throw-away files, a throw-away user hive and plain read-back of
 * what the code under test wrote. The readers of a single item turn failure into marker text such
 * as "<no file>" or "<absent>", so a comparison fails with a readable value. Cleanup hangs on
 * object lifetime: TempFolder deletes its folder, and RedirectedUserHive undoes its redirection
 * before it deletes its key. The names of both carry the process id, so test programs running at
 * the same time keep apart.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shobjidl.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "win/paths.h"
#include "win/resource.h"

namespace test_support {

namespace {

// WINAPI: on 32-bit Windows a start routine of the wrong calling convention
// corrupts the stack.
DWORD WINAPI RunFunction(void* function) {
    (*static_cast<const std::function<void()>*>(function))();
    return 0;
}

}  // namespace

// Hands the thread the address of function, not a copy; this holds because the wait does not end
// before the thread has. If the thread cannot be created, the assertion leaves here and function
// has not run.
void RunOnOwnThread(const std::function<void()>& function) {
    const win::UniqueHandle thread{
        ::CreateThread(nullptr, 0, RunFunction, const_cast<std::function<void()>*>(&function), 0, nullptr)};
    ASSERT_NE(thread.Get(), nullptr);
    ::WaitForSingleObject(thread.Get(), INFINITE);
}

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Every test program lies in a folder of its suite beside the one that holds
// the fixture modules, each built once for all suites.
fs::path FixtureFolder() { return fs::path(win::ModulePath()).parent_path().parent_path() / L"fixtures"; }

std::wstring TestKey() { return L"Software\\PanelSetupTests-" + std::to_wstring(::GetCurrentProcessId()); }

// Works on whatever HKEY_CURRENT_USER means at the moment, so it must run while no redirection is
// in force. The results are ignored, as there is usually no key left to remove.
void RemoveTestKey() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, TestKey().c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, TestKey().c_str());
}

}  // namespace

fs::path FixturePath(const std::wstring& name) { return FixtureFolder() / (name + L".dll"); }

win::UniqueModule LoadFixture(const std::wstring& name) {
    const fs::path path = FixturePath(name);
    win::UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) ADD_FAILURE() << "cannot load fixture " << path.string();
    return module;
}

std::string EntryBytes(HMODULE module, const std::wstring& entryName) {
    const auto entry = win::FindResourceBytes(module, entryName.c_str(), RT_RCDATA);
    if (!entry || !*entry) return "<no entry>";
    return std::string(static_cast<const char*>((*entry)->data), (*entry)->size);
}

::testing::AssertionResult HasEntryBytes(const fs::path& file, HMODULE module, const std::wstring& entryName) {
    // A missing file and a missing entry give different markers, so the two never pass as equal:
    // "<no file>" and "<no entry>" differ from byte 4.
    const std::string written = ReadBytes(file);
    const std::string entry = EntryBytes(module, entryName);
    if (written == entry) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < written.size() && at < entry.size() && written[at] == entry[at]) ++at;
    return ::testing::AssertionFailure() << file.string() << " has " << written.size() << " bytes, the entry "
                                         << entry.size() << "; they differ from byte " << at;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<no file>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TempFolder::TempFolder() {
    // Lets one process hold several folders: process 4711 gets panel-setup-test-4711-1, then -2.
    // Process ids come round again, hence the removal of leftovers before the folder is made.
    static unsigned counter = 0;
    m_path = fs::temp_directory_path() /
             (L"panel-setup-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // A throw from a destructor would end the program, so a folder that cannot be removed stays
    // behind silently.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

// The key is created through the real hive and redirected to only as the last step. ASSERT macros
// do not compile in a constructor, so each failure is added by hand.
RedirectedUserHive::RedirectedUserHive(Kind kind, ShellFolders shellFolders) {
    RemoveTestKey();
    if (shellFolders == ShellFolders::InTempFolder) {
        m_folders.emplace();
        fs::create_directories(Desktop());
        fs::create_directories(Programs());
    }
    const DWORD options = kind == Kind::Volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE;
    const LSTATUS status = ::RegCreateKeyExW(HKEY_CURRENT_USER, TestKey().c_str(), 0, nullptr, options,
                                             KEY_ALL_ACCESS, nullptr, m_key.Put(), nullptr);
    if (status != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create the test key: " << status;
        return;
    }
    if (m_folders) {
        // The shell folders go in before the key is made the user hive;
        // volatile sub-keys, so that a volatile hive holds them too.
        HKEY folders = nullptr;
        if (::RegCreateKeyExW(m_key.Get(), kShellFolders, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &folders,
                              nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot create the shell folders key";
            return;
        }
        ::RegCloseKey(folders);
        SetShellFolder(L"Desktop", Desktop().wstring());
        SetShellFolder(L"Programs", Programs().wstring());
    }
    if (::RegOverridePredefKey(HKEY_CURRENT_USER, m_key.Get()) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot redirect HKEY_CURRENT_USER";
    }
}

// The redirection must go first: with it still in force, RemoveTestKey would look for the test key
// inside the test key itself and leave the real one behind.
RedirectedUserHive::~RedirectedUserHive() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    m_key.Reset();
    RemoveTestKey();
}

void RedirectedUserHive::SetShellFolder(const wchar_t* name, const std::wstring& value) const {
    // Writes through m_key, so it works before and after the redirection. The size is in bytes
    // with the terminating null: a 4-character path takes 10.
    const LSTATUS status = ::RegSetKeyValueW(m_key.Get(), kShellFolders, name, REG_SZ, value.c_str(),
                                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) ADD_FAILURE() << "cannot set the shell folder value: " << status;
}

std::wstring ReadValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName) {
    wchar_t data[1024];
    DWORD bytes = sizeof data;
    // A value that is not a string, or does not fit the 1024 characters, also reads as "<absent>".
    if (::RegGetValueW(key, subKey.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS) {
        return L"<absent>";
    }
    return data;
}

std::vector<std::wstring> FilesBelow(const fs::path& folder) {
    std::vector<std::wstring> files;
    if (!fs::exists(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        std::wstring relative = item.path().lexically_relative(folder).wstring();
        std::replace(relative.begin(), relative.end(), L'/', L'\\');
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

Link LoadLink(const std::filesystem::path& file) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> persist;
    // The calling thread must have COM started, or the creation fails and the link reads as not
    // loadable. The order matters, as each call uses the pointer filled by the one before.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, persist.PutVoid())) || FAILED(persist->Load(file.c_str(), STGM_READ)))
        return Link{L"<cannot load " + file.wstring() + L">", {}, {}};
    Link result;
    wchar_t text[MAX_PATH] = L"";
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    result.path = text;
    // Emptied before each getter, so that one that writes nothing gives an empty field and not the
    // text of the field before.
    text[0] = L'\0';
    link->GetArguments(text, MAX_PATH);
    result.arguments = text;
    text[0] = L'\0';
    link->GetWorkingDirectory(text, MAX_PATH);
    result.workingFolder = text;
    return result;
}

void PrintTo(const Link& link, std::ostream* out) {
    *out << "{path " << testing::PrintToString(link.path) << ", arguments " << testing::PrintToString(link.arguments)
         << ", working folder " << testing::PrintToString(link.workingFolder) << "}";
}

}  // namespace test_support
