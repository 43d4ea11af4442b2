/*
 * Prints the profile sheet for the texts in `words` through print_main_dxp_version and inspects
 * what the recording driver kept. The checks cover how symbols are spread over pages, where they
 * land in pixels at 600 dpi, and the header, footer and page numbers. They also cover which
 * settings, texts or printer failures stop the job, with which result code and message. symbolsOf
 * finds each symbol's place from the filled shapes, and pageTexts and errorTexts gather what was
 * written and shown. The fixture resets the module first, so tests start from the default layout
 * unless they set their own values.
 */
#include "SheetsSupport.h"

#include "sheets/SheetConstants.h"

#include <algorithm>

using sheettest::SheetTest;

namespace {

using PrinterTest = SheetTest;

// Texts stem+1001, stem+1002, …; count 2 gives 3LTW1001 and 3LTW1002, all of one length.
std::vector<GwString> numbered(int count, const char* stem = "3LTW")
{
    std::vector<GwString> texts;
    for (int i = 1; i <= count; ++i)
        texts.push_back(GwString(stem) + GwString::number(1000 + i));
    return texts;
}

// Where the symbols of a page start: the first element of each (its left quiet zone) lies at the
// symbols' left edge.
struct SymbolPlace {
    int x;
    int y;
};
std::vector<SymbolPlace> symbolsOf(const GwTest::PrintedPage& page)
{
    std::vector<SymbolPlace> places;
    // The smallest x of all filled shapes is the symbols' shared left edge.
    int left = INT32_MAX;
    for (const GwTest::PrintedShape& shape : page.shapes)
        if (shape.filled)
            left = std::min(left, shape.x);
    // One place per run of left-edge shapes with the same y, so each symbol counts once; this
    // relies on each symbol's shapes being recorded together.
    for (const GwTest::PrintedShape& shape : page.shapes)
        if (shape.filled && shape.x == left && (places.empty() || places.back().y != shape.y))
            places.push_back(SymbolPlace{shape.x, shape.y});
    return places;
}

bool contains(const std::vector<GwString>& texts, const GwString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

TEST_F(PrinterTest, PagesHoldTheirSymbolsWithHeaderFooterAndNumbers)
{
    // Nine words at the default seven a page give pages of seven and two.
    setWords(numbered(9));
    ASSERT_EQ(print_main_dxp_version(), kPrintDone);
    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].job, "Print Barcode");
    EXPECT_EQ(symbolsOf(pages[0]).size(), 7u);
    EXPECT_EQ(symbolsOf(pages[1]).size(), 2u);
    const auto texts = pageTexts();
    for (const auto& page : texts) {
        EXPECT_TRUE(contains(page, "Kopfzeile aus Code-File"));
        EXPECT_TRUE(contains(page, "Fu\xDFzeile aus Code-File"));
    }
    EXPECT_TRUE(contains(texts[0], "Page 1 of 2"));
    EXPECT_TRUE(contains(texts[1], "Page 2 of 2"));
    EXPECT_TRUE(contains(texts[0], "3LTW1007"));  // the text under the symbol
    // The ninth symbol's number is written on both sides.
    EXPECT_EQ(std::count(texts[1].begin(), texts[1].end(), GwString("9")), 2);  // left and right
    EXPECT_TRUE(GwTest::aborted_jobs().empty());

    // At 600 dpi: the symbols centred between the margins (left of 72 mm from the margin), the
    // first 64 mm from the top, the gap (297 - 64 - 80 - 7 x 10) / 6 mm.
    const auto places = symbolsOf(pages[0]);
    // 472 px is the 20 mm margin and 4016 px the width between the margins. The longest text has 8
    // characters of 11 modules, plus 20 and 57 more, at 5 px a module: 472 + (4016 − 825) / 2 =
    // 2067.
    EXPECT_EQ(places[0].x, 472 + (4016 - (11 * 8 + 20 + 57) * 5) / 2);
    // 64 mm at 600 dpi: 64 / 25.4 × 600 ≈ 1511.8, rounded to 1512.
    EXPECT_EQ(places[0].y, 1512);
    const int barDepth = 236;
    // 236 px is the 10 mm bar depth; the 83 / 6 ≈ 13.83 mm gap gives 327 px.
    EXPECT_EQ(places[1].y - places[0].y, barDepth + 327);
    // The page number ends about 20 mm from the right edge.
    for (const GwTest::PrintedText& text : pages[0].texts)
        if (text.text == "Page 1 of 2") {
            // "Page 1 of 2" has 11 characters, counted at 20 px each: 210 − 20 − 9.31 = 180.69 mm,
            // which is 4268.4 px, rounded up to 4269.
            EXPECT_EQ(text.x, static_cast<int>(std::ceil((210 - 20 - 25.4 / 600 * 20 * 11) * 600 * 0.03937008)));
            EXPECT_EQ(text.fontHeight, 71);  // 3 mm
        }
}

