// The background analysis against the simulated devices over TCP, opened through the Device menu:
// the replies cut by position, the telegrams of a refresh and of the analysis modes, the zoom by
// rubber band and its reset, two scan heads behind the controller, and the chart as a picture.

#include "ToolsFixture.h"

#include "tools/BackgroundAnalysisConstants.h"
#include "tools/CBckgrndAna.h"

#include "kit/GwShape.h"

#include <QProcess>
#include <QTimer>
#include <QWidget>

using namespace toolstest;
namespace bg = tools::background;

namespace {

// Each test opens the window through a menu entry; the window is reached inside the dialog script,
// since activating the entry only returns after the dialog closes.
class BackgroundAnalysisTest : public ToolsTest {
protected:
    // Opens the window through the Device menu's entry and runs the steps while it shows; the
    // window then closes as its close button closes it.
    void run(const char* entry, const std::function<void(CBckgrndAna&, GwCore*)>& steps)
    {
        // `ran` and the pending-script count together show that the dialog opened and that this
        // script handled it.
        bool ran = false;
        GwTest::script_dialog(bg::kDialog, [&](GwCore* dialog) {
            auto* window = dynamic_cast<CBckgrndAna*>(GwView::GET_VIEW_FROM(dialog));
            ASSERT_NE(window, nullptr);
            ran = true;
            steps(*window, dialog);
            // Closing from inside the script is what lets user_activate return.
            GwTest::click(dialog->child("ID_CLOSE"));
        });
        ASSERT_NE(child(entry), nullptr) << entry;
        ASSERT_TRUE(child(entry)->user_activate());
        EXPECT_TRUE(ran);
        EXPECT_EQ(GwTest::pending_scripts(bg::kDialog), 0);
    }
    // The background analysis telegrams sent since the mark.
    std::vector<std::string> curveTelegrams() const
    {
        // Only the analysis prefixes are kept, so other traffic such as mode changes does not
        // disturb the order checks.
        std::vector<std::string> found;
        for (const std::string& t : sent())
            if (t.starts_with("2BG_") || t.starts_with("2PR_") || t.starts_with("2PL_"))
                found.push_back(t);
        return found;
    }
    // The number of plotted samples on the named curve child.
    static size_t samples(GwCore* dialog, const char* curve) { return dialog->child(curve)->plot_data().size(); }
};

using Samples = std::vector<std::pair<double, double>>;

// Turns plot samples into (x, y) pairs, so EXPECT_EQ can compare them with the expected values and
// print them on failure.
Samples pairs(const CBckgrndAna::Samples& s)
{
    Samples out;
    for (const GwPlotSample& p : s)
        out.emplace_back(p.x, p.y);
    return out;
}

// `points` picks ParsePoints over ParseCurve, `command` is the prefix the parser skips, and
// `headB` asks for the second head's part of a two-head reply.
struct ParseCase {
    const char* name;
    const char* reply;
    const char* command;
    bool points;
    bool headB;
    Samples expected;
};

// An empty expectation means nothing is plotted. In the points cases each y is ten times its
// digits ("-12 034" gives (-12, 340)); a count larger than the numbers present pads with (0, 0),
// and a negative count yields no points.
const std::vector<ParseCase> kParseCases = {
    {"curve with a sample without value", "2BG_CORR:0000;0003;0AFFxx1", "2BG_CORR", false, false,
     {{0, 100}, {1, 2550}, {2, 2600}, {3, 0}}},
    {"curve pair not hexadecimal", "2PR_DIAGN:0005;0005;ZZ", "2PR_DIAGN", false, false, {{5, -10}}},
    {"curve whose last index lies below its first", "2BG_CORR:0005;0001;0A0A", "2BG_CORR", false, false, {}},
    {"reply shorter than the command", "2BG", "2BG_CORR", false, false, {{0, 0}}},
    {"head B curve from 10 before its V", "2PR_DIAGN:0000;0000;01C0001D0001V0203", "2PR_DIAGN", false, true,
     {{1, 20}}},
    {"head B curve without V", "2PR_DIAGN:0000;0001;0102", "2PR_DIAGN", false, true, {{0, 0}}},
    {"head B curve with its V too early", "2PR_DIAGN:V00", "2PR_DIAGN", false, true, {{0, 0}}},
    {"points with signs", "2PL_DIAGN:002 -12 034 +05 100", "2PL_DIAGN", true, false, {{-12, 340}, {5, 1000}}},
    {"more points counted than the reply holds", "2PL_DIAGN:003 001 002", "2PL_DIAGN", true, false,
     {{1, 20}, {0, 0}, {0, 0}}},
    {"negative point count", "2PL_DIAGN:-05 001 002", "2PL_DIAGN", true, false, {}},
    {"head B points from its B", "2PL_DIAGN:001 001 002 B001V003 004", "2PL_DIAGN", true, true, {{3, 40}}},
    {"head B points without B", "2PL_DIAGN:001 001 002", "2PL_DIAGN", true, true, {}},
};

// The window is built directly with no device, so only the parsers are exercised.
TEST_F(BackgroundAnalysisTest, RepliesAreCutByPosition)
{
    startProgram();
    // Built from the dialog name, the frame window and a null device; nothing here connects it to
    // the simulator.
    CBckgrndAnaStd window(bg::kDialog, doc()->GetFrameWindow(), nullptr);
    for (const ParseCase& c : kParseCases) {
        const auto got = c.points ? window.ParsePoints(c.reply, c.command, c.headB)
                                  : window.ParseCurve(c.reply, c.command, c.headB);
        EXPECT_EQ(pairs(got), c.expected) << c.name;
    }
}

// One refresh fetches the background, the profile and the points, and each curve then has 71 or 2
// samples.
TEST_F(BackgroundAnalysisTest, RefreshesAndSwitchesTheAnalysisMode)
{
    connectTo("DXP73x");
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    run("ID_BACKGROUND_ANALYSIS", [this](CBckgrndAna& window, GwCore* dialog) {
        EXPECT_TRUE(window.Running());
        EXPECT_EQ(dialog->child(bg::kStartStop)->text(), ErrorHandler::GetStr(bg::kWarnStop, "Warnings"));
        mark();
        ASSERT_TRUE(GwTest::tick(dialog));
        EXPECT_EQ(curveTelegrams(), (std::vector<std::string>{"2BG_CORR", "2PR_DIAGN", "2PL_DIAGN"}));
        EXPECT_EQ(samples(dialog, "CURVE_BG_REAL"), 71u);
        EXPECT_EQ(samples(dialog, "CURVE_BG_CORR"), 71u);
        EXPECT_EQ(samples(dialog, "CURVE_BG_POINT"), 2u);

        // Stopped: object recognition changes nothing and sends nothing; no tick comes.
        ASSERT_TRUE(GwTest::click(dialog->child(bg::kStartStop)));
        EXPECT_FALSE(window.Running());
        EXPECT_EQ(dialog->child(bg::kStartStop)->text(), ErrorHandler::GetStr(bg::kWarnStart, "Warnings"));
        mark();
        ASSERT_TRUE(GwTest::click(dialog->child("ID_OBJECT_RECOGNITION")));
        // A stopped window takes no tick; the mode switch made while stopped is only sent after
        // the restart.
        EXPECT_FALSE(GwTest::tick(dialog));
        EXPECT_EQ(curveTelegrams(), std::vector<std::string>{});
        EXPECT_EQ(samples(dialog, "CURVE_BG_REAL"), 71u);

        ASSERT_TRUE(GwTest::click(dialog->child(bg::kStartStop)));
        ASSERT_TRUE(GwTest::tick(dialog));
        // After a switch the first refresh fetches the object background; the next one below
        // leaves it out.
        EXPECT_EQ(curveTelegrams(), (std::vector<std::string>{"2BG_OBJ", "2PR_DIAGN", "2PL_OBJ_DIAGN"}));
        // The background is fetched again only after a switch.
        mark();
        ASSERT_TRUE(GwTest::tick(dialog));
        EXPECT_EQ(curveTelegrams(), (std::vector<std::string>{"2PR_DIAGN", "2PL_OBJ_DIAGN"}));
    });
}

TEST_F(BackgroundAnalysisTest, ATickWhileAnotherWaitsForTheDeviceSendsNothing)
{
    connectTo("DXP73x");
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    run("ID_BACKGROUND_ANALYSIS", [this](CBckgrndAna&, GwCore* dialog) {
        // The delay of 1500 ms keeps the first refresh waiting, and the timer at 300 ms fires
        // inside that wait.
        m_server->failNext(sim::SimFault::Delay, 1500, "2PR_DIAGN");
        bool nested = false;
        size_t sentDuring = 0;
        // The wait for the delayed reply lets GUI events through: a tick arrives meanwhile.
        QTimer::singleShot(300, [&] {
            const size_t before = sent().size();
            // The nested tick is accepted (true) but sends nothing, so each telegram of the outer
            // refresh goes out once.
            nested = GwTest::tick(dialog);
            sentDuring = sent().size() - before;
        });
        mark();
        ASSERT_TRUE(GwTest::tick(dialog));
        EXPECT_TRUE(nested);
        EXPECT_EQ(sentDuring, 0u);
        EXPECT_EQ(curveTelegrams(), (std::vector<std::string>{"2BG_CORR", "2PR_DIAGN", "2PL_DIAGN"}));
    });
}

TEST_F(BackgroundAnalysisTest, ZoomsIntoTheDraggedBandAndResets)
{
    connectTo("DXP73x");
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    run("ID_BACKGROUND_ANALYSIS", [](CBckgrndAna& window, GwCore*) {
        GwShapeContainer* area = window.GraphArea();
        ASSERT_NE(area, nullptr);
        const GwRectangle v = area->visible_rectangle();
        ASSERT_GT(v.width, 100);
        EXPECT_EQ(window.XAxis()->tick_count(), bg::kResetTicksX);
        EXPECT_EQ(window.YAxis()->tick_count(), bg::kResetTicksY);
        // The value at a pixel of the graph, as the axes draw it.
        auto xAt = [&](int px) {
            double lo, hi, ylo, yhi;
            window.CurrentRange(&lo, &hi, &ylo, &yhi);
            return lo + (v.width - px) * (hi - lo) / v.width;
        };
        auto drag = [&](int x0, int y0, int x1, int y1) {
            GwTest::mouse_button(area, GwSTATE_PRESSED | GwSTATE_BUTTON1, v.x + x0, v.y + y0);
            GwTest::mouse_move(area, GwSTATE_BUTTON1, v.x + x1, v.y + y1);
            GwTest::mouse_button(area, GwSTATE_RELEASED | GwSTATE_BUTTON1, v.x + x1, v.y + y1);
        };
        EXPECT_DOUBLE_EQ(xAt(0), 35.0);
        const double known = xAt(v.width / 2 + 10);  // a sample inside both bands
        const double yKnown = 1300.0;
        // Taken before the drag, so the band's edges are in the values of the unzoomed range.
        const double bandLeft = xAt(v.width / 2 - 20);
        const double bandRight = xAt(v.width / 2 + 40);
        // Dragged from the right pixel to the left one; the zoom still has to put bandLeft at
        // pixel 0.
        drag(v.width / 2 + 40, v.height / 4, v.width / 2 - 20, v.height * 3 / 4);  // dragged right to left
        // The band's edges become the chart's edges, not mirrored.
        EXPECT_NEAR(xAt(0), bandLeft, 1e-9);
        EXPECT_NEAR(xAt(v.width), bandRight, 1e-9);
        double f = 0;
        ASSERT_TRUE(window.XAxis()->fraction_of(known, &f));
        EXPECT_GT(f, 0.0);
        EXPECT_LT(f, 1.0);
        ASSERT_TRUE(window.YAxis()->fraction_of(yKnown, &f));
        EXPECT_GT(f, 0.0);
        EXPECT_LT(f, 1.0);
        // A second band inside the first; `known` must still be inside, since it lay within both
        // bands.
        drag(v.width / 4, v.height / 4, v.width * 3 / 4, v.height * 3 / 4);
        ASSERT_TRUE(window.XAxis()->fraction_of(known, &f));
        EXPECT_GT(f, 0.0);
        EXPECT_LT(f, 1.0);
        // Narrower than three ticks of 5: the finer ticks.
        EXPECT_EQ(window.XAxis()->tick_count(), bg::kZoomTicksX);

        // A click (a band under 2 pixels) zooms nothing.
        double before[4], after[4];
        window.CurrentRange(&before[0], &before[1], &before[2], &before[3]);
        // One pixel wide but 40 tall; the width alone decides that this counts as a click.
        drag(50, 50, 51, 90);
        window.CurrentRange(&after[0], &after[1], &after[2], &after[3]);
        EXPECT_EQ(std::vector<double>(before, before + 4), std::vector<double>(after, after + 4));

        // Releasing the third button brings back the full range and the reset tick counts.
        GwTest::mouse_button(area, GwSTATE_RELEASED | GwSTATE_BUTTON3, 10, 10);
        window.CurrentRange(&after[0], &after[1], &after[2], &after[3]);
        EXPECT_EQ(std::vector<double>(after, after + 4), (std::vector<double>{-35, 35, 0, 2600}));
        EXPECT_EQ(window.XAxis()->tick_count(), bg::kResetTicksX);
        EXPECT_EQ(window.YAxis()->tick_count(), bg::kResetTicksY);
    });
}

TEST_F(BackgroundAnalysisTest, TheChartShowsTheProfileInsideTheAxes)
{
    connectTo("DXP73x");
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    // The dialog is grabbed to this PNG inside the script, while the window still shows.
    const GwString png = path("background.png");
    QRect graph;
    run("ID_BACKGROUND_ANALYSIS", [&](CBckgrndAna&, GwCore* dialog) {
        ASSERT_TRUE(GwTest::tick(dialog));
        QWidget* g = dialog->child(bg::kGraph)->widget();
        ASSERT_NE(g, nullptr);
        // The graph rectangle is taken in the dialog's coordinates, which are the coordinates of
        // the grabbed image.
        graph = QRect(g->mapTo(dialog->widget(), QPoint(0, 0)), g->size());
        ASSERT_TRUE(GwTest::grab(dialog, png));
    });
    ASSERT_FALSE(graph.isEmpty());
    // Pillow counts the profile's blue pixels inside the graph and outside it.
    QProcess python;
    // Needs python3 with Pillow at that path; it prints the number of pure blue pixels inside the
    // rectangle and outside it.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                  "x0, y0, x1, y1 = map(int, sys.argv[2:])\ninside = outside = 0\n"
                  "for y in range(im.height):\n"
                  "    for x in range(im.width):\n"
                  "        if im.getpixel((x, y)) == (0, 0, 255):\n"
                  "            if x0 <= x < x1 and y0 <= y < y1: inside += 1\n"
                  "            else: outside += 1\n"
                  "print(inside, outside)\n",
                  QString::fromStdString(png.str()), QString::number(graph.left()), QString::number(graph.top()),
                  QString::number(graph.right() + 1), QString::number(graph.bottom() + 1)});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QStringList counts = QString(python.readAllStandardOutput()).split(' ');
    ASSERT_EQ(counts.size(), 2) << python.readAllStandardError().toStdString();
    EXPECT_GT(counts[0].toInt(), 100);
    // The last number ends in a newline, so it is trimmed before conversion.
    EXPECT_EQ(counts[1].trimmed().toInt(), 0);
}

