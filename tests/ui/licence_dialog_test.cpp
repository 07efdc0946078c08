// The licence dialog on its own: its result for each way it closes, and the
// choice kept between showings, as the one dialog of the program keeps it.
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace test_support;
using namespace ui_test;

namespace {

// Shows the dialog as the main window's Next does, while the steps act on it.
bool ShowWith(TFormLicencjaDK& licence, std::vector<Step> steps) {
    // The script is built before the dialog opens because ShowLicenceAgreement returns only with
    // the dialog's result, so nothing after that call could press its buttons.
    driver::Script script(std::move(steps));
    const bool accepted = licence.ShowLicenceAgreement();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.TimedOut());
    EXPECT_FALSE(licence.Visible());
    return accepted;
}

Step Shown(TFormLicencjaDK& licence, std::function<void()> action) {
    // The step answers false while the dialog is hidden and does nothing, so it can be tried again
    // until the dialog appears. The action is copied into the step, which outlives this call. The
    // dialog is held by reference and must outlive the script.
    return [&licence, action] {
        if (!licence.Visible()) return false;
        action();
        return true;
    };
}

}  // namespace

TEST(LicenceDialog, StartsNotAcceptedWithTheAgreementShown) {
    TFormLicencjaDK licence;
    EXPECT_EQ(licence.Caption(), L"LICENSAFTALE");
    EXPECT_EQ(licence.RadioButton1.Caption(), L"Accepter ");
    EXPECT_EQ(licence.RadioButton2.Caption(), L"Acceptere ikke");
    EXPECT_EQ(licence.BitBtn1.Caption(), L"N\u00e6ste ");
    EXPECT_EQ(licence.BitBtn2.Caption(), L"Annuller");
    EXPECT_FALSE(licence.RadioButton1.Checked());
    EXPECT_TRUE(licence.RadioButton2.Checked());
    EXPECT_FALSE(licence.BitBtn1.Enabled());

    // A centred title, then eleven clauses "1)" to "11)" in order; continuation
    // lines indented by three spaces.
    const std::vector<std::wstring> lines = licence.Memo1.Lines();
    ASSERT_FALSE(lines.empty());
    // Both searches give the same index when nothing but spaces stands before the title. An index
    // above 10 means at least eleven of them.
    EXPECT_EQ(lines[0].find_first_not_of(L' '), lines[0].find(L"LICENSAFTALE"));
    EXPECT_GT(lines[0].find(L"LICENSAFTALE"), 10u);
    int clause = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        if (line.empty()) continue;
        // The number looked for is one above the last clause found, so clauses count only in
        // order. After clause 2, "3) " moves on, while "5) " falls through to the indentation
        // check and fails there.
        if (line.starts_with(std::to_wstring(clause + 1) + L") ")) {
            ++clause;
            continue;
        }
        // The fourth character is read only after three spaces have matched. For a line of exactly
        // three spaces it is the string's terminating null.
        EXPECT_TRUE(line.starts_with(L"   ") && line[3] != L' ') << "line " << i << " after clause " << clause;
    }
    EXPECT_EQ(clause, 11);
}

TEST(LicenceDialog, ResultForEachWayOfClosing) {
    struct Case {
        const char* name;
        bool accept;  // "Accepter " chosen first
        std::function<void(TFormLicencjaDK&)> close;
        bool result;
    };
    const Case cases[] = {
        {"Next", true, [](TFormLicencjaDK& d) { Click(d.BitBtn1); }, true},
        {"Enter", true, [](TFormLicencjaDK& d) { PressKey(d, VK_RETURN); }, true},
        {"Cancel", true, [](TFormLicencjaDK& d) { Click(d.BitBtn2); }, false},
        {"Esc", true, [](TFormLicencjaDK& d) { PressKey(d, VK_ESCAPE); }, false},
        {"close box", true, [](TFormLicencjaDK& d) { ::PostMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {"Esc, not accepted", false, [](TFormLicencjaDK& d) { PressKey(d, VK_ESCAPE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, because the choice stays in the object from one showing to
        // the next and would leak into the following case.
        TFormLicencjaDK licence;
        std::vector<Step> steps;
        if (c.accept) {
            steps.push_back(Shown(licence, [&] { Click(licence.RadioButton1); }));
            // The cases that accept wait here until Next is enabled, so that a click or Enter does
            // not come before the choice has taken effect.
            steps.push_back([&] { return licence.BitBtn1.Enabled(); });
        }
        steps.push_back(Shown(licence, [&] { c.close(licence); }));
        EXPECT_EQ(ShowWith(licence, std::move(steps)), c.result);
    }
}

TEST(LicenceDialog, EnterDoesNothingWhileNextIsDisabled) {
    TFormLicencjaDK licence;
    // Starts false, so the test fails if the step that looks at the dialog does not run.
    bool stillOpen = false;
    EXPECT_FALSE(ShowWith(licence, {Shown(licence, [&] { PressKey(licence, VK_RETURN); }),
                                    Do([&] { stillOpen = licence.Visible(); }),
                                    Do([&] { Click(licence.BitBtn2); })}));
    EXPECT_TRUE(stillOpen);
}

TEST(LicenceDialog, ChoosingEnablesNextOnlyForAccept) {
    TFormLicencjaDK licence;
    // Both flags start opposite to what is expected, so a step that does not run cannot pass for a
    // correct button state.
    bool afterAccept = false;
    bool afterDecline = true;
    ShowWith(licence, {Shown(licence, [&] { Click(licence.RadioButton1); }),
                       Do([&] { afterAccept = licence.BitBtn1.Enabled(); }),
                       Do([&] { Click(licence.RadioButton2); }),
                       Do([&] { afterDecline = licence.BitBtn1.Enabled(); }),
                       Do([&] { Click(licence.BitBtn2); })});
    EXPECT_TRUE(afterAccept);
    EXPECT_FALSE(afterDecline);
}

TEST(LicenceDialog, ChoiceStaysBetweenShowings) {
    TFormLicencjaDK licence;
    // Accepted, then cancelled: false, and the next showing starts accepted.
    EXPECT_FALSE(ShowWith(licence, {Shown(licence, [&] { Click(licence.RadioButton1); }),
                                    [&] { return licence.BitBtn1.Enabled(); },
                                    Do([&] { Click(licence.BitBtn2); })}));
    bool acceptedAtShow = false;
    bool nextEnabledAtShow = false;
    // No radio button is pressed in this second showing. Enter can accept only because the choice
    // and the enabled Next carried over from the cancelled one.
    EXPECT_TRUE(ShowWith(licence, {Shown(licence, [&] {
                                       acceptedAtShow = licence.RadioButton1.Checked();
                                       nextEnabledAtShow = licence.BitBtn1.Enabled();
                                       PressKey(licence, VK_RETURN);
                                   })}));
    EXPECT_TRUE(acceptedAtShow);
    EXPECT_TRUE(nextEnabledAtShow);
}
