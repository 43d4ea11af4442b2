// The alignment check through its real dialog of the DXP73x family: the geometry typed into the
// fields, the device dialogue against the simulator (settings forced and given back, the focus
// sweep, point angles and measurements, a lost link), and the document's action around it.

#include "tools/window_tests/ToolsFixture.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "tools/AlignmentConstants.h"
#include "tools/CAlignmentCheck.h"
#include "views/ViewCallbacks.h"
#include "views/ViewConstants.h"

#include <QTimer>

#include <memory>

using namespace toolstest;
namespace al = tools::alignment;

namespace {

struct Inputs {
    const char* s[3];
    const char* p1[3];
    const char* po1;
    const char* p2[3];
    const char* po2;
};

class AlignmentCheckTest : public ToolsTest {
protected:
    void TearDown() override
    {
        m_window.reset();
        gb_InitMgr->set_unit(views::kMetricUnit);
        ToolsTest::TearDown();
    }

    // The window on the family's dialog, shown, without a device.
    void openOffline()
    {
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
        open(nullptr, false);
    }

    void open(CDevRepoIf* device, bool connected)
    {
        m_window = std::make_unique<CAlignmentCheck>(al::kDialog, ErrorHandler::AppFrm(), device, connected,
                                                     doc()->GetRepository());
        ASSERT_TRUE(m_window->is_valid());
        // The kit keeps the dialog between openings: shown afresh, as a modal run shows it.
        m_window->dialog()->hide();
        m_window->dialog()->show();
        mark();
    }

    GwCore* field(const char* name) const { return m_window->child(name); }
    GwString text(const char* name) const { return field(name)->text(); }

    void type(const char* name, const char* value)
    {
        field(name)->set_text("");
        ASSERT_TRUE(GwTest::type(field(name), value)) << name;
    }

    void enter(const Inputs& in)
    {
        const char* names[] = {"Fmexs", "Fmeys", "Fmezs", "Fmex1", "Fmey1", "Fmez1", "Fmex2", "Fmey2", "Fmez2"};
        const char* values[] = {in.s[0], in.s[1], in.s[2], in.p1[0], in.p1[1], in.p1[2], in.p2[0], in.p2[1], in.p2[2]};
        for (int i = 0; i < 9; ++i)
            type(names[i], values[i]);
        type(al::kPo1, in.po1);
        type(al::kPo2, in.po2);
    }

    bool press(const char* button) { return GwTest::click(field(button)); }
    bool enabled(const char* name) const { return field(name)->is_sensitive(); }

    std::unique_ptr<CAlignmentCheck> m_window;
};

const Inputs kCentred{{"0", "0", "0"}, {"-200", "0", "1000"}, "-11.3", {"200", "0", "1000"}, "11.3"};
const Inputs kTilted{{"100", "200", "0"}, {"-300", "150", "1200"}, "-16", {"500", "250", "1150"}, "20"};
const Inputs kAlongX{{"0", "0", "0"}, {"1000", "100", "0"}, "-5.7", {"1000", "-100", "0"}, "5.7"};

}  // namespace

