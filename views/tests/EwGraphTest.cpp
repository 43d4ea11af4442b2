// Curves of hexadecimal samples, and the value holder.

#include "ControlsFixture.h"
#include "ScopedSettingsFile.h"

#include "core/InitMgr.h"
#include "views/EwGraph.h"

#include <QProcess>

namespace {

// Each test gets its own ScopedSettingsFile, checked as valid before use. It is dropped before the
// base TearDown runs.
class EwGraphTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        m_settings = std::make_unique<ScopedSettingsFile>();
        ASSERT_TRUE(m_settings->valid());
    }
    void TearDown() override
    {
        m_settings.reset();
        ControlsTest::TearDown();
    }

    // As the main program's pages build it, on the dialog "Curve" with its X range fields.
    EwGraph* bindCurve(GwCore* xStart = nullptr, GwCore* xEnd = nullptr, bool xFlag = false, bool yFlag = false)
    {
        // Binds LKC on the open dialog with the given X range widgets and flags. The tests show
        // "mm" or "inch" appearing in LKC_L depending on the unit in force.
        return bind<EwGraph>("LKC", xStart, xEnd, 1.0, 0.1, 1.0, 2.54, GwString("mm"), GwString("inch"), 2, xFlag,
                             yFlag);
    }
    // The curve widget the graph draws into, the same name on both dialogs.
    GwCore* plot() const { return child("KURVE_1"); }

    // Reduces the plot's samples to (x, y) pairs so that whole curves compare with ==.
    static std::vector<std::pair<double, double>> points(const GwCore* plot)
    {
        std::vector<std::pair<double, double>> out;
        for (const GwPlotSample& s : plot->plot_data())
            out.emplace_back(s.x, s.y);
        return out;
    }

    std::unique_ptr<ScopedSettingsFile> m_settings;
};

using Points = std::vector<std::pair<double, double>>;

TEST_F(EwGraphTest, SamplesSpreadEvenlyOverTheXRange)
{
    struct Case {
        const char* value;
        Points expected;
    };
    // n samples spread from X start 0 to end 100 with step 100/(n-1), so three samples stand at 0,
    // 50 and 100. A single sample stands at 0, and the empty value gives no points. The buffer
    // size stays 200 whatever the count.
    const Case cases[] = {
        {"0A 14 1E", {{0, 10}, {50, 20}, {100, 30}}},
        {"  ff   0 ", {{0, 255}, {100, 0}}},
        {"7", {{0, 7}}},  // a single sample stands at the start
        {"", {}},
        {"0 zz 1", {{0, 0}, {50, -1}, {100, 1}}},  // not hexadecimal: -1, as the text functions read it
    };
    open("Curve");
    EwGraph* graph = bindCurve();
    for (const Case& c : cases) {
        ASSERT_TRUE(graph->set_value(c.value)) << c.value;
        EXPECT_EQ(points(plot()), c.expected) << c.value;
        EXPECT_EQ(graph->value(), GwString(c.value));
        EXPECT_EQ(plot()->buffer_size(), 200);
        // The axes and the unit are set for every value, the empty one included.
        EXPECT_EQ(child("LKC_L")->text(), GwString("mm")) << c.value;
        EXPECT_DOUBLE_EQ(child("YAX")->range_end(), 50.0) << c.value;
        // Overwriting the unit label after each case makes the next case prove that the label is
        // written again.
        child("LKC_L")->set_text("?");
    }
}

