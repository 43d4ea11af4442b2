// The splitter and the column-configurable list as real widgets, with their layouts kept in a
// settings store of the test's own.

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/gui/ColumnState.h"
#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/SplitterControl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh settings file in its own temporary folder; m_dir is declared first so the
// folder exists when m_settings is built from its path, and both are removed when the test ends.
class WidgetsTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    CProgramSettings m_settings {m_dir.filePath("PictureDrop.ini").toStdString()};
};

// Sends a left-button mouse event straight to the widget; on a release no button is held any more,
// so the buttons state is NoButton.
void Mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST_F(WidgetsTest, VerticalSplitterKeepsTheRightPaneAndStoresItsPosition)
{
    {
        // The position is kept in m_settings under id 117; the second splitter below, with the
        // same id, reads it back.
        CSplitterControl split(117, &m_settings);
        split.resize(1000, 300);
        split.show();
        auto* left = new QWidget;
        auto* right = new QWidget;
        // 200 and 100 are the left and right minimums; GetPosition is the right pane's width,
        // which starts at 200 with nothing stored.
        split.SetVerticalPanes(left, right, 200, 100);
        EXPECT_EQ(split.GetPosition(), 200) << "without a stored value the minimum from the left edge";
        EXPECT_EQ(right->width(), 200);
        split.resize(700, 300);
        EXPECT_EQ(right->width(), 200) << "narrower: the left pane shrinks";
        // At 350 the left pane is held at 200 - kHalf and the bar takes kThickness, so the right
        // pane gets only what is left.
        split.resize(350, 300);
        EXPECT_EQ(right->width(), 350 - (200 - splitter::kHalf + splitter::kThickness)) << "held to the limits";
        // The stored 200 survived the squeeze: resizing does not overwrite the position with the
        // clamped width.
        split.resize(1000, 300);
        EXPECT_EQ(right->width(), 200) << "wide again: the stored width";

        // A drag: press on the bar, move past the limit, Esc leaves the panes as they were.
        const int barX = split.BarRect().left + splitter::kThickness;
        // Pressing on the bar starts a drag; the move goes 300 to the left, well past the left
        // minimum.
        Mouse(&split, QEvent::MouseButtonPress, {barX, 100});
        ASSERT_TRUE(split.IsDragging());
        Mouse(&split, QEvent::MouseMove, {barX - 300, 100});
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc ends the drag and leaves the right pane at its width from before the press.
        QApplication::sendEvent(&split, &esc);
        EXPECT_FALSE(split.IsDragging());
        EXPECT_EQ(right->width(), 200);
        // A drag to the left ends at the limit: the left pane is at least 200 wide.
        Mouse(&split, QEvent::MouseButtonPress, {barX, 100});
        // Released at x = 50, below the limit, the bar stops where the left pane is 200 - kHalf
        // wide, and the new position is the right pane's width.
        Mouse(&split, QEvent::MouseButtonRelease, {50, 100});
        EXPECT_EQ(left->width(), 200 - splitter::kHalf);
        EXPECT_EQ(split.GetPosition(), right->width());

        const int leftWidth = left->width();
        // Maximising hides the left pane and gives the right pane the whole 1000; the left width
        // is kept for the restore.
        split.MaximizeRight();
        EXPECT_TRUE(left->isHidden());
        EXPECT_EQ(right->width(), 1000);
        split.RestoreVertical();
        EXPECT_EQ(left->width(), leftWidth) << "restoring keeps the left pane's width";
    }
    // The first splitter ended with its scope; this one, under the same id, starts from the
    // position the drag left, 1000 minus the left pane and the bar.
    CSplitterControl again(117, &m_settings);
    again.resize(1000, 300);
    auto* right = new QWidget;
    again.SetVerticalPanes(new QWidget, right, 200, 100);
    EXPECT_EQ(again.GetPosition(), 1000 - (200 - splitter::kHalf + splitter::kThickness)) << "the position came back from the store";

    // The same control switched to horizontal panes changes direction, and MaximizeRight then
    // leaves it unfilled.
    again.SetHorizontalPanes(new QWidget, new QWidget, 400, 120);
    EXPECT_EQ(again.GetDirection(), CSplitterControl::Direction::Horizontal);
    again.MaximizeRight();
    EXPECT_FALSE(again.IsFilled()) << "a horizontal splitter does not maximise to the right";
}