// The worked examples: angles shown, plane text, and what copying writes into the parameters.
TEST_F(AlignmentCheckTest, CalculationGivesTheMountingAnglesAndCopiesThemRounded)
{
    openOffline();
    struct Case {
        const char* name;
        Inputs in;
        double gamma, beta, alpha;
        const char* planeEnd;
        const char* opw;
        const char* opd;
        const char* opg;
    };
    const Case cases[] = {
        {"centred", kCentred, 180, 0, 0, "0 * X + -1 * Y + 0 * Z = 0", "0", "0", "180"},
        {"tilted", kTilted, 180.20, 359.80, 352.87, "1 * X + -8 * Y + 0 * Z = -1500", "353", "0", "180"},
        {"along X", kAlongX, 0, 90, 270, "0 * X + 0 * Y + 1 * Z = 0", "270", "90", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark();
        enter(c.in);
        ASSERT_TRUE(press("PBBerechnung"));
        EXPECT_EQ(boxes(), std::vector<GwString>{});  // no deviation beyond the limit
        EXPECT_NEAR(text(al::kGamma).toDouble(), c.gamma, 0.01);
        EXPECT_NEAR(text(al::kBeta).toDouble(), c.beta, 0.01);
        EXPECT_NEAR(text(al::kAlpha).toDouble(), c.alpha, 0.01);
        ASSERT_TRUE(press("PBShowScanplane"));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_TRUE(boxes().back().str().ends_with(c.planeEnd)) << boxes().back().str();
        ASSERT_TRUE(enabled(al::kCopyAngles));
        ASSERT_TRUE(press(al::kCopyAngles));
        EXPECT_EQ(m_window->value("OPW").toInt(), GwString(c.opw).toInt());
        EXPECT_EQ(m_window->value("OPD").toInt(), GwString(c.opd).toInt());
        EXPECT_EQ(m_window->value("OPG").toInt(), GwString(c.opg).toInt());
        EXPECT_TRUE(m_window->ParametersChanged());
    }
    // The centred points seen at 30.0 degrees each side: accepted, but far from their geometry.
    mark();
    Inputs wide = kCentred;
    wide.po1 = "-30.0";
    wide.po2 = "30.0";
    enter(wide);
    ASSERT_TRUE(press("PBBerechnung"));
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(al::kErrDeviationLarge, "Errors", "37.38")});
    EXPECT_FALSE(text(al::kGamma).isEmpty());
}

