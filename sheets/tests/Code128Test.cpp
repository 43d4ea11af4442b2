/*
 * Tests the Code 128 set B encoder. The pattern table is compared module by module with zint's
 * dump and run through the table check. Encoded element lists are checked for length, colour order
 * and check symbols, and symbols rendered to PBM are decoded with zbar. Bar geometry and rounding
 * are checked against worked figures. The encoder and the geometry keep their results in the
 * globals bar_elements and bar_geometry, so each test sets fields such as quiet_modules itself
 * before encoding.
 */
#include "SheetsSupport.h"

#include "sheets/Code128.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using sheettest::runProgram;

namespace {

// The six widths alternate bar and space, starting with a bar. For example, {2,1,2,2,2,2} gives
// 11011001100.
std::string bitsOf(const Code128Pattern& p)
{
    std::string bits;
    for (int i = 0; i < 6; ++i)
        bits.append(static_cast<size_t>(p[i]), i % 2 == 0 ? '1' : '0');
    return bits;
}

// zint's dump of a code set B symbol: the module row as hexadecimal bytes.
std::string zintModules(const std::string& text)
{
    int code = 0;
    const std::string dump = runProgram("zint", {"--barcode=60", "--dump", "-d", QString::fromLatin1(text.c_str())}, code);
    EXPECT_EQ(code, 0) << dump;
    std::string bits;
    std::istringstream in(dump);
    std::string byte;
    // Each hex digit gives four bits, most significant first, so a one-digit token such as "D"
    // adds only 1101.
    while (in >> byte) {
        // The last token holds the final bits in a nibble when they do not fill a byte.
        const int value = std::stoi(byte, nullptr, 16);
        for (int bit = 4 * static_cast<int>(byte.size()) - 1; bit >= 0; --bit)
            bits += (value >> bit) & 1 ? '1' : '0';
    }
    return bits;
}

// Letters A..Z repeat, all codable, so only the length decides whether a text is accepted.
GwString textOfLength(int n)
{
    GwString text;
    for (int i = 0; i < n; ++i)
        text += GwString(std::string(1, static_cast<char>('A' + i % 26)).c_str());
    return text;
}

}  // namespace

TEST(Code128Table, PatternsAgreeWithZintAndTheCheckFindsASpoiledRow)
{
    // -1 means every row of the built-in table passes the check.
    EXPECT_EQ(check_code128_table(), -1);
    // zint takes at most 60 characters a symbol: the 96 characters of set B in two halves.
    for (int first : {32, 80}) {
        std::string text;
        for (int c = first; c < first + 48; ++c)
            text += static_cast<char>(c);
        const std::string modules = zintModules(text);
        // Start B, 48 data symbols and one check symbol make 50 symbols of 11 modules, so the
        // 13-module stop begins at module 550.
        ASSERT_GE(modules.size(), 11u * 50 + 13);
        EXPECT_EQ(modules.substr(0, 11), bitsOf(code128_start_b));
        for (int i = 0; i < 48; ++i)
            EXPECT_EQ(modules.substr(11 * (i + 1), 11), bitsOf(code128_table[first - 32 + i])) << "value " << first - 32 + i;
        std::string stop;
        for (size_t i = 0; i < code128_stop.size(); ++i)
            stop.append(static_cast<size_t>(code128_stop[i]), i % 2 == 0 ? '1' : '0');
        EXPECT_EQ(modules.substr(11 * 50, 13), stop);
    }
    // The rows zint never shows (96..102) still keep the rules, and find their own values back.
    for (int row = 0; row < kCode128Rows; ++row)
        EXPECT_EQ(code128_value_of(code128_table[row]), row);
    // Six single widths sum to 6 modules, so they match no row.
    EXPECT_EQ(code128_value_of({1, 1, 1, 1, 1, 1}), kNoCode128Value);

    auto spoiled = code128_table;
    // These widths sum to 10, not 11, and row 57 is the only spoiled row at this point.
    spoiled[57] = {3, 1, 2, 1, 1, 2};  // 10 modules
    EXPECT_EQ(check_code128_table(spoiled), 57);
    spoiled[12] = {2, 1, 2, 2, 2, 2};  // bars 6 (even), spaces 5: sound, but a copy of row 0
    spoiled[3] = {1, 1, 2, 2, 3, 2};   // bars 6, spaces 5: sound
    spoiled[5] = {2, 2, 1, 2, 2, 2};   // bars odd
    // Rows 5, 12 and 57 are now bad while row 3 is sound, and the check is expected to report the
    // lowest, row 5.
    EXPECT_EQ(check_code128_table(spoiled), 5);
}

