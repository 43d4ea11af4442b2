// The reading configuration: the control views, hidden and moved children the connected model
// chooses, and on the MPT12x cameras the frame rates the speed and the smallest codes ask for,
// with the warning while a code is too small (against the simulated MPT125).

#include "app/tests/AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "devicelink/CDXP3xxIf.h"
#include "devicelink/CMPT12x_17xIf.h"
#include "kit/GwRcMgr.h"
#include "pages/CPageReadingConf.h"
#include "pages/tests/InterfaceOnlyDocument.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

#include <QImage>

#include <memory>
#include <typeindex>

using namespace apptest;

namespace {

// Same as the page-only helper: the bound view's dynamic class, or typeid(void) for no child or no
// view.
std::type_index classOf(GwView& page, const char* widget)
{
    GwCore* w = page.child(widget);
    EwCtrlVw* ctrlVw = w ? page.GetCtrlVwFromCtrl(w) : nullptr;
    return ctrlVw ? std::type_index(typeid(*ctrlVw)) : std::type_index(typeid(void));
}

// Position and size of a child, compared as a whole by the defaulted equality.
struct Place {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Place&) const = default;
};

// A missing child gives all zeros instead of stopping the test.
Place placeOf(GwView& page, const char* widget)
{
    Place p;
    if (GwCore* w = page.child(widget)) {
        w->position(&p.x, &p.y);
        w->dimension(&p.w, &p.h);
    }
    return p;
}

// Runs the whole program first, so the page's parent is the program's main frame rather than a
// frame of the test's own. The test dialog file is loaded once the program is running.
class ReadingConfModelsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        startProgram();
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/ReadingConf.cgw")));
    }

    // InterfaceOnlyDocument hands the page only the device interface. Repository, page root and
    // frame window are null, and every page command returns false. Replacing m_document destroys
    // the previous document, so the page built on it must already be gone.
    std::unique_ptr<CPageReadingConf> make(const char* dialog, CDevRepoIf* device)
    {
        m_document = std::make_unique<InterfaceOnlyDocument>(device);
        auto page = std::make_unique<CPageReadingConf>(nullptr, dialog, m_document.get(), ErrorHandler::AppFrm());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }

    std::unique_ptr<InterfaceOnlyDocument> m_document;
};

}  // namespace

