// The window helpers: tool tips from the string table, icon strips, transparent drawing, the column
// sizing floor and the wait that keeps the window alive.

#include "imagetransfer/gui/WindowUtils.h"

#include <QHeaderView>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(WindowUtilsTest, ToolTipsIconStripsAndTransparency)
{
    // The tool tip is the part after the line feed: a string without one gives an empty tip, as
    // does a missing id, and a 100-character tip is cut to 79.
    const std::map<int, QString> strings {{1, "Status text\nThe tool tip"}, {2, "No line feed"}, {3, "x\n" + QString(100, 'y')}};
    EXPECT_EQ(GetToolTipText(strings, 1), "The tool tip");
    EXPECT_EQ(GetToolTipText(strings, 2), "");
    EXPECT_EQ(GetToolTipText(strings, 3).size(), 79);
    EXPECT_EQ(GetToolTipText(strings, 4), "");

    // A 56 by 28 strip splits into two 28-wide tiles; only pixels of exactly 192,192,192 take the
    // given button colour.
    QImage strip(56, 28, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    strip.setPixel(0, 0, qRgb(192, 192, 193));
    const auto tiles = CreateImageListFromBitmap(strip, QColor(10, 20, 30));
    ASSERT_EQ(tiles.size(), 2u);
    const QImage first = tiles[0].toImage();
    EXPECT_EQ(first.pixelColor(5, 5), QColor(10, 20, 30)) << "the exact grey becomes the button colour";
    EXPECT_EQ(first.pixelColor(0, 0), QColor(192, 192, 193)) << "a near grey stays";

    QImage target(4, 1, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    QImage bitmap(4, 1, QImage::Format_RGB32);
    bitmap.fill(qRgb(255, 255, 255));
    bitmap.setPixel(2, 0, qRgb(200, 0, 0));
    {
        QPainter painter(&target);
        // White pixels of the bitmap leave the target as it was, and other pixels are drawn over
        // it.
        DrawTransparentBitmap(painter, bitmap);
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(1, 2, 3));
    EXPECT_EQ(target.pixelColor(2, 0), QColor(200, 0, 0));
}

TEST(WindowUtilsTest, ColumnsAreAtLeastTenWideAndTheWaitEndsOnItsCondition)
{
    QTreeWidget list;
    list.setColumnCount(2);
    list.setHeaderLabels({"", "A much longer header text"});
    list.header()->resizeSection(0, 300);
    // Column 0 has an empty header and no items, so it shrinks from 300 but not below 10, and the
    // longer header keeps column 1 wider.
    AutoSizeListColumns(&list);
    EXPECT_GE(list.columnWidth(0), 10);
    EXPECT_LT(list.columnWidth(0), 300);
    EXPECT_GT(list.columnWidth(1), list.columnWidth(0));

    bool signalled = false;
    // A zero-delay timer fires only when events are processed, so a true result shows that the
    // wait pumps events; with a zero interval and a condition that never holds, the wait gives
    // false.
    QTimer::singleShot(0, [&] { signalled = true; });
    EXPECT_TRUE(WaitForObjectPumping([&] { return signalled; }, 5000));
    EXPECT_FALSE(WaitForObjectPumping([] { return false; }, 0)) << "no event and no signal within the interval";
}
