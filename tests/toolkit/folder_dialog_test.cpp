/*
 * Drives the modal folder dialog behind SelectDirectory with window messages and checks what it
 * shows, what it returns and what it leaves on the disk. The call does not return until the dialog
 * closes, so a test builds its driver::Script first; the steps then find the dialog, read or fill
 * its controls and post the message that ends it. Results travel back through variables the steps
 * capture by reference, and the test compares them after the call. The fixture rebuilds a small
 * folder tree under the temp directory, and the parameterised suite at the end runs refused names
 * through the same steps.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "driver.h"
#include "toolkit/toolkit.h"

using namespace toolkit;
namespace fs = std::filesystem;

namespace {

class FolderDialogTest : public testing::Test {
protected:
    // Clears the tree before building it, because a run that broke off before TearDown could leave
    // folders behind. A leftover "new", for instance, would spoil the tests that expect it to be
    // missing.
    void SetUp() override {
        root = fs::temp_directory_path() / L"toolkit-folder-dialog";
        fs::remove_all(root);
        fs::create_directories(root / L"existing" / L"inner");
    }
    void TearDown() override { fs::remove_all(root); }

    // Looks the window up afresh by class and caption. The steps take null to mean that the dialog
    // is not open yet.
    static HWND Dialog() { return driver::FindThreadWindow(L"ToolkitForm", kSelectDirectoryCaption); }
    static HWND NameField(HWND dialog) { return driver::FindChild(dialog, L"Edit"); }

    // Steps: wait for the dialog, type into its name field, press OK.
    static driver::Script::Step TypeAndConfirm(std::wstring text) {
        // Captures the text by value, because the step runs long after the argument of
        // TypeAndConfirm has gone.
        return [text] {
            const HWND dialog = Dialog();
            // A step that returns false is not done and is tried again, which is how the script
            // waits for the dialog.
            if (!dialog) return false;
            ::SetWindowTextW(NameField(dialog), text.c_str());
            ::PostMessageW(driver::FindChild(dialog, L"Button", L"OK"), BM_CLICK, 0, 0);
            // The click is posted and not sent. OK may open a question or error box, and a sent
            // click would keep this step from returning until that box was closed.
            return true;
        };
    }
    // Answers the question box, noting its text.
    driver::Script::Step Answer(int button) { return driver::AnswerMessageBox(button, &questionCaption, &question); }

    fs::path root;
    // Stays empty unless an Answer step has read a question box. The refusal test compares this
    // with its asked flag.
    std::wstring question;
    std::wstring questionCaption;
};

}  // namespace

TEST_F(FolderDialogTest, OpensOnTheStartFolder) {
    std::wstring shown, caption;
    HWND tree = nullptr, drives = nullptr, help = nullptr;
    driver::Script script({[&] {
        const HWND dialog = Dialog();
        if (!dialog) return false;
        shown = driver::WindowText(NameField(dialog));
        tree = driver::FindChild(dialog, L"SysTreeView32");
        drives = driver::FindChild(dialog, L"ComboBox");
        help = driver::FindChild(dialog, L"Button", L"Help");
        ::PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
    }});
    // The start folder ends in a backslash while the name field is expected to show it without
    // one. The caller's string must still come back with it, hence the copy in start.
    std::wstring folder = (root / L"existing" / L"inner\\").wstring();
    const std::wstring start = folder;
    EXPECT_FALSE(SelectDirectory(folder));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(folder, start);  // unchanged when not confirmed
    EXPECT_EQ(shown, (root / L"existing" / L"inner").wstring());
    EXPECT_NE(tree, nullptr);
    EXPECT_NE(drives, nullptr);
    EXPECT_EQ(help, nullptr);
}

TEST_F(FolderDialogTest, OpensWhereTheFolderWouldBe) {
    // The tree opens at the nearest existing folder, selected and expanded;
    // the name field holds the whole folder, the missing rest included.
    struct Case {
        // start goes into SelectDirectory, selected is the folder whose tree item should be
        // chosen, and field is the full text expected in the name field.
        const char* name;
        fs::path start, selected, field;
        bool expanded;  // a folder without subfolders has nothing to open
    };
    const Case cases[] = {
        {"existing", root / L"existing", root / L"existing", root / L"existing", true},
        {"one level missing", root / L"existing" / L"new", root / L"existing", root / L"existing" / L"new", true},
        {"several levels missing", root / L"existing" / L"inner" / L"a" / L"b", root / L"existing" / L"inner",
         root / L"existing" / L"inner" / L"a" / L"b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring shown, selected;
        bool expanded = false;
        driver::Script script({[&] {
            const HWND dialog = Dialog();
            if (!dialog) return false;
            shown = driver::WindowText(NameField(dialog));
            const HWND tree = driver::FindChild(dialog, L"SysTreeView32");
            const HTREEITEM item = TreeView_GetSelection(tree);
            wchar_t text[MAX_PATH] = {};
            TVITEMW data{};
            // Asks for the label and the state together. The label is copied into the caller's
            // buffer, so pszText and cchTextMax must be set before the call; the zeroed buffer
            // reads as an empty string if nothing is copied.
            data.mask = TVIF_TEXT | TVIF_STATE;
            data.hItem = item;
            data.pszText = text;
            data.cchTextMax = MAX_PATH;
            data.stateMask = TVIS_EXPANDED;
            TreeView_GetItem(tree, &data);
            selected = text;
            expanded = (data.state & TVIS_EXPANDED) != 0;
            ::PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        }});
        std::wstring folder = c.start.wstring();
        EXPECT_FALSE(SelectDirectory(folder));
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(shown, c.field.wstring());
        // A tree item carries just the last part of its path. For existing\inner\a\b the nearest
        // existing folder is existing\inner, so the label must be "inner".
        EXPECT_EQ(selected, c.selected.filename().wstring());
        EXPECT_EQ(expanded, c.expanded);
        // The "existing" row is exempt because its field and selected are the same folder, which
        // SetUp made. In the other two rows the field names a missing folder that must still be
        // missing.
        EXPECT_FALSE(fs::exists(c.field) && c.field != c.selected) << "nothing is made before OK";
    }
}

TEST_F(FolderDialogTest, AnExistingFolderIsChosenWithoutAQuestion) {
    driver::Script script({TypeAndConfirm((root / L"existing").wstring() + L"\\")});
    std::wstring folder = root.wstring();
    EXPECT_TRUE(SelectDirectory(folder));
    EXPECT_TRUE(script.Finished());
    // The text was typed with a trailing backslash and comes back without it.
    EXPECT_EQ(folder, (root / L"existing").wstring());
}

TEST_F(FolderDialogTest, YesCreatesTheFolderWithEveryMissingParent) {
    const fs::path wanted = root / L"new" / L"deeper" / L"ORBANT";
    // The order follows the dialog: the question box can appear only after OK has been pressed.
    // None of the three levels below root exists yet, so a single Yes has to cover them all.
    driver::Script script({TypeAndConfirm(wanted.wstring()), Answer(IDYES)});
    std::wstring folder = root.wstring();
    EXPECT_TRUE(SelectDirectory(folder));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(question, kCreateFolderQuestion);
    EXPECT_EQ(folder, wanted.wstring());
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FolderDialogTest, NoKeepsTheDialogOpenAndCreatesNothing) {
    const fs::path wanted = root / L"new" / L"ORBANT";
    bool openAfterNo = false;
    driver::Script script({TypeAndConfirm(wanted.wstring()), Answer(IDNO), [&] {
                               const HWND dialog = Dialog();
                               // Read before Cancel is clicked, while the dialog should still be
                               // up. The message box must be gone too, otherwise the No would not
                               // have been taken.
                               openAfterNo = dialog != nullptr && !driver::FindMessageBox();
                               ::PostMessageW(driver::FindChild(dialog, L"Button", L"Cancel"), BM_CLICK, 0, 0);
                               return true;
                           }});
    std::wstring folder = root.wstring();
    EXPECT_FALSE(SelectDirectory(folder));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(question, kCreateFolderQuestion);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(folder, root.wstring());
    // Looks at the topmost missing level, so that a parent made before the answer would be noticed
    // as well.
    EXPECT_FALSE(fs::exists(root / L"new"));
}

TEST_F(FolderDialogTest, ATypedRelativeNameIsTakenFromTheWorkingFolder) {
    const fs::path saved = fs::current_path();
    // The working folder belongs to the whole process. It is put back before the checks, both for
    // later tests and because Windows will not remove a folder that is some process's working
    // folder, which would make TearDown fail.
    fs::current_path(root);
    driver::Script script({TypeAndConfirm(L"existing\\inner")});
    std::wstring folder = root.wstring();
    const bool confirmed = SelectDirectory(folder);
    fs::current_path(saved);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(folder, (root / L"existing" / L"inner").wstring());
}

TEST_F(FolderDialogTest, ChoosingInTheTreeFillsTheNameField) {
    std::wstring shown;
    driver::Script script({[&] {
                               const HWND dialog = Dialog();
                               if (!dialog) return false;
                               const HWND tree = driver::FindChild(dialog, L"SysTreeView32");
                               // The start folder is selected; its parent is one up.
                               const auto selected = reinterpret_cast<HTREEITEM>(
                                   ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
                               // Goes from existing\inner up to existing, the folder that both the
                               // name field and the result must then show.
                               const auto parent = reinterpret_cast<HTREEITEM>(
                                   ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(selected)));
                               ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent));
                               // The selection was sent and not posted, so the tree has told the
                               // dialog about the change by the time the field is read.
                               shown = driver::WindowText(NameField(dialog));
                               ::PostMessageW(driver::FindChild(dialog, L"Button", L"OK"), BM_CLICK, 0, 0);
                               return true;
                           }});
    std::wstring folder = (root / L"existing" / L"inner").wstring();
    EXPECT_TRUE(SelectDirectory(folder));
    EXPECT_EQ(shown, (root / L"existing").wstring());
    EXPECT_EQ(folder, (root / L"existing").wstring());
}

// What the dialog must not take: the error box names the folder and why, the
// dialog stays open, and nothing is left on the disk.
struct RefusedCase {
    const char* name;
    // "{root}" stands for the test folder, whose path is known only at run time. The test expands
    // it here and in the three texts below.
    std::wstring typed;        // below the test folder, or a device path to it
    bool asked;                // the create question comes before the error
    std::wstring errorStart;   // below the test folder, as typed
    std::wstring errorEnd;     // what the box says after the folder, "" for any system text
    std::wstring leftAlone;    // below the test folder: must not exist afterwards
};

class FolderDialogRefusal : public FolderDialogTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(FolderDialogRefusal, IsReportedAndTheDialogStaysOpenAndNothingIsMade) {
    const RefusedCase& c = GetParam();
    // A file stands where a parent folder would have to be.
    { std::ofstream(root / L"plain.txt") << "x"; }
    // Replaces each "{root}", six characters long, until none is left: "{root}\Tarvo." becomes the
    // test folder followed by "\Tarvo.". The test folder's own path must not contain the marker,
    // or the loop would not end.
    const auto below = [&](const std::wstring& text) {
        std::wstring out = text;
        for (std::size_t at; (at = out.find(L"{root}")) != std::wstring::npos;) out.replace(at, 6, root.wstring());
        return out;
    };
    std::wstring error, errorCaption;
    bool openAfterError = false;
    std::vector<driver::Script::Step> steps{TypeAndConfirm(below(c.typed))};
    // The question has to be answered before the error box can come, so this step must stand
    // between typing and the error. Rows refused by the name rules go straight to the error.
    if (c.asked) steps.push_back(Answer(IDYES));
    steps.push_back(driver::AnswerMessageBox(IDOK, &errorCaption, &error));
    steps.push_back([&] {
        // Waits until the error box has gone, so that the dialog is looked at after the refusal is
        // over and not behind the box.
        if (driver::FindMessageBox()) return false;
        const HWND dialog = Dialog();
        openAfterError = dialog != nullptr;
        ::PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
    });
    driver::Script script(steps);
    std::wstring folder = root.wstring();
    EXPECT_FALSE(SelectDirectory(folder));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(openAfterError);
    EXPECT_EQ(question.empty(), !c.asked);
    EXPECT_EQ(errorCaption, L"Error");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The end is checked separately, and an empty errorEnd fits any ending.
    EXPECT_EQ(error.rfind(below(c.errorStart), 0), 0u) << error;
    EXPECT_TRUE(error.ends_with(below(c.errorEnd))) << error;
    EXPECT_FALSE(fs::exists(below(c.leftAlone)));
}

// Longer than the 255 characters Windows file systems commonly allow for one name, so creating
// this level fails after its parent has been made.
const std::wstring kLongName(300, L'x');

// Rows with asked set pass the name rules and fail while the folder is being made, so the system's
// wording is left open. The others fail the rules before any question and have a fixed ending. Row
// names become test names, which GoogleTest limits to letters, digits and underscores, so they
// have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderDialogRefusal,
    testing::Values(
        RefusedCase{"FileInTheWay", L"{root}\\plain.txt\\ORBANT", true,
                    L"Cannot create the folder {root}\\plain.txt\\ORBANT: ", L"", L"{root}\\plain.txt\\ORBANT"},
        // The parent is made, the level below it cannot be: the parent goes.
        RefusedCase{"DeeperLevelTooLong", L"{root}\\made\\" + kLongName + L"\\x", true,
                    L"Cannot create the folder {root}\\made\\" + kLongName + L"\\x: ", L"", L"{root}\\made"},
        // The main window would refuse these; the dialog refuses them first.
        RefusedCase{"DevicePath", L"\\\\.\\{root}\\dev", false, L"Cannot use the folder \\\\.\\{root}\\dev: ",
                    L" is a device path, not a folder.", L"{root}\\dev"},
        RefusedCase{"DeviceNameAsParent", L"{root}\\a\\nul.txt\\b", false,
                    L"Cannot use the folder {root}\\a\\nul.txt\\b: ", L"\"nul.txt\" is a device name.", L"{root}\\a"},
        // Making the text a full path would drop the full stop and resolve
        // the "..": the rules see it as typed.
        RefusedCase{"TrailingFullStop", L"{root}\\Tarvo.", false, L"Cannot use the folder {root}\\Tarvo.: ",
                    L"\"Tarvo.\" ends in a full stop, which Windows drops.", L"{root}\\Tarvo"},
        RefusedCase{"ForwardSlashClimb", L"{root}\\existing/../climb", false,
                    L"Cannot use the folder {root}\\existing/../climb: ",
                    L"\"..\" ends in a full stop, which Windows drops.", L"{root}\\climb"},
        RefusedCase{"SlashBeforeADevice", L"{root}/NUL", false, L"Cannot use the folder {root}/NUL: ",
                    L"\"NUL\" is a device name.", L"{root}\\NUL"}),
    [](const auto& info) { return std::string(info.param.name); });
