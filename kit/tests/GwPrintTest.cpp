#include "KitFixture.h"

#include "kit/GwPrinterDCEx.h"
#include "kit/GwQt.h"

#include <QFile>
#include <QTemporaryDir>

using GwPrintTest = KitTest;

TEST_F(GwPrintTest, PagesAreRecordedWithTheirTextsInWorldAndDeviceUnits)
{
    GwPrinterDCEx dc;
    ASSERT_TRUE(dc.print_dialog(nullptr));
    ASSERT_TRUE(dc.start_doc("DXP Parameter Settings"));
    dc.select_font("8.Courier");
    int cell = 0;
    int line = 0;
    dc.text_extent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &cell, &line);
    cell /= 52;
    ASSERT_GT(cell, 0);
    ASSERT_GT(line, 0);
    const int columns = dc.width_resolution() / cell;
    const int lines = dc.height_resolution() / line;
    dc.set_world(-2, -3, columns - 2, lines - 3);

    ASSERT_TRUE(dc.start_page());
    dc.text_out(1, 1, "BR 9600");
    dc.set_alignment(GwPrinterDCEx::AlignRight);
    dc.select_font("7.Courier.I");
    dc.text_out(40, -1, "hall.scl");
    ASSERT_TRUE(dc.end_page());
    ASSERT_TRUE(dc.start_page());
    dc.set_alignment(GwPrinterDCEx::AlignLeft);
    dc.text_out(1, 1, "page two");
    ASSERT_TRUE(dc.end_doc());

    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].job, "DXP Parameter Settings");
    EXPECT_EQ(pages[0].number, 1);
    ASSERT_EQ(pages[0].texts.size(), 2u);
    EXPECT_EQ(pages[0].texts[0].text, "BR 9600");
    EXPECT_EQ(pages[0].texts[0].font, "8.Courier");
    EXPECT_DOUBLE_EQ(pages[0].texts[0].worldX, 1);
    // World column 1 lies three cells right of the left edge (the world starts at -2).
    EXPECT_NEAR(pages[0].texts[0].x, 3 * cell, 2);
    EXPECT_NEAR(pages[0].texts[0].y, 4 * line, 2);
    int width = 0;
    dc.select_font("7.Courier.I");
    dc.text_extent("hall.scl", &width, nullptr);
    EXPECT_NEAR(pages[0].texts[1].x, 42 * cell - width, 2);
    EXPECT_EQ(pages[1].texts[0].text, "page two");
}

TEST_F(GwPrintTest, CancelledPrintDialogAndMisuseAreRefused)
{
    GwPrinterDCEx dc;
    GwTest::queue_print_dialog(false);
    EXPECT_FALSE(dc.print_dialog(nullptr));
    EXPECT_FALSE(dc.start_page());  // no document
    EXPECT_TRUE(dc.start_doc("job"));
    EXPECT_FALSE(dc.start_doc("again"));
    dc.text_out(0, 0, "outside a page");
    dc.abort_doc();
    EXPECT_TRUE(GwTest::printed_pages().empty());
}

TEST(GwPrintPdf, RealBackEndWritesAPdfFile)
{
    GwTest::disable();
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    {
        GwPrinterDCEx dc;
        dc.set_pdf_output(GwFromQString(path));
        ASSERT_TRUE(dc.start_doc("report"));
        ASSERT_TRUE(dc.start_page());
        dc.select_font("8.Courier");
        dc.set_world(0, 0, 80, 60);
        dc.text_out(1, 1, "Stra\xDF" "e");
        ASSERT_TRUE(dc.end_page());
        ASSERT_TRUE(dc.start_page());
        dc.text_out(1, 1, "second");
        ASSERT_TRUE(dc.end_doc());
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_TRUE(content.contains("/Count 2"));
}
