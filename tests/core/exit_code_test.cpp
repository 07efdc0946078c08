#include "core/exit_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using core::ExitCode;

// Deployment tools read the number alone: each must say one thing, and the
// ones the platform defines must keep their platform meaning.
TEST(ExitCodes, DistinctAndThePlatformsOwnWhereOneFits) {
    std::set<unsigned long> codes;
    std::set<std::string> names;
    for (const core::ExitCodeInfo& info : core::ExitCodes()) {
        EXPECT_TRUE(codes.insert(static_cast<unsigned long>(info.code)).second) << info.name;
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_STRNE(info.meaning, "") << info.name;
        EXPECT_EQ(&core::InfoOf(info.code), &info) << info.name;
    }
    EXPECT_EQ(codes.size(), 18u);
    const struct {
        ExitCode code;
        unsigned long value;
    } platform[] = {
        {ExitCode::Success, 0},        {ExitCode::BadCommandLine, 87}, {ExitCode::NotElevated, 740},
        {ExitCode::Cancelled, 1602},   {ExitCode::DiskFull, 112},      {ExitCode::FileInUse, 32},
        {ExitCode::BadFolder, 267},    {ExitCode::DamagedSetup, 1392}, {ExitCode::RegistryFailed, 1013},
        {ExitCode::CopyFailed, 29},    {ExitCode::SetupFault, 1603},   {ExitCode::AnotherSetupRunning, 1618},
        {ExitCode::UnknownProduct, 1605}, {ExitCode::NewerInstalled, 1638},
    };
    for (const auto& c : platform) EXPECT_EQ(static_cast<unsigned long>(c.code), c.value) << core::InfoOf(c.code).name;
}

TEST(ExitCodes, EachRunOutcomeHasItsCode) {
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::Installed), ExitCode::Success);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::CopyFailed), ExitCode::CopyFailed);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::RenameFailed), ExitCode::LanguageFailed);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::RegistryFailed), ExitCode::RegistryFailed);
}

}  // namespace