TEST_F(ReadingConfModelsTest, TheModelChoosesViewsAndHidesOrMovesChildren)
{
    CDXP335If dxp335;
    CMPT175If mpt175;
    CMPT172If mpt172;
    CMPT1723LIf mpt1723L;
    CMPT174If mpt174;
    CMPT125If mpt125;
    CMPT122If mpt122;
    const std::type_index plain = typeid(EwCtrlVw);
    const std::type_index readOnly = typeid(EwReadOnlyFloat);
    const std::type_index scaled = typeid(EwScaledEdtBtn);
    struct Case {
        CDevRepoIf* device;
        std::type_index lka, ipr;
        double speedScaling;
        int rateDy;             // "IPR" and "IPF" moved up
        bool pulseShown;        // "IPP" and "IPP_LABEL"
        int lensDy;             // "CodeProp_BUTTON" 100 up, "IP_CONT" 95 shorter, "DPS_CONT" 95 up
        const char* shownExtras;  // of "IPl", "IPi", "IPf", "IPz_MPT175", "IPL_MPT172"
    };
    const Case cases[] = {
        {&dxp335, scaled, plain, 25.4, 0, true, 0, ""},
        {&mpt175, plain, readOnly, 25.4, -30, true, 0, "IPz_MPT175"},
        {&mpt172, plain, readOnly, 25.4, 0, true, 0, "IPl IPL_MPT172"},
        {&mpt1723L, plain, readOnly, 25.4, 0, false, -1, "IPl"},
        {&mpt174, plain, readOnly, 25.4, 0, true, 0, "IPl IPi IPf IPL_MPT172"},
        {&mpt125, plain, plain, 25.4, 0, true, 0, ""},
        {&mpt122, plain, plain, 2.54, 0, true, 0, ""},
    };
    // Reference places from the DXP335 page, whose case moves nothing; every other row is checked
    // as an offset from these.
    auto page = make("Reading conf models", &dxp335);
    const Place rate = placeOf(*page, "IPR"), toggle = placeOf(*page, "IPF"), button = placeOf(*page, "CodeProp_BUTTON"),
                ipCont = placeOf(*page, "IP_CONT"), dps = placeOf(*page, "DPS_CONT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device->GetDeviceName().str());
        // The page is destroyed before make replaces its document, and the dialog is freed so each
        // model starts from the layout in the file.
        page.reset();
        gw_def_mgr()->free("Reading conf models");  // each model's page on a dialog fresh from the file
        page = make("Reading conf models", c.device);
        EXPECT_EQ(classOf(*page, "LKA"), c.lka);
        EXPECT_EQ(classOf(*page, "IPR"), c.ipr);
        EXPECT_EQ(classOf(*page, "IPF"), std::type_index(typeid(EwToggle)));
        EXPECT_EQ(classOf(*page, "LKS"), std::type_index(typeid(EwSpinButton)));
        EXPECT_EQ(classOf(*page, "LKV"), std::type_index(typeid(EwSpinButton)));
        EXPECT_EQ(classOf(*page, "A1V"), std::type_index(typeid(EwComboBox)));
        auto* speed = dynamic_cast<EwScaledEdtBtn*>(page->GetCtrlVwFromCtrl(page->child("IPV")));
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->GetScaling(), c.speedScaling);
        EXPECT_EQ(placeOf(*page, "IPR").y, rate.y + c.rateDy);
        EXPECT_EQ(placeOf(*page, "IPF").y, toggle.y + c.rateDy);
        EXPECT_EQ(page->child("IPP")->is_visible(), c.pulseShown);
        EXPECT_EQ(page->child("IPP_LABEL")->is_visible(), c.pulseShown);
        EXPECT_EQ(placeOf(*page, "CodeProp_BUTTON").y, button.y + 100 * c.lensDy);
        EXPECT_EQ(placeOf(*page, "IP_CONT").h, ipCont.h + 95 * c.lensDy);
        EXPECT_EQ(placeOf(*page, "DPS_CONT").y, dps.y + 95 * c.lensDy);
        // Space-separated list of the visible extras in a fixed order, compared exactly with the
        // row's shownExtras.
        std::string shown;
        for (const char* extra : {"IPl", "IPi", "IPf", "IPz_MPT175", "IPL_MPT172"})
            if (page->child(extra)->is_visible())
                shown += std::string(shown.empty() ? "" : " ") + extra;
        EXPECT_EQ(shown, c.shownExtras);
    }
}

TEST_F(ReadingConfModelsTest, PlainFieldsGetTheFallbackViewsAndNoLayoutChange)
{
    CMPT175If mpt175;
    auto page = make("Reading conf plain", &mpt175);
    EXPECT_EQ(classOf(*page, "LKS"), std::type_index(typeid(EwScaledCtrlVw)));
    // typeid(void) here means classOf found the child but no view bound to it.
    EXPECT_EQ(classOf(*page, "LKV"), std::type_index(typeid(void)));  // neither spin nor combo: unbound
    EXPECT_EQ(classOf(*page, "IPF"), std::type_index(typeid(EwReadOnlyFloat)));
    // Without the pulse mode the fixed rate stays where the dialog put it.
    EXPECT_EQ(placeOf(*page, "IPR").y, 10);
}