TEST_F(BackgroundAnalysisTest, ControllerPlotsBothHeadsAndLeavesAnInactiveOneEmpty)
{
    connectTo("KWR755");
    ASSERT_TRUE(doc()->SetDeviceType("KWR755"));
    run("ID_BACKGROUND_ANALYSIS", [this](CBckgrndAna& window, GwCore* dialog) {
        double xMin, xMax, yMin, yMax;
        window.CurrentRange(&xMin, &xMax, &yMin, &yMax);
        // The controller's window opens with the wide range, up to 35 like the single-head one.
        EXPECT_EQ(xMax, 35.0);
        ASSERT_TRUE(GwTest::tick(dialog));
        for (const char* curve : {"CURVE_BG_REALA", "CURVE_BG_CORRA", "CURVE_BG_REALB", "CURVE_BG_CORRB"})
            EXPECT_EQ(samples(dialog, curve), 71u) << curve;
        EXPECT_EQ(samples(dialog, "CURVE_BG_POINTA"), 2u);
        EXPECT_EQ(samples(dialog, "CURVE_BG_POINTB"), 2u);
        // Head A switched off: its curves are emptied at the next refresh, head B's drawn.
        dialog->child(bg::kHeadA)->set_value(0);
        ASSERT_TRUE(GwTest::click(dialog->child("ID_OBJECT_RECOGNITION")));
        ASSERT_TRUE(GwTest::tick(dialog));
        for (const char* curve : {"CURVE_BG_REALA", "CURVE_BG_CORRA", "CURVE_BG_POINTA"})
            EXPECT_EQ(samples(dialog, curve), 0u) << curve;
        EXPECT_EQ(samples(dialog, "CURVE_BG_REALB"), 71u);
        EXPECT_EQ(samples(dialog, "CURVE_BG_CORRB"), 71u);
        EXPECT_EQ(samples(dialog, "CURVE_BG_POINTB"), 2u);
    });
    // The narrow-range entry opens the two-head window in its range.
    run("ID_BACKGROUND_ANALYSIS_X", [](CBckgrndAna& window, GwCore*) {
        EXPECT_NE(dynamic_cast<CBckgrndAnaX*>(&window), nullptr);
        EXPECT_EQ(dynamic_cast<CBckgrndAnaKWR755*>(&window), nullptr);
        double xMin, xMax, yMin, yMax;
        window.CurrentRange(&xMin, &xMax, &yMin, &yMax);
        EXPECT_EQ((std::vector<double>{xMin, xMax, yMin, yMax}), (std::vector<double>{-20, 20, 0, 2000}));
    });
}

