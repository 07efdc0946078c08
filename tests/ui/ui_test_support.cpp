/*
 * Drives the toolkit's windows in the tests with posted input while the real message loop runs.
 * RunMainWindow hands the steps to a script and pumps messages until the form closes; a step
 * returns false while its window or control is not ready and true once it has acted.
 */
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "toolkit/application.h"

namespace ui_test {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kMainWindowTimeoutMs = 25000;

}  // namespace

void RunMainWindow(TForm2& form, std::vector<Step> steps) {
    driver::Script script(std::move(steps), kMainWindowTimeoutMs);
    form.Show();
    while (!form.Closed() && toolkit::HandleOneMessage()) {
    }
    EXPECT_TRUE(script.Finished()) << "the script did not run to its end";
    EXPECT_FALSE(script.TimedOut()) << "the windows did not close in time";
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
        // A disabled window, such as an owner behind its modal dialog, counts as not ready.
        if (!window || !::IsWindowEnabled(window)) return false;
        action(window);
        return true;
    };
}

void Click(const toolkit::Window& control) { ::PostMessageW(control.Handle(), BM_CLICK, 0, 0); }

void PressKey(const toolkit::Form& form, WPARAM key) {
    // IsChild is false for the form itself, hence the separate comparison.
    const HWND focus = ::GetFocus();
    driver::PostKey(key, focus && (focus == form.Handle() || ::IsChild(form.Handle(), focus)) ? focus : form.Handle());
}

// The steps hold the dialog by reference, so it must outlive them.
std::vector<Step> AcceptLicence(TFormLicencjaDK& licence) {
    return {OnWindow(L"LICENSAFTALE", [&licence](HWND) { Click(licence.RadioButton1); }),
            [&licence] {
                // The first click is only posted, so the button may still be disabled here.
                if (!licence.BitBtn1.Enabled()) return false;
                Click(licence.BitBtn1);
                return true;
            }};
}

}  // namespace ui_test
