#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "ui/toolkit/application.h"

namespace ui_test {

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kTestKey = L"Software\\PanelSetupUiTests";
constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr DWORD kMainWindowTimeoutMs = 30000;

void RemoveTestKey() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    ::RegDeleteKeyW(HKEY_CURRENT_USER, kTestKey);
}

fs::path ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, length)).parent_path();
}

}  // namespace

namespace {

Watchdog* g_watchdog = nullptr;  // one at a time; the timer has no room for a pointer

BOOL CALLBACK CloseOne(HWND window, LPARAM) {
    if (!::IsWindowVisible(window)) return TRUE;
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

Watchdog::Watchdog(DWORD timeoutMs) : m_timer(::SetTimer(nullptr, 0, timeoutMs, &Watchdog::Tick)) {
    g_watchdog = this;
}

Watchdog::~Watchdog() {
    ::KillTimer(nullptr, m_timer);
    g_watchdog = nullptr;
}

void CALLBACK Watchdog::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_watchdog) return;
    g_watchdog->m_fired = true;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CloseOne, 0);
}

void RunMainWindow(TForm2& form, std::vector<Step> steps) {
    Watchdog watchdog(kMainWindowTimeoutMs);
    driver::Script script(std::move(steps), kMainWindowTimeoutMs - 5000);
    form.Show();
    while (!form.Closed() && toolkit::HandleOneMessage()) {
    }
    EXPECT_TRUE(script.Finished()) << "the script did not run to its end";
    EXPECT_FALSE(watchdog.Fired()) << "the windows did not close in time";
}

Step Do(std::function<void()> action) {
    return [action] {
        action();
        return true;
    };
}

Step OnWindow(const std::wstring& caption, std::function<void(HWND)> action) {
    return [caption, action] {
        const HWND window = driver::FindThreadWindow(toolkit::kFormClass, caption);
        if (!window || !::IsWindowEnabled(window)) return false;
        action(window);
        return true;
    };
}

Step AnswerMessageBox(int id, std::wstring* caption, std::wstring* text) {
    return [=] {
        const HWND box = driver::FindMessageBox();
        if (!box) return false;
        if (caption) *caption = driver::WindowText(box);
        if (text) *text = driver::MessageBoxText(box);
        driver::PressDialogButton(box, id);
        return true;
    };
}

void Click(const toolkit::Window& control) { ::PostMessageW(control.Handle(), BM_CLICK, 0, 0); }

void PressKey(const toolkit::Form& form, WPARAM key) {
    const HWND focus = ::GetFocus();
    driver::PostKey(key, focus && (focus == form.Handle() || ::IsChild(form.Handle(), focus)) ? focus : form.Handle());
}

std::vector<Step> AcceptLicence(TFormLicencjaDK& licence) {
    return {OnWindow(L"LICENSAFTALE", [&licence](HWND) { Click(licence.RadioButton1); }),
            [&licence] {
                if (!licence.BitBtn1.Enabled()) return false;
                Click(licence.BitBtn1);
                return true;
            }};
}

win::UniqueModule LoadFixture(const std::wstring& name) {
    const fs::path path = ProgramFolder() / (name + L".dll");
    win::UniqueModule module(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) ADD_FAILURE() << "cannot load fixture " << path.string();
    return module;
}

TempFolder::TempFolder() {
    static unsigned counter = 0;
    m_path = fs::temp_directory_path() /
             (L"ui-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

RedirectedUserHive::RedirectedUserHive(Kind kind) {
    RemoveTestKey();
    fs::create_directories(Desktop());
    fs::create_directories(Programs());
    const DWORD options = kind == Kind::Volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, m_key.Put(),
                          nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create the test key";
        return;
    }
    // The shell folders go in before the key is made the user hive; volatile
    // sub-keys, so that a volatile hive holds them too.
    HKEY folders = nullptr;
    if (::RegCreateKeyExW(m_key.Get(), kShellFolders, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &folders,
                          nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create the shell folders key";
        return;
    }
    ::RegCloseKey(folders);
    SetShellFolder(L"Desktop", Desktop().wstring());
    SetShellFolder(L"Programs", Programs().wstring());
    if (::RegOverridePredefKey(HKEY_CURRENT_USER, m_key.Get()) != ERROR_SUCCESS)
        ADD_FAILURE() << "cannot redirect HKEY_CURRENT_USER";
}

RedirectedUserHive::~RedirectedUserHive() {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    m_key.Reset();
    RemoveTestKey();
}

void RedirectedUserHive::SetShellFolder(const wchar_t* name, const std::wstring& value) const {
    const LSTATUS status =
        ::RegSetKeyValueW(m_key.Get(), kShellFolders, name, REG_SZ, value.c_str(),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS) ADD_FAILURE() << "cannot set the shell folder value: " << status;
}

std::wstring ReadValue(HKEY key, const std::wstring& subKey, const std::wstring& valueName) {
    wchar_t data[1024];
    DWORD bytes = sizeof data;
    if (::RegGetValueW(key, subKey.c_str(), valueName.c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
        return L"<absent>";
    return data;
}

Link LoadLink(const fs::path& file) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> persist;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, persist.PutVoid())) || FAILED(persist->Load(file.c_str(), STGM_READ)))
        return Link{L"<cannot load " + file.wstring() + L">", {}, {}};
    Link result;
    wchar_t text[MAX_PATH] = L"";
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    result.path = text;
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

}  // namespace ui_test
