// The model base without a device: its base answers, its text helpers and its configuration lists.
#include "readerbasis/tests/ModelBaseFixture.h"
#include "readerbasis/tests/TestModel.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

// A TestModel73x that was never initialised and has no device: it reports itself offline, gives
// empty connection, id, picture and framed driver answer, and returns the fixed numeric defaults
// that the model base answers with.
TEST(ModelBase, BaseAnswersOfTheInterface)
{
    TestModel73x model;
    EXPECT_EQ(model.GetMostDetailedID(), "DXP73x");
    EXPECT_TRUE(model.NeedsRestore());
    EXPECT_FALSE(model.IsOnline());
    EXPECT_EQ(model.GetConnection(), "");
    EXPECT_EQ(model.GetFullScannerID(), "");
    EXPECT_TRUE(model.GetScannerBitmap().isEmpty());
    EXPECT_EQ(model.DriverWriteReadFramed("3?LK"), "");
    EXPECT_TRUE(model.GetDisplayLoadingFactoryDefaults());
    EXPECT_EQ(model.GetDefaultAFW(), 1500);
    EXPECT_EQ(model.GetGoodnessLowerLimit(), 75);
    EXPECT_EQ(model.GetAdjustmentLimit(), 50);
    EXPECT_EQ(model.GetSupportedHostBaudrateMask(), 0x1FF);
    EXPECT_EQ(model.GetBaudrateDefault(), 0x20);
    EXPECT_EQ(model.GetHostHardwareDefault(), 2);
    EXPECT_EQ(model.GetOutputResultDefault(), 2);
    // Nothing saved: nothing to restore, and a finished run without a device is done.
    EXPECT_TRUE(model.RestoreSettings());
    EXPECT_TRUE(model.FinishScanner());
}

TEST(ModelBase, TextHelpers)
{
    // The index counts from 1 at the lowest set bit. 0x30 has bits 4 and 5 (from 0) set, so the
    // lowest gives 5. The top bit gives 32, and a mask of 0 gives 0, meaning no bit.
    EXPECT_EQ(DXPReaderBasis::GetIndexOfFirstBitInMask(0x30), 5);
    EXPECT_EQ(DXPReaderBasis::GetIndexOfFirstBitInMask(0), 0);
    EXPECT_EQ(DXPReaderBasis::GetIndexOfFirstBitInMask(0x80000000u), 32);
    struct {
        const char* text;
        int n;
        const char* line;
    } const lines[] = {
        {"", 0, ""},           {"first\r\nsecond", 0, "first"}, {"first\r\nsecond", 1, "second"},
        {"first\r\nsecond", 2, ""}, {"a\nb\n", 2, ""},             {"a\n\nc", 2, "c"},
        {"only", 0, "only"},   {"cr\ronly", 0, "cr"},
    };
    // The streamed text and number name the failing case in the test output.
    for (const auto& c : lines)
        EXPECT_EQ(DXPReaderBasis::GetLine(c.text, c.n), c.line) << c.text << " / " << c.n;
}

// The same world as ModelWorld, under a name of its own for these tests.
class ModelLists : public ModelWorld {};

TEST_F(ModelLists, ConfigurationListsByKeyAndPosition)
{
    CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    // Init on the copied DXP73x demo data; if it fails, BoxTexts shows the message boxes it
    // raised.
    ASSERT_TRUE(model.Init("DXP731", &m_frame)) << BoxTexts();
    EXPECT_EQ(model.GetSizeOfConfigMap(), 0);
    EXPECT_EQ(model.GetConfigurationList("LKF"), nullptr);
    // Every add succeeds, including the repeated "050".
    for (const char* value : {"040", "050", "060", "070", "050"})
        EXPECT_TRUE(model.AddConfiguration("LKF", value));
    EXPECT_TRUE(model.AddConfiguration("LKS", "5"));
    EXPECT_EQ(model.GetSizeOfConfigMap(), 2);
    // Positions follow the keys, LKF first and LKS at 1. A negative position such as -3 still
    // names "LKF".
    EXPECT_EQ(model.GetConfigType(-3), "LKF");
    EXPECT_EQ(model.GetConfigType(1), "LKS");
    ASSERT_NE(model.GetConfigurationList(1), nullptr);
    EXPECT_EQ(*model.GetConfigurationList(1), std::vector<GwString>{"5"});

    // From the current focus upward, the next lower one last.
    ASSERT_TRUE(model.SetScannerValue("LKF", "060", false, false, true));
    // With focus 060 the trim keeps 060 and 070 and then 050, the nearest lower entry, and drops
    // 040.
    model.TrimConfiguration();
    EXPECT_EQ(*model.GetConfigurationList("LKF"), (std::vector<GwString>{"060", "070", "050"}));
    // Below every entry: nothing to trim.
    ASSERT_TRUE(model.SetScannerValue("LKF", "010", false, false, true));
    model.TrimConfiguration();
    EXPECT_EQ(*model.GetConfigurationList("LKF"), (std::vector<GwString>{"060", "070", "050"}));
}

TEST_F(ModelLists, RefusedValuesAreNamedOnlyWhenAsked)
{
    CopyOfDemoData("DXP73x", {});
    TestModel73x model;
    ASSERT_TRUE(model.Init("DXP731", &m_frame));
    // The fourth argument decides whether a refusal is shown. With false the value is refused
    // silently; with true the refusal opens assist box 46, naming key and value.
    EXPECT_FALSE(model.SetScannerValue("SZE", "7", false, false, true));
    EXPECT_TRUE(GwTest::boxes().empty());
    EXPECT_FALSE(model.SetScannerValue("SZE", "7", false, true, true));
    EXPECT_TRUE(AnyBoxIs(Assist(46, "SZE", "7"))) << BoxTexts();
    // A static value name that is not known is refused and always reported, as box 47.
    EXPECT_FALSE(DXPReaderBasis::SetStaticValue("NOSUCHVALUE", "1", true));
    EXPECT_TRUE(AnyBoxIs(Assist(47, "NOSUCHVALUE", "1"))) << BoxTexts();
}

}  // namespace
