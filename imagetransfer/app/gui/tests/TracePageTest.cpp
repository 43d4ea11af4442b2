// The Server Trace page: bounded records, incremental refresh, filters and the line format.

#include "imagetransfer/gui/ColorListBox.h"
#include "imagetransfer/app/gui/TracePage.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// A fixed local time whose milliseconds set each line apart; the lines show it day first, as
// 11/12/2026.
QDateTime Fixed(int ms)
{
    return QDateTime(QDate(2026, 12, 11), QTime(16, 48, 34, ms));
}

}  // namespace

TEST(TracePageTest, LinesCarryTheirColourAndLowLevelsReachTheStatusBar)
{
    CTracePage page;
    std::vector<QString> status;
    page.m_setStatusText = [&](const QString& t) { status.push_back(t); };
    // Filter 6 lets levels 0 to 6 through, so level 9 is dropped.
    page.SetLevelFilter(6);
    struct Case {
        int level;
        QColor color;
        bool status;
    };
    const Case cases[] = {{0, {0, 0, 0}, true},   {1, {255, 0, 0}, true},    {2, {255, 100, 0}, true},
                          {3, {0, 0, 0}, false},  {4, {127, 0, 127}, false}, {5, {0, 0, 150}, false},
                          {6, {0, 150, 0}, false}};
    for (const auto& c : cases) {
        const QDateTime t = Fixed(c.level);
        // Level 3 gets an empty source, which the line shows as the program's name.
        page.AddTrace(&t, c.level == 3 ? QString() : QStringLiteral("cam1"), QStringLiteral("text %1").arg(c.level), c.level);
    }
    const QDateTime t = Fixed(9);
    page.AddTrace(&t, QStringLiteral("cam1"), QStringLiteral("odd"), 9);
    page.Refresh();
    EXPECT_EQ(page.List()->count(), 7) << "level 9 is above the filter";
    for (const auto& c : cases)
        EXPECT_EQ(page.List()->ItemColor(c.level), c.color) << c.level;
    // The list keeps the order of adding, so item 3 is level 3's line, laid out as " [date -
    // time.ms] - source - text".
    EXPECT_EQ(page.List()->item(3)->text(), " [11/12/2026 - 16:48:34.003] - PictureDrop - text 3")
        << "an empty source shows as the program";
    // Only levels 0, 1 and 2 reach the status bar, in that order, so the second status text is
    // level 1's line.
    EXPECT_EQ(status.size(), 3u);
    EXPECT_EQ(status[1], " [11/12/2026 - 16:48:34.001] - cam1 - text 1");
}

TEST(TracePageTest, KeepsFiveThousandRecordsAndFiltersByUserAndLevel)
{
    CTracePage page;
    // 5001 records alternating Cam1 and cam2; every third one (i divisible by 3) is at level 4,
    // the rest at level 3.
    for (int i = 0; i < 5001; ++i)
        page.AddTrace(nullptr, i % 2 ? QStringLiteral("Cam1") : QStringLiteral("cam2"), QString::number(i), i % 3 == 0 ? 4 : 3);
    EXPECT_EQ(page.RecordCount(), 5000u);
    page.Refresh();
    // ShownCount reaches 5000 while the list has fewer lines, since the level-4 records stay
    // hidden at the default level.
    EXPECT_EQ(page.ShownCount(), 5000u);
    const int infoLines = page.List()->count();
    EXPECT_LT(infoLines, 5000) << "transfer lines stay hidden at the default level";
    // Record 0 was dropped at the 5000 cap; record 1, at level 3, is the first line.
    EXPECT_TRUE(page.List()->item(0)->text().endsWith(" - 1")) << "record 0 was dropped";

    page.AddTrace(nullptr, QStringLiteral("cam1"), QStringLiteral("newest"), 3);
    // The newest record pushes out record 1, which had been shown, so the shown count falls by
    // one.
    EXPECT_EQ(page.ShownCount(), 4999u) << "dropping a shown record lowers the shown count";
    page.Refresh();
    EXPECT_TRUE(page.List()->item(page.List()->count() - 1)->text().endsWith("newest"));

    page.FillUserFilter({"cam1", "cam2"});
    ASSERT_EQ(page.UserCombo()->count(), 4);
    // Item 1 of the user filter names the program.
    EXPECT_EQ(page.UserCombo()->itemText(1), "PictureDrop");
    // "CAM1" matches both spellings, so only Cam1 and cam1 lines remain.
    page.SetUserFilter(QStringLiteral("CAM1"));
    for (int i = 0; i < page.List()->count(); ++i)
        ASSERT_TRUE(page.List()->item(i)->text().contains(" - Cam1 - ") || page.List()->item(i)->text().contains(" - cam1 - "));
    EXPECT_GT(page.List()->count(), 0);

    bool saved = false;
    page.m_onLevelFilterChanged = [&] { saved = true; };
    page.SetUserFilter(QStringLiteral("Show All"));
    // Entry 2 of the level box is level 4, which shows every one of the 5000 records and calls the
    // level callback.
    emit page.LevelCombo()->activated(2);  // "Transfer"
    EXPECT_TRUE(saved);
    EXPECT_EQ(page.GetLevelFilter(), 4);
    EXPECT_EQ(page.List()->count(), 5000);

    // Clearing empties both the records and the list; records added later are shown as usual.
    page.ClearTrace();
    EXPECT_EQ(page.List()->count(), 0);
    EXPECT_EQ(page.RecordCount(), 0u);
    page.AddTrace(nullptr, QString(), QStringLiteral("after clear"), 2);
    page.Refresh();
    EXPECT_EQ(page.List()->count(), 1);
}

// The window hands the server's times over in UTC (no time-zone look-up per record); the line shows
// them in local time all the same.
TEST(TracePageTest, TimesGivenInUtcShowInLocalTime)
{
    // A zone away from UTC, so that the two readings differ.
    const char* old = std::getenv("TZ");
    // The value is copied, since setenv may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    CTracePage page;
    page.SetLevelFilter(6);
    const QDateTime local = Fixed(7);
    // In December Berlin is one hour ahead of UTC, so the UTC reading is 15:48 while the line must
    // show 16:48.
    const QDateTime utc = local.toUTC();
    page.AddTrace(&utc, QStringLiteral("cam1"), QStringLiteral("stored"), 3);
    page.Refresh();
    ASSERT_EQ(page.List()->count(), 1);
    EXPECT_EQ(page.List()->item(0)->text(), " [11/12/2026 - 16:48:34.007] - cam1 - stored");
    // TZ is put back, or removed if it was not set, so later tests keep their zone.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
