// The removal's copy in the temporary folder, which an elevated removal
// shares with every user when it runs as SYSTEM: a new folder of its own
// with a protected list, and a copy nobody can swap before it starts.
//
// Wine cannot show two of the rules these tests stand for. It keeps no list
// on a file or folder (it folds one into the Unix mode bits and makes one up
// when asked), so what protects the folder is proved by recording the
// descriptor that reaches CreateDirectoryW, not by reading it back; on
// Windows that list keeps standard users from listing, writing into or
// renaming inside the folder. And Wine 8 has no GetTempPath2W, so the
// temporary folder here is the account's own; on Windows SYSTEM gets
// C:\Windows\SystemTemp from it, which standard users cannot open at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "core/uninstall_entry.h"
#include "engine/removal_process.h"
#include "test_support.h"
#include "win/paths.h"
#include "win/security.h"
#include "win/unique.h"

namespace {

namespace fs = std::filesystem;
using test_support::FilesBelow;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// Names come from m_names first (the planted ones), then fresh ones; each
// folder the copy asks for is recorded with its descriptor as SDDL.
class TemporaryCopyTest : public ::testing::Test {
protected:
    MyTools::CopyPlace Place(bool elevated) {
        MyTools::CopyPlace place{m_temp.Text(), elevated};
        place.names = [this] {
            const std::size_t next = m_next++;
            return next < m_names.size() ? m_names[next] : L"fresh-" + core::DecimalText(static_cast<long long>(next));
        };
        place.createFolder = [this](const std::wstring& folder, SECURITY_ATTRIBUTES& security) {
            m_asked.push_back({folder, win::SddlOf(security.lpSecurityDescriptor)});
            return MyTools::CreateFolder(folder, security);
        };
        return place;
    }

    std::wstring In(const std::wstring& name) const { return m_temp.Text() + L"\\" + name; }

