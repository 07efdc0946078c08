// One run at a time: the machine-wide mutex seen by a second holder in
// another thread, as a second run would see it, and after its holder ended
// without giving it back.
#include <gtest/gtest.h>

#include <optional>

#include "test_support.h"
#include "win/single_setup.h"

namespace {

using Claim = win::SingleSetup::Claim;

// Not the product's name: a setup started on this machine meanwhile must
// neither stop these tests nor be stopped by them.
constexpr wchar_t kName[] = L"Global\\Morvik.Tarvo.Setup.Test";

// A mutex is a thread's: a second run is a holder on another thread.
Claim AcquireOnAnotherThread() {
    Claim claim = Claim::Unknown;
    test_support::RunOnOwnThread([&] { claim = win::SingleSetup(kName).Acquire(); });
    return claim;
}

TEST(SingleSetup, ASecondRunIsBusyUntilTheFirstEnds) {
    std::optional<win::SingleSetup> first(std::in_place, kName);
    ASSERT_EQ(first->Acquire(), Claim::Held);
    EXPECT_EQ(first->Error(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(AcquireOnAnotherThread(), Claim::Busy);
    // Asking again while holding it changes nothing.
    EXPECT_EQ(first->Acquire(), Claim::Held);
    EXPECT_EQ(AcquireOnAnotherThread(), Claim::Busy);
    first.reset();
    EXPECT_EQ(AcquireOnAnotherThread(), Claim::Held);
}

TEST(SingleSetup, AHolderThatEndedWithoutReleasingLeavesItFree) {
    // The holder's thread ends while its handle stays open: the mutex is
    // abandoned, as when a run is killed.
    std::optional<win::SingleSetup> killed;
    test_support::RunOnOwnThread([&] {
        win::SingleSetup holder(kName);
        ASSERT_EQ(holder.Acquire(), Claim::Held);
        killed.emplace(std::move(holder));
    });
    ASSERT_TRUE(killed);
    win::SingleSetup next(kName);
    EXPECT_EQ(next.Acquire(), Claim::Held);
    EXPECT_EQ(AcquireOnAnotherThread(), Claim::Busy);
}

}  // namespace