TEST(Code128Encoding, ElementListsOfTheCases)
{
    // encode_code128 reads quiet_modules from the global geometry, so the first and last white
    // elements are 10 wide.
    bar_geometry.quiet_modules = 10;
    struct Case {
        const char* text;
        int entries;
        long s1;  // start value plus weighted sum
    };
    // An encoding has 6n+33 entries: two quiet zones, 6 for Start B, 6 per character, 18 for three
    // check symbols and 7 for stop. For "abc" that is 51, and s1 = 104 + 1·65 + 2·66 + 3·67 = 502.
    // An s1 of 0 skips the sum check.
    const Case cases[] = {{"", 33, 104}, {"abc", 51, 502}, {"3HSB19200", 87, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(encode_code128(c.text, 0)) << c.text;
        ASSERT_EQ(bar_element_count(), c.entries) << c.text;
        const int n = GwString(c.text).length();
        EXPECT_EQ(bar_elements.front().width, 10);
        EXPECT_EQ(bar_elements.front().colour, kBarWhite);
        EXPECT_EQ(bar_elements.back().colour, kBarWhite);
        EXPECT_EQ(bar_elements[1].colour, kBarBlack);  // Start B's first bar
        EXPECT_EQ(bar_elements[7].colour, kBarBlack);  // the first data bar (or the first check bar)
        // Stop takes entries 6n+25..6n+31, and only the trailing quiet zone follows it.
        EXPECT_EQ(bar_elements[6 * n + 31].colour, kBarBlack);  // the last bar of Stop
        for (int i = 0; i < bar_element_count(); ++i)
            EXPECT_EQ(bar_elements[i].colour, i % 2 == 1 ? kBarBlack : kBarWhite);
        if (c.s1) {
            // With offset 0 the first check is s1 mod 103. For "abc" that is 502 mod 103 = 90.
            EXPECT_EQ(code128_check_symbols(c.text, 0)[0], c.s1 % 103);
        }
    }
    // The three check symbols continue the weighted sum over the symbols already added, each with
    // the offset.
    const auto checks = code128_check_symbols("abc", 5);
    // The weights go on from the three data weights 1..3 to 4 and 5. For example, checks[0] =
    // (502+5) mod 103 = 95.
    const long s1 = 502;
    const long s2 = s1 + 4 * checks[0];
    const long s3 = s2 + 5 * checks[1];
    EXPECT_EQ(checks[0], (s1 + 5) % 103);
    EXPECT_EQ(checks[1], (s2 + 5) % 103);
    EXPECT_EQ(checks[2], (s3 + 5) % 103);
}

TEST(Code128Encoding, TextsThatCannotBeCodedAreRefused)
{
    // 194 characters is the longest text accepted. Characters 32..127 are codable, while ß, tab
    // and NUL are not.
    const struct {
        GwString text;
        bool codable;
    } cases[] = {
        {textOfLength(194), true},
        {textOfLength(195), false},
        {GwString(" ~\x7F"), true},
        {GwString("Stra\xDF" "e"), false},
        {GwString("tab\there"), false},
        {GwString("nul\0x", 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_codable_text(c.text), c.codable) << c.text;
        // Stale elements are put in first, so a refused text is shown to leave a count of 0 rather
        // than the old list.
        bar_elements.assign(3, BarElement{});
        EXPECT_EQ(encode_code128(c.text, 0), c.codable) << c.text;
        EXPECT_EQ(bar_element_count(), c.codable ? 6 * c.text.length() + 33 : 0);
    }
}

TEST(Code128Encoding, ARealReaderDecodesTheStandardFormButNotTheDevicesOne)
{
    QTemporaryDir dir;
    bar_geometry.quiet_modules = 10;
    GwString longest = textOfLength(190) + "3LK1";
    for (const GwString& text : {GwString("abc"), GwString("3HSB19200D1S1H0"), longest}) {
        const auto checks = code128_check_symbols(text, 0);
        // The first two check symbols read as data; chosen texts keep them printable.
        ASSERT_LT(checks[0], 95) << text;
        ASSERT_LT(checks[1], 95) << text;
        ASSERT_TRUE(encode_code128(text, 0));
        const QString picture = dir.filePath("symbol.pbm");
        ASSERT_TRUE(sheettest::writeSymbolPbm(picture, bar_elements));
        const std::string expected = text.str() + static_cast<char>(32 + checks[0]) + static_cast<char>(32 + checks[1]);
        EXPECT_EQ(sheettest::zbarDecode(picture), expected) << text;

        // With kProfileSheetOffset the check symbols change, and zbar finds no valid symbol.
        ASSERT_TRUE(encode_code128(text, kProfileSheetOffset));
        ASSERT_TRUE(sheettest::writeSymbolPbm(picture, bar_elements));
        EXPECT_EQ(sheettest::zbarDecode(picture), "") << text;
    }
}

TEST(Code128Geometry, FixedModuleWidthAndFitToRectangle)
{
    struct Case {
        const char* what;
        int dpi;
        BarGeometryInput in;
        int longest;
        int result;
        int moduleDev;
        int quiet;
        int barHeight;
    };
    // fitShort's 187 modules are 11·10 data, 20 quiet and 57 for Start, three checks and stop
    // (11+33+13).
    BarGeometryInput fit{1, 1, 0.20f, 1, 10, 40, 10, 3};
    BarGeometryInput fitLow = fit;
    fitLow.mm_yl_user = 4;
    BarGeometryInput fitNoLimits = fit;
    fitNoLimits.val_norm_metric = 0;
    BarGeometryInput narrow{};
    narrow.mm_printer_modulewidth = 0.19f;
    BarGeometryInput narrowNoLimits = narrow;
    narrowNoLimits.val_norm_metric = 0;
    BarGeometryInput fitShort = fit;
    fitShort.mm_xl_user = 20;  // 20 / 187 mm per module
    BarGeometryInput fitWide = fit;
    fitWide.mm_xl_user = 60;  // 0.3209 mm: the quiet zones stay at ten modules
    BarGeometryInput fitTight = fit;
    fitTight.mm_xl_user = 36;  // 0.1925 first, then (36 - 5.08) / 167 = 0.1852
    BarGeometryInput floor = {};
    floor.rounding_flag = 1;
    BarGeometryInput ceiling = {};
    ceiling.rounding_flag = 2;
    BarGeometryInput tallText{};
    // At 600 dpi the default module is 4.7244 device units. It rounds to 5, or to 4 when floored,
    // while 300 dpi gives 2.3622 → 2 and 1200 dpi gives 9.4488 → 9.
    const Case cases[] = {
        {"defaults at 600 dpi", 600, {}, 10, kGeometryOk, 5, 10, 10},
        {"defaults at 300 dpi", 300, {}, 10, kGeometryOk, 2, 10, 10},
        {"defaults at 1200 dpi", 1200, {}, 10, kGeometryOk, 9, 10, 10},
        {"floor", 600, floor, 10, kGeometryOk, 4, 10, 10},
        {"ceiling", 600, ceiling, 10, kGeometryOk, 5, 10, 10},
        {"bar height from the length", 600, tallText, 120, kGeometryOk, 5, 10, 45},
        {"0.19 mm with limits", 600, narrow, 10, kGeometryModuleTooNarrow, 0, 0, 0},
        {"0.19 mm without limits", 600, narrowNoLimits, 10, kGeometryOk, 4, 5, 10},
        {"fit 40 x 10", 600, fit, 10, kGeometryOk, 5, 13, 10},
        {"fit 40 x 10 at 300 dpi", 300, fit, 10, kGeometryOk, 2, 13, 10},
        {"fit 60 x 10", 600, fitWide, 10, kGeometryOk, 8, 10, 10},
        {"fit height 4", 600, fitLow, 10, kGeometryRectangleTooLow, 0, 0, 0},
        {"fit too narrow", 600, fitShort, 10, kGeometryRectangleTooNarrow, 0, 0, 0},
        {"fit too narrow for fixed quiet zones", 600, fitTight, 10, kGeometryQuietZonesTooWide, 0, 0, 0},
        {"fit without limits", 600, fitNoLimits, 10, kGeometryOk, 5, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset so each case's expectations come only from its own call.
        bar_geometry = BarGeometry{};
        ASSERT_EQ(setup_bar_geometry(c.dpi, c.longest, c.in), c.result);
        if (c.result != kGeometryOk)
            continue;
        EXPECT_EQ(bar_geometry.module_width_dev, c.moduleDev);
        EXPECT_EQ(bar_geometry.quiet_modules, c.quiet);
        EXPECT_EQ(bar_geometry.bar_height_mm, c.barHeight);
    }
    // The example's figures: 4.7244 device units a module; the 40 x 10 rectangle gives 0.2091 mm.
    setup_bar_geometry(600, 10, BarGeometryInput{});
    EXPECT_NEAR(bar_geometry.module_width_float, 4.7244, 1e-4);
    // 187 modules of 5 units are 935 units, and 935 · 25.4 / 600 ≈ 39.58 mm.
    EXPECT_NEAR(device_to_mm((11 * 10 + 20 + 57) * 5), 39.58, 0.01);
    setup_bar_geometry(600, 10, fit);
    EXPECT_NEAR(bar_geometry.module_width_float / mm_to_device(1.0f), 0.2091, 1e-4);
}

TEST(Code128Geometry, RoundingModes)
{
    const struct {
        double value;
        int mode;
        int expected;
    } cases[] = {
        {2.5, 3, 2}, {2.6, 3, 3}, {2.4, 3, 2}, {-0.5, 3, -1}, {2.5, 0, 2},
        {2.9, 1, 2}, {2.1, 2, 3}, {3.0, 2, 3}, {3.0, 1, 3}, {3.0, 3, 3},
    };
    // Modes 3 and 0 round to nearest with halves going down, so 2.5 gives 2 and -0.5 gives -1.
    // Mode 1 floors and mode 2 ceils, and whole numbers are unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(round_by_mode(c.value, c.mode), c.expected) << c.value << " mode " << c.mode;
    // round_by_flag rounds by bar_geometry.rounding_flag, so 4.7244 floors to 4 under flag 1 and
    // gives 5 under flag 3.
    bar_geometry.rounding_flag = 1;
    EXPECT_EQ(round_by_flag(4.7244), 4);
    bar_geometry.rounding_flag = 3;
    EXPECT_EQ(round_by_flag(4.7244), 5);
}