// Refused and degenerate inputs: a message, empty angle fields, nothing left to copy, no "nan".
TEST_F(AlignmentCheckTest, RefusedOrDegenerateInputsLeaveNothingToCopy)
{
    openOffline();
    struct Case {
        const char* name;
        Inputs in;
        unsigned error;
    };
    const Case cases[] = {
        {"30.1 degrees", {{"0", "0", "0"}, {"-200", "0", "1000"}, "-30.1", {"200", "0", "1000"}, "11.3"}, al::kErrAngleRange},
        {"collinear", {{"0", "0", "0"}, {"0", "0", "1000"}, "-1", {"0", "0", "2000"}, "1"}, al::kErrDegenerate},
        {"coincident", {{"0", "0", "0"}, {"100", "0", "1000"}, "-1", {"100", "0", "1000"}, "1"}, al::kErrDegenerate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(kCentred);
        ASSERT_TRUE(press("PBBerechnung"));
        ASSERT_TRUE(enabled(al::kCopyAngles));
        mark();
        enter(c.in);
        ASSERT_TRUE(press("PBBerechnung"));
        EXPECT_EQ(boxes(), std::vector<GwString>{err(c.error)});
        for (const char* angle : {al::kAlpha, al::kBeta, al::kGamma})
            EXPECT_EQ(text(angle), "") << angle;
        EXPECT_FALSE(enabled(al::kCopyAngles));
        ASSERT_TRUE(press("PBShowDeviation"));
        ASSERT_TRUE(press("PBShowScanplane"));
        for (const GwString& box : boxes())
            EXPECT_FALSE(box.contains("nan") || box.contains("inf")) << box.str();
    }
    // Points on one line: the deviation is refused, the plane has no normal.
    EXPECT_EQ(boxes().at(boxes().size() - 2), err(al::kErrDegenerate));
    EXPECT_TRUE(boxes().back().str().ends_with("0 * X + 0 * Y + 0 * Z = 0")) << boxes().back().str();
}

// The buttons follow the fields at each key; the position travels both ways; inch input reaches
// the repository as whole millimetres on OK.
TEST_F(AlignmentCheckTest, ButtonsFollowTheFieldsAndOkStoresMillimetres)
{
    openOffline();
    EXPECT_FALSE(enabled(al::kCopyPosition));
    EXPECT_FALSE(enabled("PBBerechnung"));
    for (const char* name : al::kDeviceButtons)
        EXPECT_FALSE(enabled(name)) << name;
    type("Fmexs", "10");
    type("Fmeys", "20");
    EXPECT_FALSE(enabled(al::kCopyPosition));
    type("Fmezs", "30");
    EXPECT_TRUE(enabled(al::kCopyPosition));
    enter(kCentred);
    EXPECT_TRUE(enabled("PBBerechnung"));
    field(al::kPo2)->set_text("");
    ASSERT_TRUE(GwTest::type(field("Fmex1"), "0"));
    EXPECT_FALSE(enabled("PBShowDeviation"));

    gb_InitMgr->set_unit("INCH");
    m_window->lesen();
    type("Fmexs", "1.00");
    ASSERT_TRUE(press(al::kCopyPosition));
    EXPECT_TRUE(m_window->ParametersChanged());
    EXPECT_EQ(m_window->OnOK(nullptr, nullptr, GwUD()), 1);
    EXPECT_EQ(m_window->dialog()->result(), al::kResultOK);
    EXPECT_EQ(doc()->GetRepository()->value("OPX", false).toInt(), 25);
}

// ---------------------------------------------------------------------------------------------
// the device dialogue

namespace {

const std::vector<std::string> kOpening = {"3?BT", "3BT2", "3?AD", "3ADS1", "3?A1", "3?AF", "3AFL0400",
                                           "3AFU2200", "3AFA-27", "3AFB+27", "3AFC-20", "3AFD+20", "11"};

// The telegrams of one focus step of a reading.
std::vector<std::string> step(const char* focus) { return {"13", std::string("3A1F") + focus, "11", "2TT"}; }

// The telegrams without the mode changes' own traffic, which the links add in their own way.
bool among(const std::vector<std::string>& all, const std::vector<std::string>& part)
{
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

}  // namespace

TEST_F(AlignmentCheckTest, OpeningForcesTheSettingsAndClosingGivesThemBack)
{
    connectTo("DXP73x");
    const std::string before = m_server->dumpState();
    open(doc()->GetInterface(), true);
    EXPECT_TRUE(m_window->Connected());
    m_window.reset();
    mark();
    open(doc()->GetInterface(), true);  // sent again at the next opening
    EXPECT_TRUE(among(telegrams(), kOpening));
    EXPECT_EQ(m_server->dumpState().find("W BTNONAME=0"), std::string::npos);  // forced to 2
    for (const char* name : al::kDeviceButtons)
        EXPECT_TRUE(enabled(name)) << name;
    m_window.reset();
    EXPECT_EQ(m_server->dumpState(), before);
    EXPECT_EQ(boxes(), std::vector<GwString>{});

    // A query without its group's reply: what was forced goes back, the window works offline.
    m_server->failNext(sim::SimFault::Err, 0, "3?AD");
    open(doc()->GetInterface(), true);
    EXPECT_FALSE(m_window->Connected());
    for (const char* name : al::kDeviceButtons)
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(m_server->dumpState(), before);
    mark();
    m_window.reset();
    EXPECT_EQ(sent(), std::vector<std::string>{});
}

TEST_F(AlignmentCheckTest, ReadingStepsTheFocusUntilTheQualityIsAboveEighty)
{
    connectTo("DXP73x");
    open(doc()->GetInterface(), true);

    // The demo code is sharp from 1100 on: the sweep stops at its first good reading there.
    mark();
    EXPECT_EQ(m_window->TakeReading(), 1);
    for (const char* focus : {"0550", "0650", "0790", "0950", "1100"})
        EXPECT_TRUE(among(sent(), step(focus))) << focus << ::testing::PrintToString(sent());
    EXPECT_EQ(seen("3A1F1320"), 0);

    struct Case {
        std::vector<std::string> replies;
        const char* lastFocus;
        bool found;
    };
    const Case cases[] = {
        {{"CS=080 PO=5 CD=1500", "CS=081 PO=5 CD=1500"}, "0650", true},
        {{"PO=5 CD=1500 CS=100"}, "2050", false},  // three characters after the tag are not enough
        {{"CS=095 CD=1500"}, "2050", false},       // no angle: no code
    };
    for (const Case& c : cases) {
        m_server->scriptAnswers("2TT", c.replies);
        mark();
        m_window->TakeReading();
        m_server->clearScriptedAnswers();
        const auto all = sent();
        EXPECT_EQ(all.size() >= 3 ? all[all.size() - 3] : "", std::string("3A1F") + c.lastFocus);
        m_window->OnMeasure(nullptr, nullptr, GwUD());
    }
}

TEST_F(AlignmentCheckTest, PointAnglesAndMeasurementsComeFromTheReading)
{
    connectTo("DXP73x");
    open(doc()->GetInterface(), true);
    struct Case {
        const char* reply;
        const char* shown;
    };
    for (const Case& c : {Case{"CS=095 PO=-123 CD=1500", "-12.3"}, Case{"CS=095 PO=38 CD=1500", "3.8"},
                          Case{"CS=095 PO=7 CD=1500", "0.7"}}) {
        m_server->scriptAnswers("2TT", {c.reply});
        ASSERT_TRUE(press("PBPO1"));
        EXPECT_EQ(text(al::kPo1), c.shown) << c.reply;
    }
    m_server->clearScriptedAnswers();
    ASSERT_TRUE(press("PBPO2"));
    EXPECT_EQ(text(al::kPo2), "-5.7");

    // The demo reading: CD=1500 PO=-57 J1=12 J2=-8 J3=300.
    ASSERT_TRUE(press("PBMeasure"));
    EXPECT_EQ(text("Fmecd"), "1500");
    EXPECT_EQ(text("Fmepo"), "-5.7");
    EXPECT_EQ(text("Fmecx"), "12");
    EXPECT_EQ(text("Fmecy"), "-8");
    EXPECT_EQ(text("Fmecz"), "300");
    // A reading without a tag leaves that field empty, never the older value.
    m_server->scriptAnswers("2TT", {"CS=095 PO=-57 CD=1500 J1=12"});
    ASSERT_TRUE(press("PBMeasure"));
    EXPECT_EQ(text("Fmecd"), "1500");
    EXPECT_EQ(text("Fmecy"), "");
    EXPECT_EQ(text("Fmecz"), "");
    m_server->clearScriptedAnswers();

    // No code at all: the measurement says so, the point reading asks again.
    m_server->scriptAnswers("2TT", {"CS=040"});
    mark();
    ASSERT_TRUE(press("PBMeasure"));
    EXPECT_EQ(boxes().back(), err(al::kErrNoCode));
    GwTest::queue_answer(6);   // the laser box
    GwTest::queue_answer(17);  // no further try
    ASSERT_TRUE(press("PBPO1"));
    EXPECT_EQ(boxes().back(), err(al::kErrTryAgain));
}

TEST_F(AlignmentCheckTest, LostLinkDisablesTheDeviceButtonsAndClosingSaysWhatStaysForced)
{
    connectTo("DXP73x");
    open(doc()->GetInterface(), true);

    // A second press while a reading waits for its reply beeps and sends nothing.
    // (within the request time-out of the test's settings)
    m_server->failNext(sim::SimFault::Delay, 700, "2TT");
    const int beeps = GwTest::beeps();
    QTimer::singleShot(200, [this] { press("PBMeasure"); });
    ASSERT_TRUE(press("PBMeasure"));
    EXPECT_EQ(GwTest::beeps(), beeps + 1);
    EXPECT_EQ(seen("3A1F0550"), 1);  // one sweep only

    m_server->dropLinkOn("2TT");
    ASSERT_TRUE(press("PBMeasure"));
    EXPECT_FALSE(m_window->Connected());
    for (const char* name : al::kDeviceButtons)
        EXPECT_FALSE(enabled(name)) << name;
    mark();
    m_window.reset();
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetStr(al::kErrNotRestored, "Errors", "BT, AD, A1, AF")});
}