    TempFolder m_temp;
    std::vector<std::wstring> m_names;
    std::size_t m_next = 0;
    std::vector<std::pair<std::wstring, std::wstring>> m_asked;  // folder, descriptor
};

// The list handed to CreateDirectoryW, elevated (the administrators own the
// folder, so the person's own account keeps no right over it) and not (his
// own temporary folder, which he may write anyway). Compared through the
// system's own rendering of the expected text.
TEST_F(TemporaryCopyTest, TheFolderIsMadeWithAProtectedList) {
    const win::Result<std::wstring> user = win::CurrentUserSid();
    ASSERT_TRUE(user) << testing::PrintToString(user.Why().text);
    const struct {
        bool elevated;
        std::wstring sddl;
    } cases[] = {
        {true, L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"},
        {false, L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + *user + L")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elevated ? "elevated" : "not elevated");
        m_asked.clear();
        const win::Result<win::SecurityDescriptor> expected = win::SecurityDescriptor::FromSddl(c.sddl);
        ASSERT_TRUE(expected);

        const win::Result<MyTools::TemporaryCopy> made =
            MyTools::MakeTemporaryCopy(win::ModulePath(), Place(c.elevated));

        ASSERT_TRUE(made) << testing::PrintToString(made.Why().text);
        ASSERT_EQ(m_asked.size(), 1u);
        EXPECT_EQ(m_asked[0].first, made->folder);
        EXPECT_EQ(m_asked[0].second, win::SddlOf(expected->Get()));
    }
}

// What a standard user could do to the copy between its writing and its
// start, while it is held: each refused, and then it still starts. The
// copy is this test program, told to run no test.
TEST_F(TemporaryCopyTest, TheHeldCopyCannotBeSwappedAndStillStarts) {
    const std::wstring source = win::ModulePath();
    win::Result<MyTools::TemporaryCopy> made = MyTools::MakeTemporaryCopy(source, Place(true));
    ASSERT_TRUE(made) << testing::PrintToString(made.Why().text);
    const std::wstring copy = made->copy;
    EXPECT_EQ(copy, In(L"fresh-0\\uninstall.exe"));
    const std::wstring planted = In(L"planted.exe");
    WriteBytes(planted, "MZ planted");

    // Renaming and deleting ask for DELETE, writing for GENERIC_WRITE; the
    // held handle shares neither. Replacing by a rename opens the copy for
    // DELETE too; Windows gives ERROR_ACCESS_DENIED there (a file open
    // elsewhere cannot be superseded), as Wine does.
    const struct {
        const char* name;
        std::function<bool()> attempt;
        DWORD code;
    } attempts[] = {
        {"renamed away", [&] { return ::MoveFileExW(copy.c_str(), (copy + L".old").c_str(), 0) != FALSE; },
         ERROR_SHARING_VIOLATION},
        {"replaced by a rename",
         [&] { return ::MoveFileExW(planted.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE; },
         ERROR_ACCESS_DENIED},
        {"deleted", [&] { return ::DeleteFileW(copy.c_str()) != FALSE; }, ERROR_SHARING_VIOLATION},
        {"opened for writing",
         [&] {
             const win::UniqueFile writer(::CreateFileW(copy.c_str(), GENERIC_WRITE,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
             return static_cast<bool>(writer);
         },
         ERROR_SHARING_VIOLATION},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.name);
        ::SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(a.attempt());
        EXPECT_EQ(::GetLastError(), a.code);
    }
    EXPECT_EQ(ReadBytes(copy), ReadBytes(source));

    // CreateProcessW opens the image itself: the held handle must let it.
    std::wstring command = L"\"" + copy + L"\" --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 made->folder.c_str(), &startup, &process))
        << ::GetLastError();
    const win::UniqueHandle thread(process.hThread), child(process.hProcess);
    made->held.Reset();
    ASSERT_EQ(::WaitForSingleObject(child.Get(), 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(child.Get(), &code);
    EXPECT_EQ(code, 0u);
}

// The folder is always one this run made. Planted folders of the names it
// draws are passed over whatever they hold (a folder named uninstall.exe
// blocked every removal when one was reused); a hundred taken names in a
// row end it; any other failure ends it at once with Windows' code. Nothing
// planted is changed, and after a failure nothing of this run is left.
TEST_F(TemporaryCopyTest, OnlyANewFolderIsUsed) {
    const struct {
        const char* name;
        int planted;                      // names Morvik.Tarvo-<n> made before, drawn first
        std::vector<std::wstring> extra;  // drawn after the planted ones
        unsigned long code;               // ERROR_SUCCESS: made in the next fresh name
        std::wstring text;                // in the temporary folder: <temp>
        std::size_t asked;                // folders asked for
    } cases[] = {
        {"three planted, one with a folder uninstall.exe", 3, {}, ERROR_SUCCESS, L"", 4},
        {"a hundred planted", 100, {}, ERROR_ALREADY_EXISTS,
         L"Every one of 100 new folder names was taken in <temp>", 100},
        {"a missing folder on the way", 2, {L"missing\\Morvik.Tarvo-x"}, ERROR_PATH_NOT_FOUND,
         L"Unable to create folder: <temp>\\missing\\Morvik.Tarvo-x", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        MyTools::CopyPlace place = Place(true);
        place.temporaryFolder = temp.Text();
        m_names.clear();
        m_asked.clear();
        m_next = 0;
        for (int i = 0; i < c.planted; ++i) {
            const std::wstring name = L"Morvik.Tarvo-" + core::HexText(static_cast<unsigned>(i));
            m_names.push_back(name);
            fs::create_directories(temp.Path() / name);
        }
        fs::create_directories(temp.Path() / m_names[1] / L"uninstall.exe");
        WriteBytes(temp.Path() / m_names[0] / L"uninstall.exe", "MZ planted");
        m_names.insert(m_names.end(), c.extra.begin(), c.extra.end());
        const std::vector<std::wstring> before = FilesBelow(temp.Path());

        const win::Result<MyTools::TemporaryCopy> made = MyTools::MakeTemporaryCopy(win::ModulePath(), place);

        EXPECT_EQ(m_asked.size(), c.asked);
        std::vector<std::wstring> after = FilesBelow(temp.Path());
        if (c.code == ERROR_SUCCESS) {
            ASSERT_TRUE(made) << testing::PrintToString(made.Why().text);
            const std::wstring fresh = L"fresh-" + core::DecimalText(static_cast<long long>(c.asked - 1));
            EXPECT_EQ(made->folder, temp.Text() + L"\\" + fresh);
            EXPECT_EQ(made->copy, made->folder + L"\\uninstall.exe");
            EXPECT_EQ(ReadBytes(made->copy), ReadBytes(win::ModulePath()));
            std::erase(after, fresh + L"\\uninstall.exe");
        } else {
            ASSERT_FALSE(made);
            EXPECT_EQ(made.Why().code, c.code);
            std::wstring text = c.text;
            text.replace(text.find(L"<temp>"), 6, temp.Text());
            EXPECT_EQ(made.Why().text, text);
        }
        EXPECT_EQ(after, before);
    }
}

// The name the removal draws: the old prefix, then 32 hex digits of random
// bytes, so that no one can plant the next one.
TEST(RandomCopyFolderName, PrefixAndRandomHex) {
    const std::wstring first = MyTools::RandomCopyFolderName(), second = MyTools::RandomCopyFolderName();
    for (const std::wstring& name : {first, second}) {
        ASSERT_EQ(name.size(), 13u + 32u) << testing::PrintToString(name);
        EXPECT_EQ(name.substr(0, 13), L"Morvik.Tarvo-");
        EXPECT_EQ(name.find_first_not_of(L"0123456789ABCDEFabcdef", 13), std::wstring::npos);
    }
    EXPECT_NE(first, second);
}

// The copy's outcome reaches the first part whole: its code, and the first
// thing it could not remove with Windows' code and text, for the person's
// box; a copy that ends before it tells anything is told apart from one that
// removed everything.
TEST(RemovalHandoff, TheOutcomeReachesTheFirstPart) {
    const struct {
        const char* name;
        std::optional<MyTools::RemovalOutcome> told;
    } cases[] = {
        {"removed", MyTools::RemovalOutcome{core::ExitCode::Success, std::nullopt}},
        {"a file stayed",
         MyTools::RemovalOutcome{core::ExitCode::RemovalFailed,
                                 MyTools::NotRemoved{L"C:\\Kunder\\Ærø\\PA.def",
                                                     {ERROR_ACCESS_DENIED, L"Unable to delete C:\\Kunder\\Ærø\\PA.def"}}}},
        {"a failure of the program's own", MyTools::RemovalOutcome{core::ExitCode::RemovalFailed,
                                                                   MyTools::NotRemoved{L"The list of files", {0, L""}}}},
        {"nothing told", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::UniqueHandle readEnd, writeEnd;
        ASSERT_TRUE(::CreatePipe(readEnd.Put(), writeEnd.Put(), nullptr, 0));
        {
            MyTools::RemovalHandoff handoff(core::DecimalText(static_cast<long long>(
                                                reinterpret_cast<std::uintptr_t>(writeEnd.Release()))) +
                                            L",0");
            if (c.told) handoff.Report(*c.told);
        }
        const std::optional<MyTools::RemovalOutcome> read = MyTools::ReadRemovalOutcome(readEnd.Get());
        ASSERT_EQ(read.has_value(), c.told.has_value());
        if (!read) continue;
        EXPECT_EQ(read->code, c.told->code);
        ASSERT_EQ(read->notRemoved.has_value(), c.told->notRemoved.has_value());
        if (!read->notRemoved) continue;
        EXPECT_EQ(read->notRemoved->what, c.told->notRemoved->what);
        EXPECT_EQ(read->notRemoved->why.code, c.told->notRemoved->why.code);
        EXPECT_EQ(read->notRemoved->why.text, c.told->notRemoved->why.text);
    }
}

}  // namespace
