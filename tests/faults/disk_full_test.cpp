// The disk fills up while the run writes a file: a small drive of its own
// (FAULTS_SMALL_DRIVE names it, such as T:), filled by a second file the
// moment the run reaches the chosen file, so that only half of that file
// fits. The run must stop there, say so, leave no part-written file and keep
// every earlier file whole; once space is freed, the same run succeeds.
// Before the run, the room check on the same drive: it asks for enough, and
// refuses before anything changes when the drive has less.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/MyTools.h"
#include "engine/run_check.h"
#include "ui/run_blocker_text.h"
#include "win/file_system.h"
#include "test_support.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;
using core::InstallResult;
using test_support::LoadFixture;
using test_support::RedirectedUserHive;
using faults::Snapshot;

constexpr ULONGLONG kPage = 4096;

std::wstring SmallDrive() {
    const wchar_t* drive = _wgetenv(L"FAULTS_SMALL_DRIVE");
    return drive ? drive : L"";
}

ULONGLONG FreeBytes(const std::wstring& root) {
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) return 0;
    return available.QuadPart;
}

// Grows the filler until only `leave` bytes are free on the drive.
void FillLeaving(const std::wstring& root, ULONGLONG leave) {
    const ULONGLONG free = FreeBytes(root);
    ASSERT_GE(free, leave);
    win::UniqueFile filler(::CreateFileW((root + L"filler.bin").c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(filler);
    const std::vector<char> chunk(1 << 20, 'f');
    for (ULONGLONG rest = free - leave; rest > 0;) {
        const DWORD size = static_cast<DWORD>(rest < chunk.size() ? rest : chunk.size());
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(filler.Get(), chunk.data(), size, &written, nullptr)) << ::GetLastError();
        rest -= written;
    }
    filler.Reset();
    ASSERT_EQ(FreeBytes(root), leave);
}

struct DiskFullCase {
    const char* name;
    int stopAt;    // the file the disk fills at
    bool upgrade;  // an earlier installation is in the folder
};

class SmallDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_drive.empty()) GTEST_SKIP() << "no small drive (FAULTS_SMALL_DRIVE); the disk-full cases need one";
        m_root = m_drive + L"\\";
        ASSERT_TRUE(MyTools::DirectoryExists(m_root)) << "the small drive is not there";
        Clear();
    }
    void TearDown() override {
        if (!m_drive.empty()) Clear();
    }
    void Clear() {
        std::error_code ignored;
        for (const auto& item : fs::directory_iterator(fs::path(m_root), ignored)) fs::remove_all(item.path(), ignored);
    }

    std::wstring m_drive = SmallDrive();
    std::wstring m_root;
};

class DiskFullTest : public SmallDriveTest, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(DiskFullTest, StopsAtTheFileAndLosesNothing) {
    const DiskFullCase& c = GetParam();
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive;
    const std::wstring target = m_root + L"Morvik\\ORBANT";
    ASSERT_TRUE(MyTools::PrepareTargetFolder(target));
    const Snapshot before = c.upgrade ? faults::WriteEarlierInstallation(target, payload.Get()) : Snapshot();

    // Half of the file fits; the write fills the disk part-way through it.
    const ULONGLONG size = test_support::EntryBytes(payload.Get(), faults::kPayloadFiles[c.stopAt].entry).size();
    const ULONGLONG leave = size / 2 / kPage * kPage;
    faults::WatchedProgress progress;
    if (c.stopAt == 0) {
        FillLeaving(m_root, leave);
    } else {
        progress.afterFile = [&](int written) {
            if (written == c.stopAt) FillLeaving(m_root, leave);
        };
    }

    const InstallResult code = MyTools::InstallInto(payload.Get(), target, progress);

    EXPECT_EQ(code, faults::CodeAfterStop(c.stopAt));
    EXPECT_FALSE(core::Succeeded(code));
    EXPECT_EQ(progress.Position(), c.stopAt);
    ::DeleteFileW((m_root + L"filler.bin").c_str());
    const Snapshot after = faults::SnapshotOf(target);
    const Snapshot expected = faults::ExpectedAfterStop(before, payload.Get(), c.stopAt);
    EXPECT_TRUE(after == expected) << faults::Differences(after, expected);

