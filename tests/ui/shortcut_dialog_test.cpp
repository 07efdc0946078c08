// The shortcut dialog creating exactly the chosen links, read back from disk,
// with the user's shell folders in a throw-away hive and folder.
#include <gtest/gtest.h>

#include <fstream>

#include "ui_test_support.h"

using namespace test_support;
using namespace ui_test;
namespace fs = std::filesystem;

namespace {

class ShortcutDialogTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_app);
        std::ofstream(m_app / L"Tarvo.exe") << "MZ";
        // The folder field as Browse leaves it; the dialog reads it at the click.
        m_windows.Form2.Edit1.SetCaption(m_app.wstring());
        m_windows.Form2.RG1Click();
    }

    // Shows the dialog as the main window does after a successful run.
    int ShowWith(std::vector<Step> steps) {
        driver::Script script(std::move(steps));
        const int result = m_windows.Form3.ShowModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_FALSE(m_windows.Form3.Visible());
        return result;
    }

    Step Shown(std::function<void(TForm3&)> action) {
        return [this, action] {
            if (!m_windows.Form3.Visible()) return false;
            action(m_windows.Form3);
            return true;
        };
    }

    Link ExpectedLink() const { return Link{(m_app / L"Tarvo.exe").wstring(), L" ", m_app.wstring()}; }
    fs::path DesktopLink() const { return m_hive.Desktop() / L"Tarvo.lnk"; }
    fs::path GroupLink() const { return m_hive.Programs() / L"Morvik" / L"Tarvo.lnk"; }

    UserHive m_hive;
    TempFolder m_folder;
    fs::path m_app = m_folder.Path() / L"Morvik ORBANT";
    Windows m_windows;
};

}  // namespace

TEST_F(ShortcutDialogTest, CreatesExactlyTheChosenLinks) {
    struct Case {
        const char* name;
        bool desktop;
        bool startMenu;
        std::function<void(TForm3&)> close;
        int result;
        bool desktopLink;
        bool groupLink;
    };
    const auto yes = [](TForm3& d) { Click(d.BitBtn1); };
    const Case cases[] = {
        {"both, Yes", true, true, yes, toolkit::mrOk, true, true},
        {"both, Enter", true, true, [](TForm3& d) { PressKey(d, VK_RETURN); }, toolkit::mrOk, true, true},
        {"desktop only", true, false, yes, toolkit::mrOk, true, false},
        {"Start menu only", false, true, yes, toolkit::mrOk, false, true},
        {"none", false, false, yes, toolkit::mrOk, false, false},
        {"No", true, true, [](TForm3& d) { Click(d.BitBtn2); }, toolkit::mrNo, false, false},
        {"Esc", true, true, [](TForm3& d) { PressKey(d, VK_ESCAPE); }, toolkit::mrNo, false, false},
        {"close box", true, true, [](TForm3& d) { ::PostMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         toolkit::mrCancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_hive.Desktop());
        fs::remove_all(m_hive.Programs());
        fs::create_directories(m_hive.Desktop());
        fs::create_directories(m_hive.Programs());
        EXPECT_EQ(ShowWith({Shown([&](TForm3& d) {
                                // As the user leaves the boxes: a click on each one to change.
                                if (d.CheckBox1.Checked() != c.desktop) Click(d.CheckBox1);
                                if (d.CheckBox2.Checked() != c.startMenu) Click(d.CheckBox2);
                            }),
                            [&] {
                                TForm3& d = m_windows.Form3;
                                return d.CheckBox1.Checked() == c.desktop && d.CheckBox2.Checked() == c.startMenu;
                            },
                            Shown(c.close)}),
                  c.result);

        std::vector<std::wstring> desktop, programs;
        if (c.desktopLink) desktop.push_back(L"Tarvo.lnk");
        if (c.groupLink) programs.push_back(L"Morvik\\Tarvo.lnk");
        EXPECT_EQ(FilesBelow(m_hive.Desktop()), desktop);
        EXPECT_EQ(FilesBelow(m_hive.Programs()), programs);
        // The group folder comes only with the Start-menu link.
        EXPECT_EQ(fs::exists(m_hive.Programs() / L"Morvik"), c.groupLink);
        if (c.desktopLink) {
            EXPECT_EQ(LoadLink(DesktopLink()), ExpectedLink());
        }
        if (c.groupLink) {
            EXPECT_EQ(LoadLink(GroupLink()), ExpectedLink());
        }
        // The boxes keep the state the user left.
        EXPECT_EQ(m_windows.Form3.CheckBox1.Checked(), c.desktop);
        EXPECT_EQ(m_windows.Form3.CheckBox2.Checked(), c.startMenu);
    }
}

TEST_F(ShortcutDialogTest, ALinkErrorIsReportedAndTheDialogClosesWithoutTheSecondLink) {
    const fs::path gone = m_folder.Path() / L"gone";
    m_hive.SetShellFolder(L"Desktop", gone.wstring());
    std::wstring caption, text;
    EXPECT_EQ(ShowWith({Shown([](TForm3& d) { Click(d.BitBtn1); }), driver::AnswerMessageBox(IDOK, &caption, &text)}),
              toolkit::mrOk);
    EXPECT_EQ(caption, L"ui_tests");
    EXPECT_EQ(text.rfind(L"Unable to save the shortcut " + gone.wstring(), 0), 0u) << testing::PrintToString(text);
    EXPECT_FALSE(fs::exists(m_hive.Programs() / L"Morvik"));
}

// Keys pressed before the dialog appeared (a second Enter on the licence,
// typed while the run went on) wait in the queue; they must not answer a
// question the person has not seen. A key pressed once it shows still does.
TEST_F(ShortcutDialogTest, AKeyQueuedBeforeTheDialogShowsDoesNotAnswerIt) {
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}, WPARAM{VK_SPACE}}) {
        SCOPED_TRACE(key);
        fs::remove_all(m_hive.Desktop());
        fs::remove_all(m_hive.Programs());
        fs::create_directories(m_hive.Desktop());
        fs::create_directories(m_hive.Programs());
        PressKey(m_windows.Form3, key);
        bool stillAsking = false;
        const int result = ShowWith({Shown([](TForm3&) {}), Shown([&](TForm3& d) {
                                         stillAsking = d.Visible();
                                         PressKey(d, VK_RETURN);
                                     })});
        EXPECT_TRUE(stillAsking);
        EXPECT_EQ(result, toolkit::mrOk);
        EXPECT_TRUE(fs::exists(DesktopLink()));
    }
}