// ---------------------------------------------------------------------------------------------
// the document's action

TEST_F(AlignmentCheckTest, OkAfterCopyingOffersTheDownloadAndTheDeviceGetsItsSettingsBack)
{
    connectTo("DXP73x");
    ASSERT_TRUE(doc()->Upload());
    const std::string bus = simValue("BTNONAME");
    const std::string focus = simValue("A1F");
    GwTest::script_dialog(al::kDialog, [this](GwCore* dialog) {
        auto* window = dynamic_cast<CAlignmentCheck*>(GwView::GET_VIEW_FROM(dialog));
        ASSERT_NE(window, nullptr);
        m_window.reset();
        for (const auto& [name, value] : {std::pair{"Fmexs", "0"}, {"Fmeys", "0"}, {"Fmezs", "0"}, {"Fmex1", "-200"},
                                          {"Fmey1", "0"}, {"Fmez1", "1000"}, {"Fmepo1", "-11.3"}, {"Fmex2", "200"},
                                          {"Fmey2", "0"}, {"Fmez2", "1000"}, {"Fmepo2", "11.3"}})
            window->child(name)->set_text(value);
        window->UpdateButtons();
        ASSERT_TRUE(GwTest::click(window->child("PBBerechnung")));
        ASSERT_TRUE(GwTest::click(window->child(al::kCopyAngles)));
        ASSERT_TRUE(GwTest::click(window->child("ID_OK")));
    });
    GwTest::queue_answer(10);
    GwTest::script_dialog(app::kDownloadModeDialog, [](GwCore* dialog) { GwTest::click(dialog->child("Temporary")); });
    mark();
    ASSERT_NE(child("ID_ALIGNMENT_CHECK"), nullptr);
    ASSERT_TRUE(child("ID_ALIGNMENT_CHECK")->user_activate());
    EXPECT_EQ(GwTest::pending_scripts(al::kDialog), 0);
    EXPECT_EQ(boxes(), std::vector<GwString>{ErrorHandler::GetInfStr(23, 1) + ErrorHandler::GetInfStr(24)});
    EXPECT_EQ(simValue("OPG"), "180");
    EXPECT_EQ(simValue("BTNONAME"), bus);
    EXPECT_EQ(simValue("A1F"), focus);

    // Cancel stores nothing and asks nothing.
    GwTest::answer_dialog(al::kDialog, 15);
    ASSERT_TRUE(doc()->GetRepository()->set_value("OPG", "000", true));
    mark();
    doc()->AlignmentCheck();
    EXPECT_EQ(boxes(), std::vector<GwString>{});
    EXPECT_EQ(doc()->GetRepository()->value("OPG", true), "000");
}

// After start-up every callback of the window and the menu's action reach their own functions.
TEST_F(AlignmentCheckTest, EveryCallbackOfTheWindowAndItsMenuEntryIsBound)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    for (const GwString& name : PendingCallbackNames())
        EXPECT_FALSE(name.startsWith("CAlignmentCheck::") || name == "ApplFrameMgr::AlignmentCheck_CB") << name.str();
    GwCore* dialog = gw_def_mgr()->load(al::kDialog);
    ASSERT_NE(dialog, nullptr);
    int bound = 0;
    dialog->walk_through_children([&](GwCore* w) {
        for (const GwCallback& cb : w->callbacks(GwCB_ACTIVATE)) {
            ++bound;
            EXPECT_NE(cb.func, &PendingCallback) << cb.name.str();
        }
    });
    EXPECT_GE(bound, 10);
    GwCore* entry = child("ID_ALIGNMENT_CHECK");
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->callbacks(GwCB_ACTIVATE).empty());
    EXPECT_NE(entry->callbacks(GwCB_ACTIVATE).front().func, &PendingCallback);
}
