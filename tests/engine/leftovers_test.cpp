/*
 * Runs the sweep for stale temporaries against real files on disk. One case mixes names that must
 * go with near misses, then checks both the returned list and the folder itself, so neither a
 * wrong report nor a wrong deletion can pass. The other gives it a path that does not exist.
 */
#include "engine/leftovers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/temporary_name.h"
#include "test_support.h"
#include "win/unique.h"

namespace fs = std::filesystem;

namespace {

// A killed run's temporary files go; everything else in the folder, and
// anything below it, stays as it was.
TEST(RemoveLeftoverTemporaries, RemovesOnlyWhatAKilledRunLeftInTheFolder) {
    test_support::TempFolder temp;
    const fs::path& folder = temp.Path();
    // Made with this process's own id, so it has the form of a temporary whose run is still alive.
    const std::wstring own = core::TemporaryFileName(::GetCurrentProcessId(), 0);
    const std::vector<std::wstring> kept{own,  L"~pk1F4-0.tmp.bak", L"~0", L"~", L"pk1F4-0.tmp",
                                         L"Tarvo.exe", L"~pk77-0.tmp"};
    // The second name differs in letter case, so matching must ignore case. Each stream closes at
    // the end of its statement, leaving no handle to block the deletion.
    for (const wchar_t* name : {L"~pk1F4-0.tmp", L"~PK2a-12.TMP"}) std::ofstream(folder / name) << "partial";
    for (const std::wstring& name : kept) std::ofstream(folder / name) << "kept";
    // A folder whose name fits the pattern must stay, since only files count.
    fs::create_directories(folder / L"~pk99-0.tmp");
    fs::create_directories(folder / L"sub");
    std::ofstream(folder / L"sub" / L"~pk1F4-1.tmp") << "below";
    // A run that goes on holds its file open.
    const win::UniqueFile held(::CreateFileW((folder / L"~pk77-0.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Share mode 0 makes a deletion by name fail while this handle lives.
    ASSERT_TRUE(held);

    std::vector<std::wstring> removed = MyTools::RemoveLeftoverTemporaries(temp.Text());

    // The order of the returned names is not relied on. Sorting goes by character code, so P
    // (0x50) comes before p (0x70).
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::wstring>{L"~PK2a-12.TMP", L"~pk1F4-0.tmp"}));
    EXPECT_FALSE(fs::exists(folder / L"~pk1F4-0.tmp"));
    EXPECT_FALSE(fs::exists(folder / L"~PK2a-12.TMP"));
    for (const std::wstring& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << testing::PrintToString(name);
    EXPECT_TRUE(fs::is_directory(folder / L"~pk99-0.tmp"));
    EXPECT_TRUE(fs::exists(folder / L"sub" / L"~pk1F4-1.tmp"));
}

TEST(RemoveLeftoverTemporaries, AFolderThatIsNotThereRemovesNothing) {
    test_support::TempFolder temp;
    EXPECT_TRUE(MyTools::RemoveLeftoverTemporaries((temp.Path() / L"missing").wstring()).empty());
}

}  // namespace
