/*
 * Drives the progress model through a subclass that records its repaint calls, and checks the
 * percentage, the clamping of the position and that a repaint happens only when the whole percent
 * changes.
 */
#include "core/progress.h"

#include <gtest/gtest.h>
#include <vector>


namespace {

// Records each repaint the display would make.
class RecordingProgress : public core::ProgressModel {
public:
    std::vector<int> repaints;

protected:
    void PercentChanged(int percent) override { repaints.push_back(percent); }
};

// 6 of 7 is 85.7 and shows as 85. The last row needs a product wider than 32 bits, as 2147483646
// times 100 does not fit an int.
TEST(Progress, PercentIsRoundedDownAndZeroForAnEmptyRange) {
    const struct {
        int max, position, percent;
    } cases[] = {
        {10, 0, 0}, {10, 3, 30}, {10, 10, 100}, {3, 1, 33}, {3, 2, 66}, {7, 6, 85},
        {0, 0, 0}, {200000, 199999, 99}, {2147483647, 2147483646, 99},
    };
    for (const auto& c : cases) {
        RecordingProgress p;
        p.SetMax(c.max);
        p.SetPosition(c.position);
        EXPECT_EQ(p.Percent(), c.percent) << c.position << "/" << c.max;
    }
}

TEST(Progress, PositionIsClampedIntoTheRange) {
    RecordingProgress p;
    p.SetMax(10);
    p.SetPosition(11);
    EXPECT_EQ(p.Position(), 10);
    p.SetPosition(-1);
    EXPECT_EQ(p.Position(), 0);
    p.SetPosition(8);
    // Lowering the maximum pulls the position along, from 8 to 4.
    p.SetMax(4);
    EXPECT_EQ(p.Position(), 4);
    p.StepBy(1);
    EXPECT_EQ(p.Position(), 4);
}

TEST(Progress, MaximumBelowTheMinimumIsRefusedAndChangesNothing) {
    RecordingProgress p;
    EXPECT_TRUE(p.SetMax(10));
    p.SetPosition(5);
    EXPECT_FALSE(p.SetMax(-1));
    EXPECT_EQ(p.Max(), 10);
    EXPECT_EQ(p.Position(), 5);
}

TEST(Progress, RepaintsOnlyWhenTheShownPercentChanges) {
    RecordingProgress p;
    p.SetMax(300);
    // A step is a third of a percent, so only every third one repaints: 100 calls for 300 steps,
    // the first with 1.
    for (int i = 0; i < 300; ++i) p.StepBy(1);
    ASSERT_EQ(p.repaints.size(), 100u);
    EXPECT_EQ(p.repaints.front(), 1);
    EXPECT_EQ(p.repaints.back(), 100);

    RecordingProgress few;
    few.SetMax(3);
    few.SetPosition(0);
    few.StepBy(1);
    few.StepBy(1);
    few.StepBy(1);
    few.StepBy(1);  // clamped: still 100 %, no repaint
    EXPECT_EQ(few.repaints, (std::vector<int>{33, 66, 100}));
}

TEST(Progress, ResettingToZeroRepaintsOnce) {
    RecordingProgress p;
    p.SetMax(2);
    p.SetPosition(2);
    p.SetPosition(0);
    // The position is 0, so the percentage stays 0 under the new maximum.
    p.SetMax(5);
    EXPECT_EQ(p.repaints, (std::vector<int>{100, 0}));
}

}  // namespace
