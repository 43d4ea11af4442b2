// The depth-of-field table: the lookups between its points, the chain of distance configurations
// it computes for a reading range, and the check against the model's focus range.
#include "readerbasis/tests/ModelBaseFixture.h"

#include <climits>

using namespace modeltest;

namespace {

// The table's protected lookups, for the cases the computation rests on.
class Table : public CDepthOfFieldInfo {
public:
    using CDepthOfFieldInfo::CDepthOfFieldInfo;
    using CDepthOfFieldInfo::GetDOFFromFocusPos;
    using CDepthOfFieldInfo::GetFocusPosFromRdMin;
    using CDepthOfFieldInfo::GetRdMinFromFocusPos;
    using CDepthOfFieldInfo::GetSecOvlpFromFocusPos;
    using CDepthOfFieldInfo::LinearInterExtraPolate;
    using CDepthOfFieldInfo::SetUsedModuleWidth;
    double UsedWidth() const { return m_dUsedModuleWidth; }
};

TEST(DepthOfField, LookupsBetweenAndBeyondThePoints)
{
    Table table;
    table.AddFocusOnRdMinEntry(100, 400, 0.25);
    table.AddFocusOnRdMinEntry(200, 600, 0.25);
    table.AddFocusOnRdMinEntry(100, 100, 0.5);
    EXPECT_FALSE(table.SetUsedModuleWidth(0.1));  // below every width: unchanged
    EXPECT_EQ(table.UsedWidth(), 0);
    EXPECT_TRUE(table.SetUsedModuleWidth(0.35));  // between: the smaller one
    EXPECT_EQ(table.UsedWidth(), 0.25);
    struct {
        int distance, focus;
    } const byDistance[] = {{500, 150}, {700, 250}, {300, 50}, {400, 100}, {600, 200}};
    for (const auto& c : byDistance)
        EXPECT_EQ(table.GetFocusPosFromRdMin(c.distance), c.focus) << c.distance;
    EXPECT_EQ(table.GetRdMinFromFocusPos(150), 500);
    // Truncated toward zero, on both sides of the first point.
    EXPECT_EQ(Table::LinearInterExtraPolate(1, 0, 3, 0, 2), 0);
    EXPECT_EQ(Table::LinearInterExtraPolate(-1, 0, 3, 0, 2), 0);
    EXPECT_EQ(Table::LinearInterExtraPolate(0, 0, 0, 7, 9), 7);  // equal x: y1, no division
    // Products beyond 32 bits are formed in 64 and the result is clamped.
    EXPECT_EQ(Table::LinearInterExtraPolate(2000000000, 0, 1, 0, 2000000000), INT_MAX);

    // A width with one point gives that point; two equal points neither crash nor divide.
    EXPECT_TRUE(table.SetUsedModuleWidth(0.5));
    EXPECT_EQ(table.GetFocusPosFromRdMin(5000), 100);
    EXPECT_EQ(table.GetRdMinFromFocusPos(-7), 100);
    Table equal;
    equal.AddFocusOnRdMinEntry(100, 400, 0.35);
    equal.AddFocusOnRdMinEntry(100, 400, 0.35);
    ASSERT_TRUE(equal.SetUsedModuleWidth(0.35));
    EXPECT_EQ(equal.GetFocusPosFromRdMin(900), 100);
    EXPECT_EQ(equal.GetDOFFromFocusPos(100), -400);  // no maximum table: 0 less the minimum
    EXPECT_EQ(equal.GetResultFocus(1), 0);
}

TEST(DepthOfField, ATableThatNeverReachesTheRangeStopsAfterItsSteps)
{
    // The far end of every band stays at 300: no chain ever reaches 500.
    Table table;
    for (int focus : {100, 900}) {
        table.AddFocusOnRdMinEntry(focus, focus / 10 + 90, 0.35);
        table.AddFocusOnRdMaxEntry(focus, 300, 0.35);
    }
    EXPECT_FALSE(table.Compute(0.35, 100, 500, 0));
    // A table without points for the width makes every lookup 0 and still ends.
    Table empty(4);
    EXPECT_FALSE(empty.Compute(0.35, 100, 500, 0));
    EXPECT_FALSE(empty.CheckResults(nullptr));
}

class DepthOfFieldOfAModel : public ModelWorld {
protected:
    DXPReaderBasis* Model(const char* id)
    {
        CopyOfDemoData("DXP73x", {});
        m_model.reset(DXPReaderBasis::CreateInstance(id, &m_frame));
        EXPECT_NE(m_model, nullptr) << BoxTexts();
        return m_model.get();
    }
};

DXPReadSituationSetup Range(double minimum, double maximum)
{
    DXPReadSituationSetup setup;
    setup.SetModuleWidth(0.35);
    setup.SetMinReadingDistance(minimum);
    setup.SetMaxReadingDistance(maximum);
    return setup;
}

TEST_F(DepthOfFieldOfAModel, AChainOfOverlappingBandsCoversTheRange)
{
    DXPReaderBasis* model = Model("DXP76T");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetNrOfDistanceConfigurations(), 8);
    Table table;
    DXPReadSituationSetup setup = Range(100.7, 500.9);  // the integer parts count
    ASSERT_TRUE(model->ComputeDistConf(table, &setup, 0));
    const int count = table.GetNumberOfNeededDistConf();
    ASSERT_GE(count, 2);
    EXPECT_LE(table.GetResultMinRead(1), 100);
    for (int n = 1; n < count; ++n)
        EXPECT_LE(table.GetResultMinRead(n + 1), table.GetResultMaxRead(n)) << n;  // neighbours overlap
    // The last band ends within a tenth of the depth at 500 of the range's end plus half a margin.
    const int last = table.GetResultMaxRead(count);
    EXPECT_GE(last, 500);
    EXPECT_LE(last, 550 + table.GetDOFFromFocusPos(500) / 10 + 5);
    EXPECT_EQ(table.GetResultFocus(count + 1), 0);

    // The model's focus range ends at 200: the chain is pulled back below it.
    const int lastFocus = table.GetResultFocus(count);
    ASSERT_GT(lastFocus, 200);
    EXPECT_TRUE(table.CheckResults(model));
    EXPECT_LT(table.GetResultFocus(count), lastFocus);
    EXPECT_LE(table.GetResultFocus(count), 205);  // truncations on the way back

    // A short range stays inside the focus range and is kept as it is.
    Table near;
    DXPReadSituationSetup shortRange = Range(100, 140);
    ASSERT_TRUE(model->ComputeDistConf(near, &shortRange, 0));
    const int nearFocus = near.GetResultFocus(near.GetNumberOfNeededDistConf());
    ASSERT_LE(nearFocus, 200);
    EXPECT_TRUE(near.CheckResults(model));
    EXPECT_EQ(near.GetResultFocus(near.GetNumberOfNeededDistConf()), nearFocus);

    EXPECT_FALSE(model->ComputeDistConf(table, nullptr, 0));
}

TEST_F(DepthOfFieldOfAModel, AModelOfThreeConfigurationsEndsEachPassAtThree)
{
    DXPReaderBasis* model = Model("DXP36T");
    ASSERT_NE(model, nullptr);
    Table table;
    DXPReadSituationSetup setup = Range(100, 500);
    ASSERT_TRUE(model->ComputeDistConf(table, &setup, 0));
    EXPECT_EQ(table.GetNumberOfDistConf(), 3);
    EXPECT_EQ(table.GetNumberOfNeededDistConf(), 3);
    EXPECT_NE(table.GetResultFocus(3), 0);
    EXPECT_EQ(table.GetResultFocus(4), 0);
}

}  // namespace