// After start-up every callback of the window and its menu entries reach their own functions.
TEST_F(BackgroundAnalysisTest, EveryCallbackOfTheWindowAndItsMenuEntryIsBound)
{
    startProgram();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    // Loaded directly, without opening the window, so only the bindings made at start-up are seen;
    // it is freed after the count.
    GwCore* dialog = gw_def_mgr()->load(bg::kDialog);
    ASSERT_NE(dialog, nullptr);
    int bound = 0;
    auto check = [&](GwCore* w) {
        // Every reason from activate to text change is walked as an integer range.
        for (int reason = GwCB_ACTIVATE; reason <= GwCB_TEXT_CHANGE; ++reason)
            for (const GwCallback& cb : w->callbacks(static_cast<GwReason>(reason))) {
                ++bound;
                EXPECT_NE(cb.func, nullptr) << cb.name.str();
                EXPECT_NE(cb.func, &PendingCallback) << cb.name.str();
            }
    };
    // The dialog's own callbacks are checked as well as those of its children; the eight found
    // must all point to real functions.
    check(dialog);
    dialog->walk_through_children(check);
    EXPECT_EQ(bound, 8);
    gw_def_mgr()->free(bg::kDialog);
    GwCore* entry = child("ID_BACKGROUND_ANALYSIS");
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->callbacks(GwCB_ACTIVATE).empty());
    EXPECT_NE(entry->callbacks(GwCB_ACTIVATE).front().func, &PendingCallback);
}

}  // namespace
