// The reading configuration in the program's window: on the MPT12x cameras the frame rates the
// speed and the smallest codes ask for, with the warning while a code is too small (against the
// simulated MPT125).

#include "app/tests/AppFixture.h"

#include "kit/GwTest.h"
#include "pages/CDlgHandler.h"
#include "views/EwCtrlVw.h"

using namespace apptest;

namespace {

class ReadingConfDeviceTest : public DeviceAppTest {
protected:
    CDlgHandler* page() const { return doc()->GetPageRoot()->FindPageByName("Edit Reading Conf"); }
    EwCtrlVw* view(const char* name) const { return page()->GetCtrlVwFromCtrl(page()->child(name)); }
    GwPixel colour(const char* name) const { return page()->child(name)->foreground(); }
    bool warningShown() const
    {
        return page()->child("BMP Warning")->is_visible() && page()->child("ID_WARNING_VEL")->is_visible();
    }
    static GwPixel named(const char* colour)
    {
        GwPixel pixel{};
        EXPECT_TRUE(GwCore::colour_by_name(colour, &pixel));
        return pixel;
    }
};

}  // namespace

// The demo MPT125's defaults: 1500 mm/s, a 1D code of 0.40 mm and a 2D distance of 0.30 mm.
TEST_F(ReadingConfDeviceTest, FrequenciesAndTheWarningOfTheMPT125)
{
    startDevice("MPT12x");
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT125");
    // The page asked for the illumination group once, as it was built on the connection.
    EXPECT_EQ(seen("3?IP"), 1);
    ASSERT_TRUE(doc()->Upload());
    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    ASSERT_NE(page(), nullptr);

    EXPECT_EQ(page()->child("1D_FREQUENCY")->text(), "4055");
    EXPECT_EQ(page()->child("2D_FREQUENCY")->text(), "12165");
    EXPECT_TRUE(page()->child("Edit2DParameter")->is_enabled());
    EXPECT_EQ(colour("LKX"), named("red"));
    EXPECT_EQ(colour("IPV"), named("red"));
    EXPECT_NE(colour("LKB"), named("red"));  // 0.40 mm holds the 33 lines it needs
    EXPECT_TRUE(warningShown());
    GwCore* warning = page()->child("ID_WARNING_VEL");
    EXPECT_TRUE(warning->is_shown());
    int width = 0, height = 0;
    warning->dimension(&width, &height);
    EXPECT_GT(width * height, 0);
    const GwString png = GwString(m_dir.filePath("warning.png").toStdString());
    ASSERT_TRUE(GwTest::grab(warning, png));
    const QImage shot(QString::fromStdString(png.str()));
    ASSERT_FALSE(shot.isNull());
    int reddish = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            reddish += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    EXPECT_GT(reddish, 10) << "the warning's text is drawn in red";

    // A fixed frame rate shows on both fields and clears every mark.
    view("IPF")->set_value("1");
    EXPECT_EQ(page()->child("1D_FREQUENCY")->text(), "5000");
    EXPECT_EQ(page()->child("2D_FREQUENCY")->text(), "5000");
    EXPECT_FALSE(warningShown());
    EXPECT_EQ(colour("LKX"), named("black"));
    // A measured speed hides the warning; the speed keeps its mark.
    view("IPF")->set_value("0");
    EXPECT_TRUE(warningShown());
    view("IPA")->set_value("1");
    EXPECT_FALSE(warningShown());
    EXPECT_EQ(colour("LKX"), named("black"));
    EXPECT_EQ(colour("IPV"), named("red"));
    // A larger distance is no longer too small.
    view("IPA")->set_value("0");
    view("LKX")->set_value("0040");
    EXPECT_FALSE(warningShown());
    EXPECT_EQ(colour("LKX"), named("black"));
}

// The fixed frame rate is bound last: read from the device, its toggle brings the page's frame
// rates in step, or they would show the rates computed for its old state.
TEST_F(ReadingConfDeviceTest, AFixedRateReadFromTheDeviceShowsOnBothFields)
{
    startDevice("MPT12x");
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    ASSERT_TRUE(doc()->Upload());
    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->child("1D_FREQUENCY")->text(), "4055");
    m_server->withDevice([](sim::SimDevice& d) { ASSERT_TRUE(d.setValue("IPF", "1")); });
    ASSERT_TRUE(doc()->Upload());
    ASSERT_EQ(view("IPF")->value(), "1");
    const GwString rate = view("IPR")->value();
    EXPECT_EQ(page()->child("1D_FREQUENCY")->text(), rate);
    EXPECT_EQ(page()->child("2D_FREQUENCY")->text(), rate);
    EXPECT_FALSE(warningShown());
}

TEST_F(ReadingConfDeviceTest, NoIlluminationRequestWithoutAConnection)
{
    startDevice("MPT12x");
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT125"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(seen("3?IP"), 0);
    EXPECT_TRUE(telegrams().empty());
}
