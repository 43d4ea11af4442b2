/*
 * Tests GwPrinterDCEx against the GwTest print recorder. Each page holds the texts and shapes
 * drawn on it, in world and device units. A document has to follow start_doc, start_page, end_page
 * and end_doc in that order, and calls out of order are refused. One object at a time can hold the
 * device lock. When the recorder is disabled, or asked to, the same calls produce a real PDF.
 * Injected step failures and aborted jobs are recorded and cleared by GwTest::reset.
 */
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
    // The width of 52 letters divided by 52 gives an average cell width for this font.
    dc.text_extent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &cell, &line);
    cell /= 52;
    ASSERT_GT(cell, 0);
    ASSERT_GT(line, 0);
    const int columns = dc.width_resolution() / cell;
    const int lines = dc.height_resolution() / line;
    // The world spans as many units as whole cells and lines fit the page, starting at -2 and -3,
    // so one world unit is one cell across and one line down.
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
    // The second page is never ended explicitly; end_doc closes it, and the recorder still holds
    // two pages.
    ASSERT_TRUE(dc.end_doc());

    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].job, "DXP Parameter Settings");
    EXPECT_EQ(pages[0].number, 1);
    ASSERT_EQ(pages[0].texts.size(), 2u);
    EXPECT_EQ(pages[0].texts[0].text, "BR 9600");
    // A text records the font selected when it was written.
    EXPECT_EQ(pages[0].texts[0].font, "8.Courier");
    EXPECT_DOUBLE_EQ(pages[0].texts[0].worldX, 1);
    // World column 1 lies three cells right of the left edge (the world starts at -2).
    EXPECT_NEAR(pages[0].texts[0].x, 3 * cell, 2);
    // World row 1 lies four lines below the top because the world starts at -3.
    EXPECT_NEAR(pages[0].texts[0].y, 4 * line, 2);
    int width = 0;
    dc.select_font("7.Courier.I");
    dc.text_extent("hall.scl", &width, nullptr);
    // Right-aligned, the text ends at world column 40, which is 40 - (-2) = 42 cells from the left
    // edge, so it starts at 42 cells less its own width in the italic font.
    EXPECT_NEAR(pages[0].texts[1].x, 42 * cell - width, 2);
    EXPECT_EQ(pages[1].texts[0].text, "page two");
}

TEST_F(GwPrintTest, CancelledPrintDialogAndMisuseAreRefused)
{
    GwPrinterDCEx dc;
    GwTest::queue_print_dialog(false);
    EXPECT_FALSE(dc.print_dialog(nullptr));
    // Without an open document a page cannot start.
    EXPECT_FALSE(dc.start_page());  // no document
    EXPECT_TRUE(dc.start_doc("job"));
    // A second document is refused while one is open.
    EXPECT_FALSE(dc.start_doc("again"));
    // Writing outside a page adds nothing to the recorder.
    dc.text_out(0, 0, "outside a page");
    // Aborting drops the job, so no page is recorded.
    dc.abort_doc();
    EXPECT_TRUE(GwTest::printed_pages().empty());
}

TEST(GwPrintPdf, RealBackEndWritesAPdfFile)
{
    // With the recorder off, the calls go to the real PDF back end.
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
    // The PDF page tree counts both pages.
    EXPECT_TRUE(content.contains("/Count 2"));
}

TEST_F(GwPrintTest, AlignmentCodesShapesAndTheDeviceLock)
{
    GwPrinterDCEx dc;
    ASSERT_TRUE(dc.lock());
    GwPrinterDCEx other;
    // The device is already locked by the other object, so this lock fails until it is released
    // below.
    EXPECT_FALSE(other.lock());  // one job on the device at a time
    ASSERT_TRUE(dc.start_doc("Print Graph"));
    ASSERT_TRUE(dc.start_page());
    dc.set_world(0, 0, 100, 100);
    dc.select_font("8.Courier");
    int width = 0;
    dc.text_extent("- 1 -", &width, nullptr);
    const int centre = dc.width_resolution() / 2;
    // All four texts start at world x 50, the middle of a 0..100 world, which puts them at the
    // page's centre column.
    for (int code : {GwALIGN_LEFT, GwALIGN_CENTER, GwALIGN_RIGHT, 0x7}) {
        dc.set_alignment(code);
        dc.text_out(50, 10, "- 1 -");
    }
    // A page of 25.4 mm per inch: millimetres and dots agree.
    EXPECT_NEAR(dc.page_width_mm() * dc.logpixels() / 25.4, dc.width_resolution(), dc.logpixels() / 25.4 + 1);
    // The recorded x2 of 40 matches 10 + 30, so the third argument acts as a width.
    dc.fill_rect(10, 20, 30, 40, 0xFF0000);
    dc.line(0, 0, 5, 5);
    ASSERT_TRUE(dc.end_doc());
    dc.unlock();
    EXPECT_TRUE(other.lock());

    const auto& page = GwTest::printed_pages().at(0);
    ASSERT_EQ(page.texts.size(), 4u);
    EXPECT_NEAR(page.texts[0].x, centre, 1);
    EXPECT_NEAR(page.texts[1].x, centre - width / 2, 1);
    EXPECT_NEAR(page.texts[2].x, centre - width, 1);
    // Left alignment starts at the centre, centre alignment shifts left by half the width, and
    // right alignment by the full width.
    EXPECT_NEAR(page.texts[3].x, centre, 1);  // unknown codes align left
    ASSERT_EQ(page.shapes.size(), 2u);
    EXPECT_TRUE(page.shapes[0].filled);
    EXPECT_EQ(page.shapes[0].x2, 40);
    EXPECT_EQ(page.shapes[0].colour, 0xFF0000u);
    EXPECT_FALSE(page.shapes[1].filled);
}