// Same check as with a bare page, here under the running program. Only the MPT125 fills both
// frequency fields; the MPT175 leaves "-".
TEST_F(ReadingConfModelsTest, OnlyTheMPT12xCamerasComputeFrequencies)
{
    CMPT175If mpt175;
    CMPT125If mpt125;
    for (CDevRepoIf* device : {static_cast<CDevRepoIf*>(&mpt175), static_cast<CDevRepoIf*>(&mpt125)}) {
        SCOPED_TRACE(device->GetDeviceName().str());
        auto page = make("Reading conf models", device);
        for (const auto& [name, value] : {std::pair{"IPV", "1500"}, {"LKB", "40"}, {"LKX", "30"}})
            page->GetCtrlVwFromCtrl(page->child(name))->set_value(value);
        const bool computes = device == &mpt125;
        EXPECT_EQ(page->child("1D_FREQUENCY")->text(), computes ? "4055" : "-");
        EXPECT_EQ(page->child("2D_FREQUENCY")->text(), computes ? "12165" : "-");
    }
}

namespace {

// Runs against the simulated device. page() looks the page up by name on every call and is null
// until the program has built it, so view() and colour() are used only after page() has been
// asserted non-null.
class ReadingConfDeviceTest : public DeviceAppTest {
protected:
    CDlgHandler* page() const { return doc()->GetPageRoot()->FindPageByName("Edit Reading Conf"); }
    EwCtrlVw* view(const char* name) const { return page()->GetCtrlVwFromCtrl(page()->child(name)); }
    GwPixel colour(const char* name) const { return page()->child(name)->foreground(); }
    // The warning counts as shown only when both the bitmap and its text are visible. Either one
    // alone returns false.
    bool warningShown() const
    {
        return page()->child("BMP Warning")->is_visible() && page()->child("ID_WARNING_VEL")->is_visible();
    }
    // Resolves a colour name to a pixel. An unknown name fails the test and leaves a zero pixel,
    // which then matches no real colour.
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
    // immediateConnect lets ChangeCom reach the simulated MPT125 at once, so the page is built for
    // a connected device.
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_TRUE(doc()->ChangeCom());
    ASSERT_EQ(doc()->GetInterface()->GetDeviceName(), "MPT125");
    // The page asked for the illumination group once, as it was built on the connection.
    EXPECT_EQ(seen("3?IP"), 1);
    // The upload brings the device's default values onto the page before it is shown, so the
    // checks below see those defaults.
    ASSERT_TRUE(doc()->Upload());
    doc()->GetPageRoot()->ShowDialog("Edit Reading Conf");
    ASSERT_NE(page(), nullptr);

    EXPECT_EQ(page()->child("1D_FREQUENCY")->text(), "4055");
    EXPECT_EQ(page()->child("2D_FREQUENCY")->text(), "12165");
    EXPECT_TRUE(page()->child("Edit2DParameter")->is_enabled());
    // The too-small 2D distance and the too-high speed are marked red.
    EXPECT_EQ(colour("LKX"), named("red"));
    EXPECT_EQ(colour("IPV"), named("red"));
    EXPECT_NE(colour("LKB"), named("red"));  // 0.40 mm holds the 33 lines it needs
    EXPECT_TRUE(warningShown());
    GwCore* warning = page()->child("ID_WARNING_VEL");
    EXPECT_TRUE(warning->is_shown());
    // A non-zero area shows the warning is laid out, so the grab below has pixels to look at.
    int width = 0, height = 0;
    warning->dimension(&width, &height);
    EXPECT_GT(width * height, 0);
    const GwString png = GwString(m_dir.filePath("warning.png").toStdString());
    ASSERT_TRUE(GwTest::grab(warning, png));
    const QImage shot(QString::fromStdString(png.str()));
    ASSERT_FALSE(shot.isNull());
    // Counts pixels with strong red and little green or blue. More than 10 of them counts as red
    // text, which also allows for anti-aliased edges.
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
    // Confirms the computed rate first, so the equality with "IPR" below proves the fields changed
    // after the second upload.
    ASSERT_EQ(page()->child("1D_FREQUENCY")->text(), "4055");
    // Changes only the simulated device's stored value. The page sees it only after the next
    // Upload reads it back.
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
    // No immediateConnect here, so SetDeviceType builds the MPT125 pages without a connection.
    writeIni({});
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("MPT125"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(seen("3?IP"), 0);
    // No telegram at all went to the simulated device, not just no illumination request.
    EXPECT_TRUE(telegrams().empty());
}
