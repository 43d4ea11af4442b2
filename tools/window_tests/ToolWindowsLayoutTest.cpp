// The tool windows of the Device menu as the user sees them after start-up: each window inside
// the screen, every control inside its window and apart from the others, every text whole; the
// background analysis's axes show their end labels whole.

#include "ToolsFixture.h"

#include "app/tests/ControlLayout.h"
#include "tools/BackgroundAnalysisConstants.h"
#include "tools/IOMonitoringConstants.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <tuple>

using namespace toolstest;
using apptest::checkLayout;
using apptest::listed;
namespace bg = tools::background;

namespace {

class ToolWindowsLayoutTest : public ToolsTest {
protected:
    // The layout problems of a window as it shows.
    static void checkWindow(GwCore* window, std::vector<std::string>& problems)
    {
        const std::string name = window->id().str();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect shown = window->widget()->geometry();
        if (!screen.contains(shown))
            problems.push_back(name + " at " + std::to_string(shown.x()) + "," + std::to_string(shown.y()) + " " +
                               std::to_string(shown.width()) + "x" + std::to_string(shown.height()) +
                               " leaves the screen");
        int controls = 0;
        checkLayout(window, name + ": ", problems, controls);
        if (controls < 5)
            problems.push_back(name + " shows " + std::to_string(controls) + " controls");
    }
};

// The pixels of the area that are not the background: the ink of the texts drawn there.
int inkIn(const QImage& image, const QRect& area, QRgb background)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

// An axis's labels: where they stand (below a horizontal axis's line and ticks, left of a
// vertical one's), how much ink they have there, and how much in the outermost line of pixels
// at the axis's two ends, where a label cut by the edge leaves its ink.
struct AxisLabels {
    int ink = 0;
    int atEnds = 0;
};

AxisLabels labelsOf(const QImage& axis, bool horizontal)
{
    constexpr int kLineAndTicks = 6;
    const QRect band = horizontal ? QRect(0, kLineAndTicks, axis.width(), axis.height() - kLineAndTicks)
                                  : QRect(0, 0, axis.width() - kLineAndTicks, axis.height());
    const QRgb background = axis.pixel(band.bottomLeft());
    AxisLabels labels;
    labels.ink = inkIn(axis, band, background);
    if (horizontal)
        labels.atEnds = inkIn(axis, QRect(band.left(), band.top(), 1, band.height()), background) +
            inkIn(axis, QRect(band.right(), band.top(), 1, band.height()), background);
    else
        labels.atEnds = inkIn(axis, QRect(band.left(), band.top(), band.width(), 1), background) +
            inkIn(axis, QRect(band.left(), band.bottom(), band.width(), 1), background);
    return labels;
}

}  // namespace

TEST_F(ToolWindowsLayoutTest, EveryToolWindowOfTheDeviceMenuLiesInsideTheScreenAndApart)
{
    connectTo("DXP73x");
    std::vector<std::string> problems;
    std::vector<std::string> seen;
    auto inspect = [&](const char* closeButton) {
        return [&, closeButton](GwCore* window) {
            seen.push_back(window->id().str());
            checkWindow(window, problems);
            GwTest::click(window->child(closeButton));
        };
    };
    // The trend window opens from the signal choice with one signal chosen.
    GwTest::script_dialog(tools::io::kMonitoringDialog, inspect("ID_CLOSE"));
    GwTest::script_dialog(tools::io::kSignalChoiceDialog, [&](GwCore* choice) {
        seen.push_back(choice->id().str());
        checkWindow(choice, problems);
        GwTest::click(choice->child("ID_ADD"));
        GwTest::click(choice->child("ID_START"));
        GwTest::click(choice->child("ID_CLOSE"));
    });
    GwTest::script_dialog("AlignmentCheck", inspect("ID_CANCEL"));
    GwTest::script_dialog(bg::kDialog, inspect("ID_CLOSE"));
    for (const char* entry : {"ID_IO_MONITORING", "ID_ALIGNMENT_CHECK", "ID_BACKGROUND_ANALYSIS"}) {
        ASSERT_NE(child(entry), nullptr) << entry;
        ASSERT_TRUE(child(entry)->user_activate()) << entry;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SignalChoice", "Monitoring", "AlignmentCheck", "BackgroundAnalysis"}));
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << listed(problems);
}

// The chart's axes as drawn: the labels at both ends of each axis stand whole inside it.
TEST_F(ToolWindowsLayoutTest, BackgroundAnalysisAxesShowTheirEndLabelsWhole)
{
    connectTo("DXP73x");
    QImage xAxis;
    QImage yAxis;
    GwTest::script_dialog(bg::kDialog, [&](GwCore* dialog) {
        GwTest::tick(dialog);
        ASSERT_TRUE(GwTest::grab(dialog, path("background-axes.png")));
        xAxis = dialog->child(bg::kXAxis)->widget()->grab().toImage();
        yAxis = dialog->child(bg::kYAxis)->widget()->grab().toImage();
        GwTest::click(dialog->child("ID_CLOSE"));
    });
    ASSERT_TRUE(child("ID_BACKGROUND_ANALYSIS")->user_activate());
    ASSERT_FALSE(xAxis.isNull());
    ASSERT_FALSE(yAxis.isNull());
    for (const auto& [name, image, horizontal] : {std::tuple{"X", xAxis, true}, std::tuple{"Y", yAxis, false}}) {
        const AxisLabels labels = labelsOf(image, horizontal);
        EXPECT_GT(labels.ink, 50) << name << " axis without labels";
        EXPECT_EQ(labels.atEnds, 0) << "a label of the " << name << " axis is cut by its end";
    }
}
