/*
 * Checks the code-info helpers: how a code's content text is decoded under a coding name, which
 * columns each camera type lists and which of them show by default, and which text and grade index
 * each field takes from a diagnostic symbol. Each test checks a table of inputs, or one
 * hand-filled symbol, against fixed expected strings and counts.
 */
#include "imagetransfer/viewer/CodeInfoRows.h"
#include "imagetransfer/viewer/DiagRecords.h"

#include <gtest/gtest.h>

using namespace codeinfo;

namespace {

TEST(CodeInfoRowsTest, DecodedContent)
{
    // Coding names match in any letter case. Hex pairs become bytes, a pair with a bad digit
    // becomes [00], and a lone last digit becomes its own byte, as in "1FF" giving [1F][0F].
    // Entities are replaced in sequence, so "&amp;lt;" becomes "&lt;" and then "<".
    struct {
        const char* content;
        const char* coding;
        const char* shown;
    } const cases[] = {
        {"616263", "hexascii", "abc"},
        {"6162630A", "HexAscii", "abc[0A]"},
        {"61ZZ", "HEXASCII", "a[00]"},
        {"6162636", "HexAscii", "abc[06]"},
        {"6Z", "HexAscii", "[06]"},            // the first digit alone when the second is none
        {"1FF", "HexAscii", "[1F][0F]"},
        {"a&amp;lt;b", "ASCII", "a<b"},        // the replacements run one after the other
        {"&quot;&apos;&gt;", "ASCII", "\"'>"},
        {"a\tb\x7f", "ASCII", "a[09]b[7F]"},
        {"caf\xe9", "ASCII", "caf\xe9"},       // bytes above 127 stay
        {"", "HexAscii", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCodeContent(c.content, c.coding), c.shown) << c.content;
}

TEST(CodeInfoRowsTest, ColumnsByCameraType)
{
    // Camera type 0 lists 19 columns, type 1 lists 24, and type 2 lists none.
    EXPECT_EQ(ColumnsOf(0).size(), 19u);
    EXPECT_EQ(ColumnsOf(1).size(), 24u);
    EXPECT_TRUE(ColumnsOf(2).empty());
    EXPECT_STREQ(ColumnsOf(1)[19].caption, "ECL - Error Corr. Level");
    // Column 19 of type 1 and column 9 of type 0 must name the same field.
    EXPECT_EQ(ColumnsOf(1)[19].field, ColumnsOf(0)[9].field);  // one field under two captions
    int shown0 = 0, shown1 = 0;
    // The bool results are summed to count the default columns of each type.
    for (const Column& c : ColumnsOf(0))
        shown0 += IsVisibleByDefault(0, c.field);
    for (const Column& c : ColumnsOf(1))
        shown1 += IsVisibleByDefault(1, c.field);
    EXPECT_EQ(shown0, 6);
    EXPECT_EQ(shown1, 6);
    // Visibility depends on the camera type as well as the field: kSymbolSize is shown for type 0
    // but hidden for type 1.
    EXPECT_FALSE(IsVisibleByDefault(1, Field::kSymbolSize));
    EXPECT_TRUE(IsVisibleByDefault(0, Field::kSymbolSize));
}

TEST(CodeInfoRowsTest, FieldTexts)
{
    CDiagSymbol s;
    s.m_sAngle = "12";
    s.m_info.m_sHeight = "5";
    s.m_info.m_sDy = "9";
    s.m_module.m_sWidth = "0.3";
    s.m_module.m_sWidthUnit = "mm";
    s.m_module.m_sHeight = "0.4";
    s.m_module.m_sHeightUnit = "mm";
    // Index 1 matches GradeOf(Field::kSymbolContrast) checked below.
    CDiagGrade& sc = s.m_verifier.m_grades[1];
    sc.m_sValue = "3.2";
    sc.m_sGrade = "B";
    sc.m_sDesc = "text";
    // A field built from several parts comes out empty when any one part is missing, never
    // half-filled.
    EXPECT_EQ(FieldText(s, Field::kSymbolWidthHeight), "");  // no width: empty
    EXPECT_EQ(FieldText(s, Field::kSymbolSize), "");         // no dx: empty
    EXPECT_EQ(FieldText(s, Field::kRotationAngle), "12");    // the symbol's own angle stands in
    EXPECT_EQ(FieldText(s, Field::kModuleWidthHeight), "0.3 mm / 0.4 mm");
    // Value, grade and description are joined with two spaces.
    EXPECT_EQ(FieldText(s, Field::kSymbolContrast), "3.2  B  text");
    EXPECT_EQ(GradeOf(Field::kSymbolContrast), 1);
    // Fields with no grade give nullopt.
    EXPECT_EQ(GradeOf(Field::kCodeType), std::nullopt);
    // Once the info angle is set it is used instead of the symbol's own angle, and its unit
    // follows after one space.
    s.m_info.m_sAngle = "30";
    s.m_info.m_sAngleUnit = "deg";
    EXPECT_EQ(FieldText(s, Field::kRotationAngle), "30 deg");
}

}  // namespace
