// The start-up check of the payload against the packer's digests, on modules
// spoiled in each way a download can be.
#include <gtest/gtest.h>

#include <optional>

#include "engine/payload_check.h"
#include "test_support.h"

namespace {

using test_support::LoadFixture;

TEST(FindDamagedEntry, NamesTheFirstEntryThatIsNotAsPacked) {
    const struct {
        const wchar_t* fixture;
        std::optional<std::wstring> damaged;
    } cases[] = {
        {L"fixture_digests_whole", std::nullopt},
        {L"fixture_digests_damaged_second", L"SECOND"},
        {L"fixture_digests_missing_second", L"SECOND"},
        // Without a readable list nothing can be vouched for.
        {L"fixture_digests_no_list", L"SETUP_DIGESTS"},
        {L"fixture_digests_bad_list", L"SETUP_DIGESTS"},
    };
    for (const auto& c : cases) {
        const auto module = LoadFixture(c.fixture);
        EXPECT_EQ(MyTools::FindDamagedEntry(module.Get()), c.damaged) << testing::PrintToString(std::wstring(c.fixture));
    }
}

}  // namespace
