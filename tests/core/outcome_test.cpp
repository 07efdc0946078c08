/*
 * Pins the number, the success flag and the message of the install results, so that a change to
 * one of them fails here.
 */
#include "core/outcome.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using core::InstallResult;

TEST(Outcome, CodesAndLinesAreTheOnesUsersAndCallersSee) {
    const struct {
        InstallResult code;
        // Written as a plain number, because a comparison with the enumerator itself would not
        // notice a renumbering.
        int value;
        bool success;
        const wchar_t* line;
    } cases[] = {
        {InstallResult::Installed, 1, true, L""},
        {InstallResult::CopyFailed, -333, false, L"Errors encountered during copying."},
        {InstallResult::RenameFailed, -444, false, L"Errors encountered during installing English language version."},
        {InstallResult::RegistryFailed, -222, false, L"Errors encountered during creating registry keys."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        EXPECT_EQ(core::Succeeded(c.code), c.success) << c.value;
        // Made a wstring so that the texts are compared, not their addresses.
        EXPECT_EQ(std::wstring(core::OutcomeLine(c.code)), c.line) << c.value;
    }
}

}  // namespace