TEST_F(PrinterTest, GapAndLeftEdgeFollowTheTextsAndTheCentredPosition)
{
    struct Case {
        const char* what;
        int codesPerPage;
        int texts;
        int barxleft;
        size_t pages;
        int step;  // from one symbol's top to the next on a page; 0: one a page
        int x;
    };
    // 472 px is the 20 mm at which the gap stops, added to the 236 px bar depth.
    const Case cases[] = {
        // One a page: no gap, the header on every page.
        {"one a page", 1, 3, 30, 3, 0, 1181},  // 50 mm from the edge
        // Three texts spread over 153 mm would leave 61.5 mm; the gap stops at 20 mm.
        {"fewer texts", 7, 3, 30, 1, 236 + 472, 1181},
        // Far right: the centred position of the longest symbol between the margins.
        {"centred", 7, 2, 500, 1, 236 + 472, 472 + (4016 - (11 * 8 + 20 + 57) * 5) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GwTest::reset();
        // Each case starts from defaults, so only its own two values differ.
        sheet_settings = ProfileSheetSettings{};
        sheet_settings.codes_per_page = c.codesPerPage;
        sheet_settings.barxleft_printer = c.barxleft;
        setWords(numbered(c.texts));
        ASSERT_EQ(print_main_dxp_version(), kPrintDone);
        const auto& pages = GwTest::printed_pages();
        ASSERT_EQ(pages.size(), c.pages);
        const auto places = symbolsOf(pages[0]);
        EXPECT_EQ(places[0].x, c.x);
        EXPECT_EQ(places[0].y, 1512);
        // With one symbol a page there is no second place on the page.
        if (c.step) {
            EXPECT_EQ(places[1].y - places[0].y, c.step);
        }
        for (const auto& page : pageTexts())
            EXPECT_TRUE(contains(page, "Kopfzeile aus Code-File"));
    }
}

TEST_F(PrinterTest, LayoutAndGeometryFailuresAbortTheJob)
{
    struct Case {
        const char* what;
        ProfileSheetSettings settings;
        int textLength;
        int result;
        unsigned message;
    };
    ProfileSheetSettings left;
    left.barxleft_printer = -30;
    ProfileSheetSettings tall;
    tall.mm_printer_barheight = 30;  // seven symbols of 30 mm in 153 mm
    ProfileSheetSettings narrow;
    narrow.mm_printer_modulewidth = 0.15f;
    ProfileSheetSettings low;
    low.u_r_m = 1;
    // The rectangle switched on with a y of 4 must fail as too low.
    low.mm_yl_user = 4;
    const Case cases[] = {
        {"wider than the page", {}, 70, kLayoutTooWide, sheets::kSymbolWiderThanPage},
        {"left of the page", left, 10, kLayoutLeftOfPage, sheets::kSymbolLeftOfPage},
        {"too high", tall, 10, kLayoutTooHigh, sheets::kSymbolsTooHigh},
        {"module too narrow", narrow, 10, kGeometryModuleTooNarrow, sheets::kModuleTooNarrow},
        {"rectangle too low", low, 10, kGeometryRectangleTooLow, sheets::kRectangleTooLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GwTest::reset();
        sheet_settings = c.settings;
        std::vector<GwString> texts = numbered(7);
        // The fourth text becomes textLength X's: 70 makes it wider than the page, while 10 leaves
        // only the case's setting to fail.
        texts[3] = GwString(std::string(static_cast<size_t>(c.textLength), 'X').c_str());
        setWords(texts);
        EXPECT_EQ(print_main_dxp_version(), c.result);
        // Each failure comes before any page is recorded, aborts the "Print Barcode" job once and
        // shows exactly one message.
        EXPECT_TRUE(GwTest::printed_pages().empty());
        EXPECT_EQ(GwTest::aborted_jobs(), std::vector<GwString>{"Print Barcode"});
        EXPECT_EQ(errorTexts(), std::vector<GwString>{ErrorHandler::error_msg(c.message)});
    }
}

TEST_F(PrinterTest, PrinterRefusalsAreShownAndAbortTheDocument)
{
    struct Case {
        GwTest::PrintStep step;
        const char* text;
        bool aborted;
        size_t pages;
    };
    const Case cases[] = {
        {GwTest::StartDoc, "InitPrinting:  StartDoc FAILED", false, 0},
        {GwTest::StartPage, "StartPage failed", true, 0},
        {GwTest::EndDoc, "EndDoc failed", true, 2},
    };
    for (const Case& c : cases) {
        GwTest::reset();
        setWords(numbered(9));
        GwTest::fail_print_step(c.step);
        EXPECT_EQ(print_main_dxp_version(), kPrinterRefused) << c.text;
        EXPECT_EQ(errorTexts(), std::vector<GwString>{c.text});
        EXPECT_EQ(GwTest::aborted_jobs().size(), c.aborted ? 1u : 0u) << c.text;
        EXPECT_EQ(GwTest::printed_pages().size(), c.pages) << c.text;
    }
    GwTest::reset();
    // A cancelled print dialog has its own result, prints nothing and shows no box.
    GwTest::queue_print_dialog(false);
    EXPECT_EQ(print_main_dxp_version(), kPrintDialogCancelled);
    EXPECT_TRUE(GwTest::printed_pages().empty());
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(PrinterTest, TextsNoSymbolHoldsAreRefusedBeforeTheDialog)
{
    // Two texts no symbol holds, each beside a valid word: one with a non-ASCII byte, one of 195
    // characters.
    for (const GwString& bad : {GwString("3DINSTRA\xDF" "E"), GwString(std::string(195, 'A').c_str())}) {
        GwTest::reset();
        setWords({"3PRF1", bad});
        // An opened dialog would have returned kPrintDialogCancelled, so kPrintTextRefused shows
        // the check runs before it.
        GwTest::queue_print_dialog(false);  // never asked
        EXPECT_EQ(print_main_dxp_version(), kPrintTextRefused);
        ASSERT_EQ(GwTest::boxes().size(), 1u);
        // The single message ends with the refused text.
        EXPECT_TRUE(GwTest::boxes()[0].text.endsWith(bad));
        EXPECT_TRUE(GwTest::printed_pages().empty());
    }
}

TEST_F(PrinterTest, AidsFollowTheirFlags)
{
    // With every text aid off, only the width labels, the scale and the rectangle remain.
    sheet_settings.show_header_line = 0;
    sheet_settings.show_footer_line = 0;
    sheet_settings.show_border_labels = 0;
    sheet_settings.show_readable = 0;
    sheet_settings.show_barwidths = 1;
    sheet_settings.show_scale_flag = 1;
    sheet_settings.u_r_m = 1;
    sheet_settings.show_rectangle = 1;
    setWords({"abc"});
    ASSERT_EQ(print_main_dxp_version(), kPrintDone);
    const GwTest::PrintedPage& page = GwTest::printed_pages().at(0);
    // One width a element, nothing else written.
    EXPECT_EQ(page.texts.size(), 51u);
    EXPECT_EQ(page.texts[0].text, "10");  // the quiet zone: 40 mm hold modules of 0.36 mm
    EXPECT_EQ(page.texts[1].text, "2");   // Start B
    // Unfilled shapes are the scale ticks and the rectangle's sides.
    const int lines = static_cast<int>(std::count_if(page.shapes.begin(), page.shapes.end(),
                                                     [](const GwTest::PrintedShape& s) { return !s.filled; }));
    const int modules = 11 * 3 + 57;
    // A tick for each quiet-zone module on both sides and each symbol module, one more, and four
    // rectangle sides.
    EXPECT_EQ(lines, 2 * 10 + modules + 1 + 4);  // ticks over the quiet zones and the symbol, the rectangle
    int longTicks = 0;
    for (const GwTest::PrintedShape& s : page.shapes)
        if (!s.filled && s.y2 == s.y - 31 + 13)
            ++longTicks;
    // There must be more long ticks than symbol characters.
    EXPECT_GT(longTicks, modules / 11);
}
