#include "readerbasis/tests/TestModel.h"

#include <gtest/gtest.h>

TEST(ModelBase, BaseValuesOfAFreshModel)
{
    TestModel73x model;
    EXPECT_EQ(model.GetMostDetailedID(), GwString("DXP73x"));
    EXPECT_TRUE(model.NeedsRestore());
    EXPECT_EQ(model.GetGoodnessLowerLimit(), 75);
    EXPECT_EQ(model.GetAdjustmentLimit(), 50);
}
