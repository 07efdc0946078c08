// The windows' tests run on one user-interface thread with COM, as the
// program does.
#include <windows.h>

#include <gtest/gtest.h>

#include "ui/toolkit/application.h"

namespace {

// On an X server without a window manager Wine waits two seconds for every
// hidden window to be withdrawn. Windows that Wine places itself need no
// such wait; the setting is this test program's alone and harmless on Windows.
void UnmanagedWindowsUnderWine() {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\ui_tests.exe\\X11 Driver", 0, nullptr, 0,
                          KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    static const wchar_t kNo[] = L"N";
    ::RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo), sizeof kNo);
    ::RegCloseKey(key);
}

}  // namespace

int main(int argc, char** argv) {
    UnmanagedWindowsUnderWine();
    testing::InitGoogleTest(&argc, argv);
    toolkit::Application application;
    return RUN_ALL_TESTS();
}
