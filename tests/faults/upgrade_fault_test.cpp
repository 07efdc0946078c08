// Upgrading an earlier installation while something on the machine is in the
// way: a file held open by another program, the service application running,
// read-only files and folders, a registry that refuses the write. Whatever the
// run ends with, every earlier file is either replaced whole by its new
// version or left exactly as it was.
#include <gtest/gtest.h>

#include "engine/MyTools.h"
#include "engine/run_check.h"
#include "ui/run_blocker_text.h"
#include "win/unique.h"
#include "test_support.h"
#include "fault_support.h"

namespace {

namespace fs = std::filesystem;
using core::InstallResult;
using test_support::CountingProgress;
using test_support::LoadFixture;
using test_support::ReadValue;
using test_support::RedirectedUserHive;
using test_support::TempFolder;
using faults::Snapshot;

constexpr const wchar_t* kLocales = L"SOFTWARE\\Borland\\Locales";

class UpgradeFault : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_payload);
        m_before = faults::WriteEarlierInstallation(m_target.Path(), m_payload.Get());
    }

    InstallResult Install() {
        CountingProgress progress;
        return MyTools::InstallInto(m_payload.Get(), m_target.Text(), progress);
    }

    void ExpectStoppedAt(int stopAt) {
        const Snapshot after = faults::SnapshotOf(m_target.Path());
        const Snapshot expected = faults::ExpectedAfterStop(m_before, m_payload.Get(), stopAt);
        EXPECT_TRUE(after == expected) << faults::Differences(after, expected);
    }

    win::UniqueModule m_payload = LoadFixture(L"faults_payload");
    RedirectedUserHive m_hive;
    TempFolder m_target;
    Snapshot m_before;
};

// --- a file of the earlier installation is held open by another program ----

struct HeldCase {
    const char* name;
    int file;  // index in the catalogue
};