TEST_F(WidgetsTest, HorizontalSplitterRestoresTheBottomHeight)
{
    CSplitterControl split(114, &m_settings);
    split.resize(600, 800);
    split.show();
    auto* top = new QWidget;
    auto* bottom = new QWidget;
    // For horizontal panes the bottom pane's height is the position, 120 here.
    split.SetHorizontalPanes(top, bottom, 400, 120);
    EXPECT_EQ(bottom->height(), 120);
    // MaximizeTop hides the bottom pane and gives the top pane the full 800.
    split.MaximizeTop();
    EXPECT_TRUE(bottom->isHidden());
    EXPECT_EQ(top->height(), 800);
    // The window grows while maximised; restoring still gives the bottom pane 120 and shows it
    // again.
    split.resize(600, 900);
    split.RestoreHorizontal();
    EXPECT_EQ(bottom->height(), 120);
    EXPECT_FALSE(bottom->isHidden());
}

// A default size for the left pane: it holds at every width and through Ctrl+I's maximise, is not
// stored, and gives way for good to the user's drag (and to a stored position at the next start).
TEST_F(WidgetsTest, DefaultLeftPaneSizeHoldsUntilTheUserMovesTheBar)
{
    {
        CSplitterControl split(139, &m_settings);
        split.resize(1000, 300);
        split.show();
        auto* left = new QWidget;
        auto* right = new QWidget;
        // The right pane's minimum is 400 here, so a narrow window squeezes the default left size.
        split.SetVerticalPanes(left, right, 200, 400);
        // The default comes from a callback; while it is in force the left pane is 330 wide at
        // every width, and the right pane takes the rest after the bar.
        split.SetDefaultFirstSize([] { return 330; });
        EXPECT_TRUE(split.IsDefaultPosition());
        for (int width : {1000, 1400, 800, 1000}) {
            split.resize(width, 300);
            EXPECT_EQ(left->width(), 330) << width;
            EXPECT_EQ(left->width() + splitter::kThickness + right->width(), width) << width;
        }
        // At 650 the right pane needs 400 + kHalf - kThickness, so the left pane gets less than
        // 330.
        split.resize(650, 300);
        EXPECT_LT(left->width(), 330) << "narrow: the right pane's minimum wins";
        EXPECT_EQ(right->width(), 400 + splitter::kHalf - splitter::kThickness);
        split.resize(1000, 300);
        // Maximised at 1000, widened to 1200 and restored: the default size is applied at the new
        // width.
        split.MaximizeRight();
        split.resize(1200, 300);
        split.RestoreVertical();
        EXPECT_EQ(left->width(), 330) << "restored to the default size at the new width";
    }
    {
        CSplitterControl split(139, &m_settings);
        split.resize(1000, 300);
        split.show();
        auto* left = new QWidget;
        split.SetVerticalPanes(left, new QWidget, 200, 400);
        split.SetDefaultFirstSize([] { return 330; });
        ASSERT_TRUE(split.IsDefaultPosition()) << "the default was not stored";
        const int barX = split.BarRect().left + splitter::kThickness;
        Mouse(&split, QEvent::MouseButtonPress, {barX, 100});
        // Releasing at 250 sets a user position; the left pane becomes 250 - kHalf and the default
        // is dropped.
        Mouse(&split, QEvent::MouseButtonRelease, {250, 100});
        EXPECT_FALSE(split.IsDefaultPosition());
        split.SetDefaultFirstSize([] { return 330; });  // the columns rebuilt (another camera type)
        EXPECT_EQ(left->width(), 250 - splitter::kHalf) << "the user's position stays";
    }
    // A new splitter with id 139 finds the dragged position in the store, so the default no longer
    // applies.
    CSplitterControl again(139, &m_settings);
    again.resize(1000, 300);
    auto* left = new QWidget;
    again.SetVerticalPanes(left, new QWidget, 200, 400);
    again.SetDefaultFirstSize([] { return 330; });
    EXPECT_FALSE(again.IsDefaultPosition());
    EXPECT_EQ(left->width(), 250 - splitter::kHalf) << "the user's position came back from the store";
}

