// The anchored layout and the splitter bar as arithmetic: tables of the edge cases.

#include "imagetransfer/gui/AnchorLayout.h"
#include "imagetransfer/gui/SplitterMath.h"

#include <gtest/gtest.h>

#include <map>

// The exact quotient is rounded to nearest with halves away from zero: 5*1/2 = 2.5 gives 3, -3*1/2
// = -1.5 gives -2, 7/3 gives 2, 8/3 gives 3. A zero divisor gives -1, and 2000000000*3/4 =
// 1500000000 shows the product is not cut to 32 bits before the division.
TEST(LayoutMathTest, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        std::int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {5, 1, 2, 3},    {-5, 1, 2, -3}, {5, -1, 2, -3}, {-5, -1, -2, -3}, {7, 1, 3, 2},
        {8, 1, 3, 3},    {1, 1, 0, -1},  {0, 5, 0, -1},  {2000000000, 3, 4, 1500000000}, {-3, 1, 2, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

namespace {

// A fake window: controls by id, Find copies a control's rect or reports it missing, and Place
// stores whatever rect the layout sets, ignoring the bool.
struct Window {
    std::map<std::int32_t, CAnchorRect> controls;
    AnchorLayout::FindControl Find()
    {
        return [this](std::int32_t id, CAnchorRect& r) {
            const auto it = controls.find(id);
            if (it == controls.end())
                return false;
            r = it->second;
            return true;
        };
    }
    AnchorLayout::PlaceControl Place()
    {
        return [this](std::int32_t id, const CAnchorRect& r, bool) { controls[id] = r; };
    }
};

}  // namespace

TEST(LayoutMathTest, SingleControlsFollowTheirFlags)
{
    Window w;
    w.controls = {{1, {10, 10, 50, 30}}, {2, {10, 40, 50, 60}}, {3, {60, 10, 90, 30}}, {4, {0, 0, 5, 5}},
                  {5, {10, 70, 50, 90}}};
    // Entry 99 has no control and is passed over; the -1 entry with nonzero flags does not end the
    // walk, the -1 entry with 0 does, so 6 is never read and five records remain.
    const CAnchorEntry map[] = {{1, ANCHOR_SIZE_X}, {2, ANCHOR_SIZE_X | ANCHOR_SIZE_Y}, {3, ANCHOR_MOVE_X | ANCHOR_SIZE_X},
                                {4, 0},             {99, ANCHOR_SIZE_X},                 {-1, 0x4000},
                                {5, ANCHOR_MOVE_Y}, {-1, 0},                             {6, ANCHOR_SIZE_X}};
    AnchorLayout layout;
    layout.Init(map, w.Find(), 100, 100);
    EXPECT_EQ(layout.Records().size(), 5u) << "a missing control is passed over, the end entry stops the walk";
    // Growing by 50 across and 20 down: SIZE_X moves right edges 50 to 100, SIZE_Y moves the
    // bottom 60 to 80, MOVE_X shifts control 3 to 110..140, MOVE_Y shifts control 5 down 20, and
    // flags 0 leave control 4 alone.
    layout.Update(150, 120, w.Find(), w.Place());
    EXPECT_EQ(w.controls[1], (CAnchorRect {10, 10, 100, 30}));
    EXPECT_EQ(w.controls[2], (CAnchorRect {10, 40, 100, 80}));
    EXPECT_EQ(w.controls[3], (CAnchorRect {110, 10, 140, 30})) << "size and move together keep the width";
    EXPECT_EQ(w.controls[4], (CAnchorRect {0, 0, 5, 5}));
    EXPECT_EQ(w.controls[5], (CAnchorRect {10, 90, 50, 110}));
    // Offsets count from the size given to Init, not from the last Update, so returning to 100x100
    // restores the first rects.
    layout.Update(100, 100, w.Find(), w.Place());
    EXPECT_EQ(w.controls[3], (CAnchorRect {60, 10, 90, 30})) << "back at the first size, back in place";

    AnchorLayout empty;
    const CAnchorEntry none[] = {{7, ANCHOR_SIZE_X}, {-1, 0}};
    // Control 7 does not exist, so nothing is recorded.
    empty.Init(none, w.Find(), 100, 100);
    EXPECT_TRUE(empty.Records().empty());
}

TEST(LayoutMathTest, GroupsScaleInProportionAndKeepTheGapBetweenNeighbours)
{
    Window w;
    w.controls = {{1, {0, 0, 40, 20}}, {2, {50, 0, 100, 20}}, {3, {0, 30, 100, 40}}};
    const CAnchorEntry map[] = {{-1, ANCHOR_GROUP_BEGIN}, {1, ANCHOR_SIZE_X}, {2, ANCHOR_SIZE_X},
                                {-1, ANCHOR_GROUP_END},   {3, ANCHOR_SIZE_X}, {-1, 0}};
    AnchorLayout layout;
    layout.Init(map, w.Find(), 100, 100);
    ASSERT_EQ(layout.Records().size(), 3u);
    // The group's begin marker is folded into its first member's record, together with the member
    // count 2 in the upper 16 bits; the second member keeps only its own flags.
    EXPECT_EQ(layout.Records()[0].flags, ANCHOR_SIZE_X | ANCHOR_GROUP_BEGIN | (2u << 16));
    EXPECT_EQ(layout.Records()[1].flags, ANCHOR_SIZE_X);
    // Doubling the width scales group members in proportion: control 2's edges 50 and 100 become
    // 100 and 200, while control 3, outside the group, just grows by the 100 added.
    layout.Update(200, 100, w.Find(), w.Place());
    // The first member ends at the scaled neighbour edge minus the initial gap of 10.
    EXPECT_EQ(w.controls[1], (CAnchorRect {0, 0, 90, 20}));
    EXPECT_EQ(w.controls[2], (CAnchorRect {100, 0, 200, 20}));
    EXPECT_EQ(w.controls[3], (CAnchorRect {0, 30, 200, 40}));
}

TEST(LayoutMathTest, SplitterPlacementsAndLimits)
{
    using namespace splitter;
    // With stored position 100 in a 500-wide area, the bar's x is derived from the position;
    // placing at that x leaves the right pane exactly 100 wide, and converting back gives 100.
    const Placement v = PlaceVertical(VerticalXFromPosition(100, 500), 500, 300);
    EXPECT_EQ(v.second.Width(), 100) << "the right pane is exactly the stored position wide";
    EXPECT_EQ(v.second.left - v.first.right, kThickness);
    EXPECT_EQ(VerticalPositionFromX(VerticalXFromPosition(100, 500), 500), 100);
    const Placement h = PlaceHorizontal(HorizontalYFromPosition(120, 600), 400, 600);
    EXPECT_EQ(h.second.Height(), 120);
    EXPECT_EQ(h.second.top - h.first.bottom, kThickness);
    EXPECT_EQ(HorizontalPositionFromY(HorizontalYFromPosition(120, 600), 600), 120);

    struct Case {
        int value, low, high, minLow, minHigh, expected;
    };
    const Case cases[] = {
        {50, 0, 1000, 200, 400, 200}, {900, 0, 1000, 200, 400, 600}, {300, 0, 1000, 200, 400, 300},
        {300, 0, 500, 200, 400, 200},  // limits crossing: the lower one wins
    };
    // Clamp keeps the value between low + minLow and high - minHigh: 50 rises to 200, 900 falls to
    // 600 and 300 stays; with high 500 the upper limit would be 100.
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c.value, c.low, c.high, c.minLow, c.minHigh), c.expected) << c.value;
}
