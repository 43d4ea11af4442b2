// The reading configuration built on its own: the control views, hidden and moved children the
// connected model chooses, and which models compute the frame rates.

#include "pages/tests/PageFixture.h"
#include "platform/testing/TestPaths.h"

#include "devicelink/CDXP3xxIf.h"
#include "devicelink/CMPT12x_17xIf.h"
#include "kit/GwRcMgr.h"
#include "pages/CPageReadingConf.h"
#include "views/testing/SeamDouble.h"
#include "views/EwComboBox.h"
#include "views/EwNumberViews.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

#include <QImage>

#include <memory>
#include <typeindex>

namespace {

// Returns the dynamic class of the view bound to the named child. It returns typeid(void) when the
// dialog has no such child or no view is bound to it, so one comparison tells "unbound" apart from
// any view class.
std::type_index classOf(GwView& page, const char* widget)
{
    GwCore* w = page.child(widget);
    EwCtrlVw* ctrlVw = w ? page.GetCtrlVwFromCtrl(w) : nullptr;
    return ctrlVw ? std::type_index(typeid(*ctrlVw)) : std::type_index(typeid(void));
}

// Position and size of one child. The defaulted equality compares all four fields.
struct ReadingConfPlace {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ReadingConfPlace&) const = default;
};

// A missing child leaves every field at 0 rather than failing, so a wrong name shows up as a
// mismatch in the comparisons below.
ReadingConfPlace readingConfPlaceOf(GwView& page, const char* widget)
{
    ReadingConfPlace p;
    if (GwCore* w = page.child(widget)) {
        w->position(&p.x, &p.y);
        w->dimension(&p.w, &p.h);
    }
    return p;
}

// The dialog file is loaded after PageTest::SetUp because that base SetUp resets the definition
// manager, which would drop anything loaded earlier.
class ReadingConfModelsTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/pages/tests/data/ReadingConf.cgw")));
    }

    // Each call replaces m_document and so destroys the previous double. Any page still built on
    // that double must already be gone; the loop below resets its page before calling make.
    std::unique_ptr<CPageReadingConf> make(const char* dialog, CDevRepoIf* device)
    {
        m_document = std::make_unique<SeamDouble>(device);
        auto page = std::make_unique<CPageReadingConf>(nullptr, dialog, m_document.get(), frame());
        EXPECT_TRUE(page->is_valid()) << dialog;
        return page;
    }

    // Owned by the fixture so the document outlives the page that points to it. It holds only the
    // double of the latest make.
    std::unique_ptr<SeamDouble> m_document;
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
    // Offsets are read against the reference places. For example, mpt175 has rateDy -30, so "IPR"
    // and "IPF" sit 30 above their reference y. mpt1723L has lensDy -1, so the button moves 100
    // up, "IP_CONT" loses 95 in height and "DPS_CONT" moves 95 up.
    const Case cases[] = {
        {&dxp335, scaled, plain, 25.4, 0, true, 0, ""},
        {&mpt175, plain, readOnly, 25.4, -30, true, 0, "IPz_MPT175"},
        {&mpt172, plain, readOnly, 25.4, 0, true, 0, "IPl IPL_MPT172"},
        {&mpt1723L, plain, readOnly, 25.4, 0, false, -1, "IPl"},
        {&mpt174, plain, readOnly, 25.4, 0, true, 0, "IPl IPi IPf IPL_MPT172"},
        {&mpt125, plain, plain, 25.4, 0, true, 0, ""},
        {&mpt122, plain, plain, 2.54, 0, true, 0, ""},
    };
    // The reference places come from the DXP335 page. Its case has rateDy 0 and lensDy 0, so these
    // are the places the dialog file gives.
    auto page = make("Reading conf models", &dxp335);
    const ReadingConfPlace rate = readingConfPlaceOf(*page, "IPR"), toggle = readingConfPlaceOf(*page, "IPF"), button = readingConfPlaceOf(*page, "CodeProp_BUTTON"),
                ipCont = readingConfPlaceOf(*page, "IP_CONT"), dps = readingConfPlaceOf(*page, "DPS_CONT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device->GetDeviceName().str());
        // The old page goes before make replaces the document it uses. Freeing the dialog means
        // hides and moves made for one model cannot carry into the next model's page.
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
        EXPECT_EQ(readingConfPlaceOf(*page, "IPR").y, rate.y + c.rateDy);
        EXPECT_EQ(readingConfPlaceOf(*page, "IPF").y, toggle.y + c.rateDy);
        EXPECT_EQ(page->child("IPP")->is_visible(), c.pulseShown);
        EXPECT_EQ(page->child("IPP_LABEL")->is_visible(), c.pulseShown);
        EXPECT_EQ(readingConfPlaceOf(*page, "CodeProp_BUTTON").y, button.y + 100 * c.lensDy);
        EXPECT_EQ(readingConfPlaceOf(*page, "IP_CONT").h, ipCont.h + 95 * c.lensDy);
        EXPECT_EQ(readingConfPlaceOf(*page, "DPS_CONT").y, dps.y + 95 * c.lensDy);
        // Joins the visible extras with single blanks in the loop's fixed order, so the check is
        // an exact string match and "" means none is shown.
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
    // On this dialog "LKS" and "IPF" are not the spin button or toggle the models dialog provides,
    // so the page falls back to other view classes.
    EXPECT_EQ(classOf(*page, "LKS"), std::type_index(typeid(EwScaledCtrlVw)));
    EXPECT_EQ(classOf(*page, "LKV"), std::type_index(typeid(void)));  // neither spin nor combo: unbound
    EXPECT_EQ(classOf(*page, "IPF"), std::type_index(typeid(EwReadOnlyFloat)));
    // Without the pulse mode the fixed rate stays where the dialog put it.
    EXPECT_EQ(readingConfPlaceOf(*page, "IPR").y, 10);
}

TEST_F(ReadingConfModelsTest, OnlyTheMPT12xCamerasComputeFrequencies)
{
    CMPT175If mpt175;
    CMPT125If mpt125;
    for (CDevRepoIf* device : {static_cast<CDevRepoIf*>(&mpt175), static_cast<CDevRepoIf*>(&mpt125)}) {
        SCOPED_TRACE(device->GetDeviceName().str());
        auto page = make("Reading conf models", device);
        // The same three inputs go to both models through the views, as a user would enter them.
        for (const auto& [name, value] : {std::pair{"IPV", "1500"}, {"LKB", "40"}, {"LKX", "30"}})
            page->GetCtrlVwFromCtrl(page->child(name))->set_value(value);
        const bool computes = device == &mpt125;
        // With these inputs the 2D rate, 12165, is three times the 1D rate, 4055. The model
        // without the computation shows "-" in both fields.
        EXPECT_EQ(page->child("1D_FREQUENCY")->text(), computes ? "4055" : "-");
        EXPECT_EQ(page->child("2D_FREQUENCY")->text(), computes ? "12165" : "-");
    }
}