namespace {

// The columns' indexes in the order they are shown, first shown first.
std::vector<std::int32_t> Order(const CDynListCtrl& list)
{
    return list.DisplayOrder();
}

// Column i gets the width 80 + i.
void MakeColumns(CDynListCtrl& list, int count)
{
    for (int i = 0; i < count; ++i)
        list.InsertColumn(QStringLiteral("Column %1").arg(i), 80 + i);
}

}  // namespace

TEST_F(WidgetsTest, ColumnStateIsSavedAndOnlyAWellFormedStateIsLoaded)
{
    const std::string section = "SymbolListCtrl105";
    {
        CDynListCtrl list;
        // The section names where the state is kept; the unnamed list at the end shows that
        // without one nothing is saved or loaded.
        list.SetSection(&m_settings, section);
        MakeColumns(list, 4);
        // Hiding column 1 moves it behind the three shown columns.
        list.ShowColumn(false, 1);
        EXPECT_EQ(Order(list), (std::vector<std::int32_t> {0, 2, 3, 1})) << "a hidden column goes behind the visible ones";
        EXPECT_TRUE(list.SaveColumnState());
    }
    {
        CDynListCtrl list;
        list.SetSection(&m_settings, section);
        MakeColumns(list, 4);
        ASSERT_TRUE(list.LoadColumnState());
        EXPECT_FALSE(list.IsColumnVisible(1));
        EXPECT_EQ(Order(list), (std::vector<std::int32_t> {0, 2, 3, 1}));
        list.ShowColumn(true, 1);
        // A column shown again after being stored with width 0 gets kMinShownWidth, and it returns
        // to position min(1, 4 - 1) = 1.
        EXPECT_EQ(list.ColumnWidth(1), columnstate::kMinShownWidth) << "its width was stored as 0";
        EXPECT_EQ(Order(list), (std::vector<std::int32_t> {0, 1, 2, 3})) << "back at min(index, visible - 1)";
    }

    struct Case {
        const char* name;
        int count;
        std::vector<std::int32_t> order;
        bool loads;
    };
    const Case cases[] = {
        {"wrong count", 3, {0, 1, 2}, false},
        {"repeated index", 4, {0, 1, 1, 2}, false},
        {"index out of range", 4, {0, 1, 2, 4}, false},
        {"hidden first is rearranged", 4, {1, 0, 3, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes the four keys raw, as an edited file might hold them; the widths and
        // visibility are the same sound values every time.
        m_settings.WriteSubInt(section, "Column Count", c.count);
        m_settings.WriteSubBlock(section, "Column Order", columnstate::EncodeBlock(c.order));
        m_settings.WriteSubBlock(section, "Column Width", columnstate::EncodeBlock({90, 0, 70, 60}));
        m_settings.WriteSubBlock(section, "Column Visible", columnstate::EncodeBlock({1, 0, 1, 1}));
        CDynListCtrl list;
        list.SetSection(&m_settings, section);
        MakeColumns(list, 4);
        // A refused state leaves the list as built; the accepted one keeps the shown columns in
        // stored order 0, 3, 2, puts hidden column 1 behind them and takes the stored width 90.
        EXPECT_EQ(list.LoadColumnState(), c.loads);
        if (c.loads) {
            EXPECT_EQ(Order(list), (std::vector<std::int32_t> {0, 3, 2, 1}));
            EXPECT_EQ(list.ColumnWidth(0), 90);
        } else {
            EXPECT_EQ(Order(list), (std::vector<std::int32_t> {0, 1, 2, 3})) << "nothing changed";
        }
    }
    // A list with no section set can neither save nor load.
    CDynListCtrl unnamed;
    MakeColumns(unnamed, 2);
    EXPECT_FALSE(unnamed.SaveColumnState());
    EXPECT_FALSE(unnamed.LoadColumnState());
}

TEST_F(WidgetsTest, HeaderMenuListsEveryColumnEvenWhenNoneIsVisible)
{
    CDynListCtrl list;
    MakeColumns(list, 3);
    // All three columns are hidden, so no column is visible.
    for (int i = 0; i < 3; ++i)
        list.ShowColumn(false, i);
    // The caller owns the returned menu, which has one entry per column, hidden ones included.
    std::unique_ptr<QMenu> menu(list.BuildHeaderMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    // Showing column 2 with no other column visible puts it at min(2, 1 - 1) = 0, the front.
    menu->actions()[2]->trigger();
    EXPECT_TRUE(list.IsColumnVisible(2));
    EXPECT_EQ(Order(list).front(), 2);
}
