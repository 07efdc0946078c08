/*
 * Checks the table of exit codes and the lookups built on it. The table must hold distinct numbers
 * and names, and InfoOf must lead from a code back to its own row. MeaningOf picks between a row's
 * installation and removal texts, falling back to the former when the latter is empty. The last
 * test ties the results of an installation run to their codes.
 */
#include "core/exit_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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
        // insert reports false in second when the value is already there, which exposes a
        // duplicate at the row that repeats it.
        EXPECT_TRUE(codes.insert(static_cast<unsigned long>(info.code)).second) << info.name;
        // The names are stored as std::string, so they are compared by content and not by pointer.
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_STRNE(info.meaning, "") << info.name;
        // Comparing addresses proves that the lookup returns this very row, not a copy or another
        // row with the same code.
        EXPECT_EQ(&core::InfoOf(info.code), &info) << info.name;
    }
    // A code added to or taken from the table must be counted here as well. The list below fixes
    // the numbers of 14 of the 18; the other four need only be distinct.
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

// A removal's log says what happened to the removal, never the
// installation's "nothing written": each code a removal ends with has a text
// of its own, and the others none, so that a removal that could end with one
// by mistake says the installation's text plainly.
TEST(ExitCodes, TheRemovalsOwnTexts) {
    // Each code a removal can end with, and its text. A new one needs a row here, or the loop over
    // the table below fails on its removal text.
    const struct {
        ExitCode code;
        const char* removal;
    } rows[] = {
        {ExitCode::Success, "removed"},
        {ExitCode::FileInUse, "a file of the installation is in use (close Tarvo, then try again); nothing removed"},
        {ExitCode::BadCommandLine,
         "unknown switch or bad value, or installations in two folders and no /DIR chooses one; nothing removed"},
        {ExitCode::BadFolder,
         "the installation's folder cannot be reached, or it or a folder of it is a link; nothing removed"},
        {ExitCode::NotElevated, "a machine-wide installation without an elevated administrator; nothing removed"},
        {ExitCode::DamagedSetup, "the setup program is damaged (download it again); nothing removed"},
        {ExitCode::Cancelled, "the person cancelled, or declined the administrator prompt; nothing removed"},
        {ExitCode::SetupFault, "the setup program could not start or failed unexpectedly"},
        {ExitCode::UnknownProduct, "no installation was found; nothing removed"},
        {ExitCode::AnotherSetupRunning, "another installation or removal is in progress; nothing removed"},
        {ExitCode::RemovalFailed, "a file, link or value of the installation could not be removed; the rest was"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(core::MeaningOf(row.code, true), row.removal) << core::InfoOf(row.code).name;
        // The same code asked for an installation must still give the table's ordinary meaning.
        EXPECT_STREQ(core::MeaningOf(row.code, false), core::InfoOf(row.code).meaning) << core::InfoOf(row.code).name;
    }
    for (const core::ExitCodeInfo& info : core::ExitCodes()) {
        const bool listed = std::any_of(std::begin(rows), std::end(rows), [&](const auto& row) { return row.code == info.code; });
        // A missing removal text is an empty string, never null, since its first character is read
        // here. The check works both ways: a listed code must have a text and an unlisted one must
        // not.
        EXPECT_EQ(*info.removal != '\0', listed) << info.name;
        if (!listed) {
            EXPECT_STREQ(core::MeaningOf(info.code, true), info.meaning) << info.name;
        }
    }
    // One code, two texts: for a removal, FileInUse speaks of a file of the installation and says
    // nothing was removed.
    EXPECT_STREQ(core::MeaningOf(ExitCode::FileInUse, false),
                 "a file the installation replaces is in use; nothing written");
}

// RenameFailed is the pair whose names differ: it ends as LanguageFailed.
TEST(ExitCodes, EachRunOutcomeHasItsCode) {
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::Installed), ExitCode::Success);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::CopyFailed), ExitCode::CopyFailed);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::RenameFailed), ExitCode::LanguageFailed);
    EXPECT_EQ(core::ExitCodeOf(core::InstallResult::RegistryFailed), ExitCode::RegistryFailed);
}

}  // namespace
