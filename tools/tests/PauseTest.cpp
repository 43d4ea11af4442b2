// The pause record: only while a test scales the pauses, and never more than its bound.
#include "tools/Pause.h"

#include <gtest/gtest.h>

TEST(Pause, RecordsOnlyForATestAndKeepsTheLatestWithinItsBound)
{
    tools::SetPauseScale(1);
    tools::ClearRecordedPauses();
    for (int i = 0; i < 50; ++i)
        tools::Pause(0);  // the program's own pauses, as a looping macro makes them
    EXPECT_TRUE(tools::RecordedPauses().empty());

    tools::SetPauseScale(0);
    const int many = static_cast<int>(tools::kMaxRecordedPauses) * 3 + 7;
    for (int i = 0; i < many; ++i)
        tools::Pause(i);
    const std::vector<int>& kept = tools::RecordedPauses();
    ASSERT_EQ(kept.size(), tools::kMaxRecordedPauses);
    EXPECT_EQ(kept.back(), many - 1);
    EXPECT_EQ(kept.front(), many - static_cast<int>(tools::kMaxRecordedPauses));
    tools::ClearRecordedPauses();
    tools::SetPauseScale(1);
}