TEST_F(GwPrintTest, RecorderRendersThePdfOnTheChosenPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.pdf");
    // Sets a page of 100 mm by 50 mm at 300 dpi.
    GwTest::set_print_page(100, 50, 300);
    // The recorder also renders its pages to this PDF file.
    GwTest::print_to_pdf(GwFromQString(path));
    {
        GwPrinterDCEx dc;
        EXPECT_EQ(dc.logpixels(), 300);
        EXPECT_EQ(dc.width_resolution(), 1181);  // 100 mm at 300 dpi
        // 50 mm / 25.4 * 300 = 590.55, rounded to 591; the width gives 1181.1, rounded to 1181.
        EXPECT_EQ(dc.height_resolution(), 591);
        EXPECT_EQ(dc.page_width_mm(), 100);
        ASSERT_TRUE(dc.start_doc("Print Barcode"));
        ASSERT_TRUE(dc.start_page());
        dc.select_font_height(40);
        int height = 0;
        dc.text_extent("Page 1 of 2", nullptr, &height);
        EXPECT_GE(height, 40);
        EXPECT_LT(height, 60);
        // Device coordinates bypass the world mapping and are recorded exactly as given.
        dc.text_out_device(100, 200, "Page 1 of 2");
        dc.fill_rect(10, 10, 5, 100, 0x000000);
        ASSERT_TRUE(dc.end_page());
        ASSERT_TRUE(dc.start_page());
        // An empty second page still counts as a page.
        ASSERT_TRUE(dc.end_doc());
    }
    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].texts.size(), 1u);
    EXPECT_EQ(pages[0].texts[0].fontHeight, 40);
    EXPECT_EQ(pages[0].texts[0].x, 100);
    EXPECT_EQ(pages[0].texts[0].y, 200);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_TRUE(content.contains("/Count 2"));
    // 100 mm x 50 mm in points.
    EXPECT_TRUE(content.contains("/MediaBox [0 0 283.") || content.contains("/MediaBox [0 0 284"));
}

TEST_F(GwPrintTest, InjectedFailuresAndAbortedJobs)
{
    {
        GwPrinterDCEx dc;
        // The next start_doc fails once; later calls run normally.
        GwTest::fail_print_step(GwTest::StartDoc);
        EXPECT_FALSE(dc.start_doc("first"));
        ASSERT_TRUE(dc.start_doc("first"));  // the injection is used up
        GwTest::fail_print_step(GwTest::StartPage);
        EXPECT_FALSE(dc.start_page());
        ASSERT_TRUE(dc.start_page());
        GwTest::fail_print_step(GwTest::EndDoc);
        EXPECT_FALSE(dc.end_doc());
        // Aborting after the failed end_doc records "first" as an aborted job.
        dc.abort_doc();
        ASSERT_TRUE(dc.start_doc("second"));
        ASSERT_TRUE(dc.start_page());
    }  // deleted with its document open
    EXPECT_EQ(GwTest::aborted_jobs(), (std::vector<GwString>{"first", "second"}));
    ASSERT_EQ(GwTest::printed_pages().size(), 1u);  // the first job's page was ended before the refusal
    // Reset clears the aborted jobs and returns the page to its 600 dpi default.
    GwTest::reset();
    EXPECT_TRUE(GwTest::aborted_jobs().empty());
    EXPECT_EQ(GwTest::print_page().dpi, 600);
}
