// The read situation on the models of rbt_bases.so, made by the real loader without a device:
// the check of the host's setup, the scan frequency it allows and the number of scans, the
// module-width list, the focus list and the distance configurations.
#include "readerbasis/tests/ModelBaseFixture.h"

#include <cfloat>
#include <cmath>
#include <climits>

using namespace modeltest;

namespace {

// The value the cases pass for a speed, distance, code height or code length that is to count as
// not given; such a value gets message 34.
constexpr double kMissing = 2.2250738585072014e-308;

// Creates offline models through DXPReaderBasis::CreateInstance and owns the last one made.
class ReadSituation : public ModelWorld {
protected:
    // An offline model of the test plug-in on a copy of the demo data.
    DXPReaderBasis* Model(const char* id)
    {
        // The demo data is copied once per test, on the first call. Later calls reuse it.
        if (!m_bData)
            CopyOfDemoData("DXP73x", {});
        m_bData = true;
        // Making a new model deletes the previous one, so a pointer returned earlier is valid only
        // until the next call.
        m_model.reset(DXPReaderBasis::CreateInstance(id, &m_frame));
        EXPECT_NE(m_model, nullptr) << BoxTexts();
        return m_model.get();
    }

    bool m_bData = false;
};

// On "DXP76T": 400..1000 Hz in steps of 50, widths 0.2 (0..2000 mm), 0.35 (50..2500), 0.5, at
// most 1.0; no internal light way, 60 degrees aperture. A maximum distance of 323 mm at 0.35 mm
// allows 437 Hz.
DXPReadSituationSetup Situation(int direction = 1, double speed = 1, double minimum = 100, double maximum = 323,
                                double module = 0.35, double height = 25, double length = 40, int scans = 10)
{
    DXPReadSituationSetup setup;
    // In the cases below direction 1 is along and 2 is across. Direction 0 is refused with message
    // 33.
    setup.SetReadDirection(TyReadDirection(direction));
    setup.SetSpeed(speed);
    setup.SetMinReadingDistance(minimum);
    setup.SetMaxReadingDistance(maximum);
    setup.SetModuleWidth(module);
    setup.SetCodeHeight(height);
    setup.SetCodeLength(length);
    setup.SetScansPerReadingWindowMin(scans);
    return setup;
}

TEST_F(ReadSituation, FrequencyScansAndMessages)
{
    struct Case {
        const char* what;
        const char* model;
        DXPReadSituationSetup setup;
        bool ok;
        unsigned message;
        const char* first;
        const char* second;
        long frequency;  // LONG_MIN + 1: untouched (the 7 the test puts in)
        double ratio;
    };
    // The loop puts this into the frequency before each call. Cases that expect it show that the
    // computation stopped before writing a frequency, and the ratio then also stays 7.
    constexpr long kUntouched = LONG_MIN + 1;
    // The frequency written when the module width or distances are refused; the ratio is then
    // DBL_MIN.
    const long unset = -2147483648L;
    // Columns: message number with its two inserted texts, then the frequency and ratio. The ratio
    // is the scans over the minimum, and a minimum of 0 counts as 1: 10/10 gives 1.0, 25/10 gives
    // 2.5, 5/10 gives 0.5, and 10/1 gives 10. The scans fall as the speed rises: 10 at speed 1,
    // 1000 at 0.01, 1 at 10. Speeds outside 0.01..10, and NaN, get 35.
    const Case cases[] = {
        {"437 Hz snaps down to 400", "DXP76T", Situation(), true, 40, "10", "", 400, 1.0},
        {"1250 Hz is cut to 1000", "DXP76T", Situation(1, 1, 100, 112.9), true, 40, "25", "", 1000, 2.5},
        {"across: field height less code length", "DXP76T", Situation(2), true, 40, "30", "", 400, 3.0},
        {"too few scans", "DXP76T", Situation(1, 2), false, 39, "5", "10", 400, 0.5},
        {"no direction", "DXP76T", Situation(0), false, 33, "", "", kUntouched, 7},
        {"speed missing", "DXP76T", Situation(1, kMissing), false, 34, "", "", kUntouched, 7},
        {"both distances missing", "DXP76T", Situation(1, 1, kMissing, kMissing), false, 34, "", "", kUntouched, 7},
        {"height missing along", "DXP76T", Situation(1, 1, 100, 323, 0.35, kMissing), false, 34, "", "", kUntouched, 7},
        {"length missing across", "DXP76T", Situation(2, 1, 100, 323, 0.35, 25, kMissing), false, 34, "", "",
         kUntouched, 7},
        {"length not needed along", "DXP76T", Situation(1, 1, 100, 323, 0.35, 25, kMissing), true, 40, "10", "",
         400, 1.0},
        {"speed 0.005", "DXP76T", Situation(1, 0.005), false, 35, "0.01", "10", kUntouched, 7},
        {"speed 0.01", "DXP76T", Situation(1, 0.01), true, 40, "1000", "", 400, 100},
        {"speed 10", "DXP76T", Situation(1, 10), false, 39, "1", "10", 400, 0.1},
        {"speed 10.1", "DXP76T", Situation(1, 10.1), false, 35, "0.01", "10", kUntouched, 7},
        {"speed no number", "DXP76T", Situation(1, std::nan("")), false, 35, "0.01", "10", kUntouched, 7},
        {"width below the table", "DXP76T", Situation(1, 1, 100, 323, 0.1), false, 36, "0.2", "1", unset, DBL_MIN},
        {"width above the largest", "DXP76T", Situation(1, 1, 100, 323, 1.5), false, 36, "0.2", "1", unset, DBL_MIN},
        {"farther than the width allows", "DXP76T", Situation(1, 1, 100, 2600), false, 37, "50", "2500", unset,
         DBL_MIN},
        {"nearer than the width allows", "DXP76T", Situation(1, 1, 20, 323), false, 37, "50", "2500", unset, DBL_MIN},
        {"a zero denominator is a frequency of 0", "DXP76T", Situation(1, 1, 0, 0, 0.2), false, 38, "400", "1000", 0,
         DBL_MIN},
        {"a huge code height clamps the count", "DXP76T", Situation(1, 1, 100, 323, 0.35, 1e300), true, 40,
         "2147483647", "", 400, 214748364.7},
        {"no minimum asks for one scan", "DXP76T", Situation(1, 1, 100, 323, 0.35, 25, 40, 0), true, 40, "10", "", 400,
         10},
        {"a model without distance entries", "DXP36T", Situation(1, 1, 100, 323, 1.0), false, 36, "1", "1", unset,
         DBL_MIN},
    };
    for (const Case& c : cases) {
        DXPReaderBasis* model = Model(c.model);
        ASSERT_NE(model, nullptr);
        // A copy for each call, so no change the computation makes to the setup can leak into the
        // table.
        DXPReadSituationSetup setup = c.setup;
        long frequency = kUntouched;
        double ratio = 7;
        // Preset so that the comparison proves a success also writes its message, number 40.
        GwString message = "untouched";
        EXPECT_EQ(model->ComputeScanFrequency(setup, frequency, ratio, message), c.ok) << c.what;
        EXPECT_EQ(message, Assist(c.message, c.first, c.second)) << c.what;
        EXPECT_EQ(frequency, c.frequency) << c.what;
        EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.what;
    }
}

// The static check fills a distance that is not given from the other one, keeps 0 as a real
// distance, and swaps a reversed pair. On success it always clears the message.
TEST_F(ReadSituation, TheCheckCompletesTheDistances)
{
    struct Case {
        double minimum, maximum;
        double checkedMin, checkedMax;
    } const cases[] = {
        {kMissing, 300, 300, 300},  // only the maximum given
        {300, kMissing, 300, 300},
        {0, 300, 0, 300},           // 0 is a real distance
        {300, 100, 100, 300},       // swapped
    };
    for (const auto& c : cases) {
        DXPReadSituationSetup setup = Situation(1, 1, c.minimum, c.maximum);
        GwString message = "old";
        EXPECT_TRUE(DXPReaderBasis::CheckReadSituationSetup(setup, message));
        EXPECT_EQ(message, "");
        EXPECT_EQ(setup.GetMinReadingDistance(), c.checkedMin);
        EXPECT_EQ(setup.GetMaxReadingDistance(), c.checkedMax);
    }
}

TEST_F(ReadSituation, RecordsFindTheirEntry)
{
    // GetModuleWidthMin returns the first constructor argument. With no distance entries yet,
    // every lookup gives nullptr.
    DXPReadSituationInfo info(1.0, 1, 0, 400, 1000, 50, 60);
    EXPECT_EQ(info.FindDistanceInfo(0.3), nullptr);
    EXPECT_EQ(info.GetModuleWidthMin(), 1.0);
    info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.5, 10, 20));
    info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.2, 0, 200));
    info.AddDistanceInfo(DXPReadSituationDistanceInfo(0.5, 100, 300));  // replaces the first 0.5
    // The lookup takes the largest width entry not above the asked width: 0.49 gives 0.2, and 1.0
    // gives 0.5. Asking for 0.5 finds the replacing entry with minimum 100.
    ASSERT_NE(info.FindDistanceInfo(0.49), nullptr);
    EXPECT_EQ(info.FindDistanceInfo(0.49)->GetModuleWidth(), 0.2);
    EXPECT_EQ(info.FindDistanceInfo(0.5)->GetMinDistance(), 100);
    EXPECT_EQ(info.FindDistanceInfo(1.0)->GetModuleWidth(), 0.5);
    EXPECT_EQ(info.FindDistanceInfo(1.01), nullptr);  // above the largest width
    EXPECT_EQ(info.FindDistanceInfo(0.1), nullptr);   // below every entry

    GwCore list(GwKind::List, "widths", &m_frame);
    list.add_item("stale");
    // The list is cleared of "stale" first, then filled with the widths ascending as text.
    info.FillModuleWidthList(&list);
    ASSERT_EQ(list.item_count(), 2);
    EXPECT_EQ(list.item_text(0), "0.2");
    EXPECT_EQ(list.item_text(1), "0.5");
}

