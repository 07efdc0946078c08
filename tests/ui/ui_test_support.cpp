#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "toolkit/application.h"

namespace ui_test {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kMainWindowTimeoutMs = 30000;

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


}  // namespace ui_test