// Open as a help viewer or an editor holds it: reading and writing shared,
// deleting not.
win::UniqueFile Hold(const fs::path& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    return win::UniqueFile(
        ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The text of the error box for a file in use.
std::wstring InUseText(const MyTools::HeldFile& held) {
    return L"The file " + held.path + L" is in use" + (held.program.empty() ? L"" : L" by " + held.program) +
           L". \rClose the program that uses it, then press \"N\u00e6ste\" again.";
}

class HeldFileTest : public UpgradeFault, public ::testing::WithParamInterface<HeldCase> {
protected:
    fs::path HeldPath() const { return m_target.Path() / faults::kPayloadFiles[GetParam().file].installed; }
};

// A help viewer or an editor holds the file without letting it be deleted:
// it cannot be replaced, the run stops there, and the held file stays whole.
TEST_P(HeldFileTest, TheRunStopsAtTheHeldFileAndKeepsIt) {
    win::UniqueFile handle = Hold(HeldPath());
    ASSERT_TRUE(handle);

    const InstallResult code = Install();
    handle.Reset();

    EXPECT_EQ(code, faults::CodeAfterStop(GetParam().file));
    ExpectStoppedAt(GetParam().file);
}

// Before the run: the check finds the held file, names it in the text of the
// error box, and changes nothing, so the user can close the program and try
// again with the earlier installation intact.
TEST_P(HeldFileTest, TheCheckBeforeTheRunNamesItAndChangesNothing) {
    win::UniqueFile handle = Hold(HeldPath());
    ASSERT_TRUE(handle);

    const MyTools::HeldFile found = MyTools::FindHeldFile(m_payload.Get(), m_target.Text());
    const std::wstring blocker =
        ui::RunBlockerText(MyTools::FindRunBlocker(m_payload.Get(), m_target.Text()), m_target.Text());
    handle.Reset();

    EXPECT_EQ(found.path, HeldPath().wstring());
    EXPECT_EQ(blocker, InUseText(found));
    ExpectStoppedAt(faults::kFirstFile);
}

INSTANTIATE_TEST_SUITE_P(Files, HeldFileTest,
                         ::testing::Values(HeldCase{"FirstFile", faults::kFirstFile},
                                           HeldCase{"ServiceApplication", faults::kTarvoExe},
                                           HeldCase{"HelpFile", 3}, HeldCase{"LastFile", faults::kLastFile}),
                         [](const auto& info) { return std::string(info.param.name); });

// The service application started from the target folder by a second
// process, as a user who left it open would have it. Its image cannot be
// replaced while it runs (as on Windows), so the upgrade stops at Tarvo.exe.
class RunningServiceApplication : public UpgradeFault {
protected:
    void TearDown() override {
        if (m_process) {
            ::TerminateProcess(m_process.Get(), 0);
            ::WaitForSingleObject(m_process.Get(), 10000);
        }
    }

    void Start(const fs::path& exe) {
        // Should this test process die, the job takes the application with it.
        m_job = win::UniqueFile(::CreateJobObjectW(nullptr, nullptr));
        ASSERT_NE(m_job.Get(), nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        ::SetInformationJobObject(m_job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Minimised and never active: it must not take the focus from the
        // windows of other suites running beside this one.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWMINNOACTIVE;
        std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
        PROCESS_INFORMATION started{};
        // No handle of the test's is inherited, so it holds none of its pipes.
        ASSERT_TRUE(::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                     nullptr, exe.parent_path().c_str(), &startup, &started))
            << ::GetLastError();
        m_process = win::UniqueFile(started.hProcess);
        ::AssignProcessToJobObject(m_job.Get(), m_process.Get());
        ::ResumeThread(started.hThread);
        ::CloseHandle(started.hThread);
        // Running means its window is up: the image is mapped for good.
        ASSERT_EQ(::WaitForInputIdle(m_process.Get(), 20000), 0u);
    }

    win::UniqueFile m_job;
    win::UniqueFile m_process;
};

TEST_F(RunningServiceApplication, TheUpgradeStopsAtItAndLeavesItWhole) {
    Start(m_target.Path() / L"Tarvo.exe");
    const InstallResult code = Install();

    EXPECT_EQ(code, InstallResult::RenameFailed);
    EXPECT_STREQ(core::OutcomeLine(code), L"Errors encountered during installing English language version.");
    ExpectStoppedAt(faults::kTarvoExe);
    DWORD exitCode = 0;
    EXPECT_TRUE(::GetExitCodeProcess(m_process.Get(), &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);  // the upgrade did not disturb it

    // Once it is closed the same upgrade goes through.
    ::TerminateProcess(m_process.Get(), 0);
    ::WaitForSingleObject(m_process.Get(), 10000);
    EXPECT_EQ(Install(), InstallResult::Installed);
    ExpectStoppedAt(faults::kFileCount);
}

// The files the run deletes count as much as those it replaces: an old file
// of the preceding generation, an earlier language module. Once released,
// nothing is held and the run may start.
TEST_F(UpgradeFault, TheCheckCoversTheFilesTheRunDeletes) {
    test_support::WriteBytes(m_target.Path() / L"Kesto.hlp", "old help");
    for (const wchar_t* name : {L"Kesto.hlp", L"tarvo.dll", L"Sekvo.dll"}) {
        const fs::path held = m_target.Path() / name;
        const win::UniqueFile handle = Hold(held, FILE_SHARE_READ);
        ASSERT_TRUE(handle) << held;
        EXPECT_EQ(MyTools::FindHeldFile(m_payload.Get(), m_target.Text()).path, held.wstring());
    }
    EXPECT_EQ(MyTools::FindHeldFile(m_payload.Get(), m_target.Text()).path, L"");
    EXPECT_EQ(ui::RunBlockerText(MyTools::FindRunBlocker(m_payload.Get(), m_target.Text()), m_target.Text()),
              L"");
}

// A read-only file is not held: the check lets the run go on, and the run
// deals with it as before.
TEST_F(UpgradeFault, AReadOnlyFileIsNotReportedAsInUse) {
    ASSERT_TRUE(::SetFileAttributesW((m_target.Path() / L"tarvo.dll").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(MyTools::FindHeldFile(m_payload.Get(), m_target.Text()).path, L"");
    ::SetFileAttributesW((m_target.Path() / L"tarvo.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Wine's Restart Manager names no program; Windows names the service
// application, and the text then says "is in use by" it.
TEST_F(RunningServiceApplication, TheCheckBeforeTheRunNamesItAndChangesNothing) {
    const fs::path exe = m_target.Path() / L"Tarvo.exe";
    Start(exe);
    const MyTools::HeldFile found = MyTools::FindHeldFile(m_payload.Get(), m_target.Text());
    EXPECT_EQ(found.path, exe.wstring());
    EXPECT_EQ(ui::RunBlockerText(MyTools::FindRunBlocker(m_payload.Get(), m_target.Text()), m_target.Text()),
              InUseText(found));
    ExpectStoppedAt(faults::kFirstFile);
    DWORD exitCode = 0;
    EXPECT_TRUE(::GetExitCodeProcess(m_process.Get(), &exitCode));
    EXPECT_EQ(exitCode, STILL_ACTIVE);
}

// --- read-only files and folders ---------------------------------------------

// Read-only for as long as it lives, so the folder can be cleared afterwards.
class ReadOnly {
public:
    explicit ReadOnly(fs::path path) : m_path(std::move(path)) {
        EXPECT_TRUE(::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY)) << ::GetLastError();
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    ~ReadOnly() { ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL); }

private:
    fs::path m_path;
};

// Windows refuses to replace a read-only file (the run would stop there, as
// for a held file); Wine lets a rename replace it, so under Wine the earlier
// read-only file is replaced whole by its new version.
TEST_F(UpgradeFault, AReadOnlyEarlierFileIsReplacedWholeUnderWine) {
    const ReadOnly readOnly(m_target.Path() / L"Tarvo.exe");
    EXPECT_EQ(Install(), InstallResult::Installed);
    ExpectStoppedAt(faults::kFileCount);
}

// A read-only language module of the earlier installation cannot be deleted,
// so the fresh module cannot take its name: the earlier one stays as it was,
// the fresh one stays beside it under its ".dk" name, and the user is told.
TEST_F(UpgradeFault, AReadOnlyEarlierLanguageModuleStaysAndTheRenameFails) {
    const ReadOnly readOnly(m_target.Path() / L"tarvo.dll");
    const InstallResult code = Install();
    EXPECT_EQ(code, InstallResult::RenameFailed);
    EXPECT_STREQ(core::OutcomeLine(code), L"Errors encountered during installing English language version.");

    Snapshot expected = faults::ExpectedAfterStop(m_before, m_payload.Get(), faults::kFileCount);
    expected[L"tarvo.dll"] = m_before.at(L"tarvo.dll");
    expected[L"tarvo.dk"] = test_support::EntryBytes(m_payload.Get(), L"TARVO_DK");
    const Snapshot after = faults::SnapshotOf(m_target.Path());
    EXPECT_TRUE(after == expected) << faults::Differences(after, expected);
}

// The read-only attribute of a folder does not stop files being made in it on
// Windows (it marks customised folders); Wine does not even keep it.
TEST_F(UpgradeFault, AReadOnlyTargetFolderTakesTheInstallation) {
    const ReadOnly readOnly(m_target.Path());
    EXPECT_TRUE(MyTools::PrepareTargetFolder(m_target.Text()));
    EXPECT_EQ(Install(), InstallResult::Installed);
    ExpectStoppedAt(faults::kFileCount);
}

// --- the registry refuses the write --------------------------------------------

TEST(RegistryFault, EveryFileIsWrittenAndTheUserIsToldOfTheRegistry) {
    const auto payload = LoadFixture(L"faults_payload");
    RedirectedUserHive hive(RedirectedUserHive::Kind::Volatile);
    TempFolder target;
    const Snapshot before = faults::WriteEarlierInstallation(target.Path(), payload.Get());
    CountingProgress progress;

    const InstallResult code = MyTools::InstallInto(payload.Get(), target.Text(), progress);

    EXPECT_EQ(code, InstallResult::RegistryFailed);
    EXPECT_FALSE(core::Succeeded(code));
    EXPECT_STREQ(core::OutcomeLine(code), L"Errors encountered during creating registry keys.");
    const Snapshot after = faults::SnapshotOf(target.Path());
    const Snapshot expected = faults::ExpectedAfterStop(before, payload.Get(), faults::kFileCount);
    EXPECT_TRUE(after == expected) << faults::Differences(after, expected);
    EXPECT_EQ(ReadValue(hive.Key(), kLocales, target.Text() + L"\\tarvo.exe"), L"<absent>");
}

}  // namespace