    // With the space back, running the installation again completes it.
    faults::WatchedProgress again;
    EXPECT_EQ(MyTools::InstallInto(payload.Get(), target, again), InstallResult::Installed);
    const Snapshot complete = faults::ExpectedAfterStop(before, payload.Get(), faults::kFileCount);
    const Snapshot final = faults::SnapshotOf(target);
    EXPECT_TRUE(final == complete) << faults::Differences(final, complete);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, DiskFullTest,
    ::testing::Values(DiskFullCase{"FirstFile", faults::kFirstFile, false},
                      DiskFullCase{"ServiceApplication", faults::kTarvoExe, false},
                      DiskFullCase{"LastFile", faults::kLastFile, false},
                      DiskFullCase{"UpgradeFirstFile", faults::kFirstFile, true},
                      DiskFullCase{"UpgradeServiceApplication", faults::kTarvoExe, true},
                      DiskFullCase{"UpgradeLastFile", faults::kLastFile, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- before the run: is there room? -------------------------------------------

struct RoomCase {
    const char* name;
    bool upgrade;         // an earlier installation is in the folder
    ULONGLONG shortBy;    // bytes the drive lacks of what the check asks for
    bool folderMade = true;  // else the check comes first, as the main window makes it
};

class RoomCheckTest : public SmallDriveTest, public ::testing::WithParamInterface<RoomCase> {};

// With exactly the room the check asks for, the run completes (the check asks
// for enough); one page less, and the user is told before anything changes.
TEST_P(RoomCheckTest, RefusesBeforeTheRunOrLetsItComplete) {
    const RoomCase& c = GetParam();
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive;
    const std::wstring target = m_root + L"Morvik\\ORBANT";
    if (c.folderMade) {
        ASSERT_TRUE(MyTools::PrepareTargetFolder(target));
    }
    const Snapshot before = c.upgrade ? faults::WriteEarlierInstallation(target, payload.Get()) : Snapshot();

    const MyTools::Room room = MyTools::MeasureRoom(payload.Get(), target);
    ASSERT_TRUE(room.known);
    ASSERT_EQ(room.needed % kPage, 0u);
    FillLeaving(m_root, room.needed - c.shortBy);
    const std::wstring blocker = ui::RunBlockerText(MyTools::FindRunBlocker(payload.Get(), target), target);

    if (c.shortBy == 0) {
        EXPECT_EQ(blocker, L"");
        ASSERT_TRUE(MyTools::PrepareTargetFolder(target));
        faults::WatchedProgress progress;
        EXPECT_EQ(MyTools::InstallInto(payload.Get(), target, progress), InstallResult::Installed);
        const Snapshot after = faults::SnapshotOf(target);
        const Snapshot complete = faults::ExpectedAfterStop(before, payload.Get(), faults::kFileCount);
        EXPECT_TRUE(after == complete) << faults::Differences(after, complete);
    } else {
        const std::wstring opening = L"Not enough free space to install into " + target + L". \rThe installation needs ";
        const std::wstring closing =
            L" is free.\rFree some space or choose another folder, then press \"N\u00e6ste\" again.";
        EXPECT_EQ(blocker.rfind(opening, 0), 0u) << fs::path(blocker).string();
        EXPECT_TRUE(blocker.ends_with(closing)) << fs::path(blocker).string();
        const Snapshot after = faults::SnapshotOf(target);
        EXPECT_TRUE(after == before) << faults::Differences(after, before);
        // A folder the run would have made is not there.
        if (!c.folderMade) {
            EXPECT_FALSE(win::IsFolder(m_root + L"Morvik"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, RoomCheckTest,
                         ::testing::Values(RoomCase{"FirstInstallationFits", false, 0},
                                           RoomCase{"FirstInstallationOnePageShort", false, kPage},
                                           RoomCase{"UpgradeFits", true, 0},
                                           RoomCase{"UpgradeOnePageShort", true, kPage},
                                           RoomCase{"NewFolderFits", false, 0, false},
                                           RoomCase{"NewFolderOnePageShort", false, kPage, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