TEST_F(EwGraphTest, AxesShowTheRangesInTheUnitInForce)
{
    open("Curve");
    // With XS at 20 and XE at 40.5, three samples step by (40.5-20)/2 = 10.25, which gives 20,
    // 30.25 and 40.5. The first flag gives the X axis min_to_max, and the false second flag leaves
    // Y without it.
    EwGraph* graph = bindCurve(child("XS"), child("XE"), true, false);
    child("XS")->set_text("20");
    child("XE")->set_text("40.5");

    ASSERT_TRUE(graph->set_value("1 2 3"));
    EXPECT_EQ(points(plot()), (Points{{20, 1}, {30.25, 2}, {40.5, 3}}));
    GwCore* x = child("XAX");
    GwCore* y = child("YAX");
    EXPECT_DOUBLE_EQ(x->range_start(), 20.0);
    EXPECT_DOUBLE_EQ(x->range_end(), 40.5);
    EXPECT_DOUBLE_EQ(y->range_start(), 0.0);
    EXPECT_DOUBLE_EQ(y->range_end(), 50.0);
    EXPECT_TRUE(x->min_to_max());
    EXPECT_FALSE(y->min_to_max());
    // The curve is drawn over the ranges the axes had while the samples were handed over.
    EXPECT_DOUBLE_EQ(plot()->plot_ranges().y1, 5.0);
    EXPECT_DOUBLE_EQ(plot()->plot_ranges().x1, 40.5);

    // Under INCH the Y axis end of 50 becomes about 1.9685, X stays at 40.5 and the label reads
    // inch. The plot's Y range stays 5 across both calls.
    gb_InitMgr->set_unit("INCH");
    ASSERT_TRUE(graph->set_value("1 2 3"));
    EXPECT_NEAR(y->range_end(), 1.9685, 1e-4);
    EXPECT_DOUBLE_EQ(x->range_end(), 40.5);
    EXPECT_EQ(child("LKC_L")->text(), GwString("inch"));
    EXPECT_DOUBLE_EQ(plot()->plot_ranges().y1, 5.0) << "the Y range is not divided twice";
}

TEST_F(EwGraphTest, YRangeFieldsOverrideTheAxis)
{
    open("CurveFields");
    // On CurveFields the Y range fields give the axis -25 to 75, and two samples stand at X 10 and
    // 20. Y_STRT is read only when the graph is built, so setting it to 99 afterwards has no
    // effect.
    auto* graph = bind<EwGraph>("LKD", nullptr, nullptr, 1.0, 0.1, 1.0, 2.54, GwString("mm"), GwString("inch"), 2,
                                false, false);
    child("Y_STRT")->set_text("99");  // read once, when the graph is built
    ASSERT_TRUE(graph->set_value("0 1"));
    EXPECT_EQ(points(plot()), (Points{{10, 0}, {20, 1}}));
    EXPECT_DOUBLE_EQ(child("YAX")->range_start(), -25.0);
    EXPECT_DOUBLE_EQ(child("YAX")->range_end(), 75.0);
}

TEST_F(EwGraphTest, OnlyShowsNeverChecksOrMarks)
{
    open("Curve");
    EwGraph* graph = bindCurve();
    graph->set_value("01 02");
    // CheckRange passes even with a null repository, and HighLightError leaves LKC without a
    // colour.
    EXPECT_TRUE(graph->CheckRange(nullptr));
    graph->HighLightError();
    EXPECT_FALSE(child("LKC")->has_foreground());

    // A graph with no widgets refuses values and reads back empty.
    EwGraph loose(nullptr, nullptr, nullptr, 1, 1, 1, 1, "", "", 0, false, false);
    EXPECT_FALSE(loose.set_value("01"));
    EXPECT_EQ(loose.value(), GwString());

    // EwAssistCtrl returns any text exactly as set, including spaces and bars.
    EwAssistCtrl holder;
    for (const char* v : {"", " x | y ", "0D0A"}) {
        EXPECT_TRUE(holder.set_value(v));
        EXPECT_EQ(holder.value(), GwString(v));
    }
}

TEST_F(EwGraphTest, SampleValuesMatchPythonsHexReading)
{
    // The words run up to 7fffffff, the largest positive 32-bit value. python3's int(w,16) gives
    // the expected numbers, compared with the samples one by one. The test needs /usr/bin/python3
    // and waits up to 20 seconds for it.
    const char* words = "0 1 9 0a 0F 10 7f 80 ff 100 1234 ABCD 7fffffff";
    open("Curve");
    EwGraph* graph = bindCurve();
    ASSERT_TRUE(graph->set_value(words));
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import sys\nprint(' '.join(str(int(w,16)) for w in sys.argv[1].split()))",
                                      QString::fromLatin1(words)});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    const std::vector<GwPlotSample>& samples = plot()->plot_data();
    ASSERT_EQ(static_cast<int>(samples.size()), expected.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(samples[i].y, expected[static_cast<int>(i)].trimmed().toDouble()) << i;
}

}  // namespace