TEST_F(ReadSituation, ModelListsAndTheValuesItWrites)
{
    DXPReaderBasis* model = Model("DXP76T");
    ASSERT_NE(model, nullptr);
    GwCore list(GwKind::List, "widths", &m_frame);
    model->FillModuleWidthList(&list);
    ASSERT_EQ(list.item_count(), 3);
    EXPECT_EQ(list.item_text(1), "0.35");
    EXPECT_EQ(model->GetMaxFocusPosistion(), 200);
    EXPECT_EQ(model->GetConfigurationList(GwString("LKF"))->size(), 4u);  // filled once only

    const int foci[] = {550, 650, 1320};
    // The count goes to ADA, and each focus to A<n>F as four zero-padded digits: 550 becomes
    // "0550".
    EXPECT_TRUE(model->SetDistanceConfigurations(3, foci));
    EXPECT_EQ(model->GetScannerValue("ADA"), "3");
    EXPECT_EQ(model->GetScannerValue("A1F"), "0550");
    EXPECT_EQ(model->GetScannerValue("A3F"), "1320");
    // A negative count or no values for a positive one write nothing.
    EXPECT_FALSE(model->SetDistanceConfigurations(-1, foci));
    EXPECT_FALSE(model->SetDistanceConfigurations(2, nullptr));
    EXPECT_EQ(model->GetScannerValue("ADA"), "3");
    EXPECT_TRUE(model->SetDistanceConfigurations(0, nullptr));
    EXPECT_EQ(model->GetScannerValue("ADA"), "0");
    // A value the profile refuses stops the writes there.
    const int tooFar[] = {700, 12345};
    // 700 is written as "0700" before 12345 is refused, and the call then returns false.
    EXPECT_FALSE(model->SetDistanceConfigurations(2, tooFar));
    EXPECT_EQ(model->GetScannerValue("A1F"), "0700");
}

}  // namespace
