/*
 * Checks the reading side of the diagnostic overlay without drawing anything. It covers the
 * diagxml attribute and number readers, then whole XML documents read into a CDiagOverlay through
 * the Loaded helper. Each test parses a document and lets ReadElementTree fill the overlay's
 * primitive lists, geometry values and camera records. It then compares their fields with the
 * expected values. The last test also checks the copies handed out by CollectSymbols and
 * CopyParcels, and what Clear keeps.
 */
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <gtest/gtest.h>

#include <climits>

using namespace diagxml;

namespace {

// Reads a document into a fresh overlay, the way the owners do.
struct Loaded {
    CXmlObject document;
    CDiagOverlay overlay;
    explicit Loaded(const std::string& text, bool hideInfo = false)
    {
        // The visibility map is consulted while elements are read, as the hidden case below shows,
        // so it has to be set before Parse and ReadElementTree run.
        if (hideInfo)
            overlay.m_visibility.Set("Info", 0);
        document.Parse(text.data(), text.size());
        overlay.ReadElementTree(document.GetRoot(), nullptr);
    }
};

TEST(DiagModelTest, AttributeLookupAndConversions)
{
    // FindAttribute is a raw text search. The key matches at its first occurrence, even inside a
    // longer name or an earlier quoted value. The value runs between the next two quotes after it.
    // An unclosed quote or no quote at all gives an empty value, and only a key that never occurs
    // is absent.
    struct {
        const char* text;
        const char* key;
        const char* value;  // nullptr: absent
    } const lookups[] = {
        {"name=\"a\" pos=\"1 2\"", "name", "a"},
        {"filename=\"f\" name=\"n\"", "name", "f"},          // the first occurrence, inside a longer name
        {"string=\"name=x\" name=\"n\"", "name", " name="},  // inside an earlier value: the next two quotes
        {"pos=\"1 2\"", "pos=", "1 2"},
        {"name=\"open", "name", ""},
        {"nam=\"a\"", "name", nullptr},
        {"name", "name", ""},
    };
    for (const auto& c : lookups) {
        const auto value = FindAttribute(c.text, c.key);
        // A null expected value requires no result. Otherwise value_or turns a missing result into
        // text that equals no expected value, so the failure message shows what happened.
        if (!c.value)
            EXPECT_FALSE(value.has_value()) << c.text;
        else
            EXPECT_EQ(value.value_or("<absent>"), c.value) << c.text;
    }

    // ToInt skips leading spaces and stops at the first non-digit, giving 0 when there are no
    // digits. It clamps out-of-range input, so "99999999999" becomes INT_MAX.
    struct {
        const char* text;
        std::int32_t value;
    } const ints[] = {{"12", 12}, {"  -7x", -7}, {"abc", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"+3", 3}};
    for (const auto& c : ints)
        EXPECT_EQ(ToInt(c.text), c.value) << c.text;

    // ToUnsigned32 takes C prefixes, so "0x10" is 16 and "010" is octal 8. A negative value wraps
    // (-1 gives 0xFFFFFFFF), an overflow saturates at 0xFFFFFFFF, and a bare "0x" gives 0.
    struct {
        const char* text;
        std::uint32_t value;
    } const unsigneds[] = {{"0x10", 16}, {"010", 8}, {"12", 12}, {"-1", 0xFFFFFFFFu}, {"99999999999", 0xFFFFFFFFu}, {"abc", 0}, {"0x", 0}};
    for (const auto& c : unsigneds)
        EXPECT_EQ(ToUnsigned32(c.text), c.value) << c.text;

    // ReadColour packs red into the low byte, so "1 2 3" gives 0x030201. Each component keeps only
    // its low byte: 256 becomes 0 and -1 becomes 0xFF, so "256 -1 0" gives 0x00FF00.
    struct {
        const char* text;
        std::uint32_t colour;
    } const colours[] = {{"0 255 0", 0x00FF00}, {"255", 0x0000FF}, {"1 2 3", 0x030201}, {"256 -1 0", 0x00FF00}, {"", 0}};
    for (const auto& c : colours)
        EXPECT_EQ(ReadColour(c.text), c.colour) << c.text;

    // The slots are prefilled with 9 to show which ones ReadPosition writes. It returns the three
    // fields it found, reads "inf" as kInfinity and leaves the fourth slot at 9.
    std::int32_t pos[4] = {9, 9, 9, 9};
    EXPECT_EQ(ReadPosition(" inf  5", pos, 4), 3u);  // consecutive spaces give an empty field, 0
    EXPECT_EQ(pos[0], kInfinity);
    EXPECT_EQ(pos[1], 0);
    EXPECT_EQ(pos[2], 5);
    EXPECT_EQ(pos[3], 9);
}

TEST(DiagModelTest, PrimitivesAndVisibility)
{
    // The second dot carries name and pos as element text rather than as attributes and is still
    // read. The box supplies eight position fields, the line only three.
    Loaded shown("<r><dot name=\"Info\" pos=\"10 20\" color=\"0 255 0\"/>"
                 "<dot>name=\"t\" pos=\"INF 5\"</dot>"
                 "<text pos=\"1 2\" string=\"A\\nB\" color=\"\"/>"
                 "<msg name=\"m\" pos=\"1 1\"/><box pos=\"1 2 3 4 5 6 7 8\"/><line pos=\"1 2 3\"/></r>");
    ASSERT_EQ(shown.overlay.m_dots.size(), 2u);
    const CDiagDot& info = *shown.overlay.m_dots[0];
    EXPECT_EQ(info.m_sName, "Info");
    EXPECT_EQ(info.m_x, 10);
    EXPECT_EQ(info.m_y, 20);
    EXPECT_EQ(info.m_nColour, 0x00FF00u);
    const CDiagDot& fromText = *shown.overlay.m_dots[1];
    EXPECT_EQ(fromText.m_sName, "t");
    EXPECT_EQ(fromText.m_x, kInfinity);
    EXPECT_EQ(fromText.m_y, 5);
    ASSERT_EQ(shown.overlay.m_texts.size(), 1u);
    EXPECT_EQ(shown.overlay.m_texts[0]->m_nColour, kRed);  // an empty colour keeps red
    EXPECT_EQ(shown.overlay.m_texts[0]->GetLines(), (std::vector<std::string>{"A", "B"}));
    // 24 is the size a text gets when it has no fontsize attribute.
    EXPECT_EQ(shown.overlay.m_texts[0]->m_nFontSize, 24);
    EXPECT_EQ(shown.overlay.m_boxes[0]->m_pos[7], 8);
    EXPECT_EQ(shown.overlay.m_lines[0]->m_pos[3], 0);  // a missing field keeps its value
    std::vector<std::string> names;
    shown.overlay.GetItemNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Info", "t"}));  // unnamed primitives are drawn, never stored

    // With Info hidden, the dot named Info is dropped while reading. The dot without pos is still
    // stored under its name.
    Loaded hidden("<r><dot name=\"Info\" pos=\"10 20\"/><dot name=\"x\"/></r>", true);
    ASSERT_EQ(hidden.overlay.m_dots.size(), 1u);
    EXPECT_EQ(hidden.overlay.m_dots[0]->m_sName, "x");

    // GetLines splits at the two characters backslash and n, not at a real newline. An empty
    // string gives no lines and a trailing separator adds no last line, but leading or doubled
    // separators yield empty lines.
    CDiagText text;
    for (const auto& [string, lines] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"", {}}, {"A\\n", {"A"}}, {"\\nB", {"", "B"}}, {"A\\n\\nB", {"A", "", "B"}}}) {
        text.m_sString = string;
        EXPECT_EQ(text.GetLines(), lines) << string;
    }
}

TEST(DiagModelTest, GeometryValuesAndOutlines)
{
    Loaded loaded("<image><ScaleBmp>2.5</ScaleBmp><ScaleVelo>abc</ScaleVelo><BinShift>5</BinShift>"
                  "<SegPos1D>0x10</SegPos1D><SegPosDMx>-1</SegPosDMx><CP1D>10   40 99</CP1D><CP2D>7</CP2D>"
                  "<ImgStartPos>100</ImgStartPos><QualityJpeg>80</QualityJpeg><trayindex>4</trayindex>"
                  "<CodeDMx>1 -2 3</CodeDMx><DMxLPat>1 2 3 4 5 6 7 8</DMxLPat><DMxVEdge>1 2 3 4 5</DMxVEdge></image>");
    const CDiagOverlay& o = loaded.overlay;
    // 2.5 is stored as 2 in the float field, while the camera record keeps the raw text "2.5".
    EXPECT_EQ(o.m_fScaleBmp, 2.0f);
    EXPECT_EQ(o.m_camera.m_data.m_sScaleBmp, "2.5");
    EXPECT_EQ(o.m_nScaleVelo, 0);
    EXPECT_EQ(o.m_nBinShift, 5);
    EXPECT_EQ(o.m_nSegPos1D, 16u);
    // -1 wraps to the largest unsigned value rather than being rejected.
    EXPECT_EQ(o.m_nSegPosDMx, 0xFFFFFFFFu);
    // Unlike ReadPosition, the run of spaces in "10   40 99" separates the first two fields. The
    // third field is ignored.
    EXPECT_EQ(o.m_nCP1DFirst, 10);
    EXPECT_EQ(o.m_nCP1DLast, 40);
    EXPECT_EQ(o.m_nCP2DFirst, 7);
    // With a single CP2D field, the last value stays -1.
    EXPECT_EQ(o.m_nCP2DLast, -1);
    EXPECT_EQ(o.m_nImgStartPos, 100);
    EXPECT_EQ(o.m_camera.m_data.m_sQualityJpeg, "80");
    EXPECT_EQ(o.m_camera.m_data.m_sTrayIndex, "4");
    // CodeDMx and DMxLPat become outlines in document order; DMxVEdge goes to m_edges instead.
    ASSERT_EQ(o.m_outlines.size(), 2u);
    EXPECT_EQ(o.m_outlines[0]->m_nKind, CDiagShape::kCodeDMx);
    EXPECT_EQ(o.m_outlines[0]->m_y[0], 4294967294.0f);  // unsigned wrap of -2
    EXPECT_EQ(o.m_outlines[0]->m_x[1], 3.0f);
    EXPECT_EQ(o.m_outlines[0]->m_y[1], 0.0f);  // missing coordinates are 0
    EXPECT_EQ(o.m_outlines[1]->m_x[2], 5.0f);
    EXPECT_EQ(o.m_outlines[1]->m_x[3], 0.0f);  // the L pattern uses three points
    ASSERT_EQ(o.m_edges.size(), 1u);
    // Edge fields pair as x then y, so the second point's y is the fourth field, 4.
    EXPECT_EQ(o.m_edges[0]->m_y[1], 4.0f);

    Loaded half("<image><ScaleBmp>0.5</ScaleBmp></image>");
    CImageFormatInfo bmp8{ImageContainer::Bmp, 8};
    // With an 8-bit BMP, SetImageFormat recomputes the scale. ScaleBmp 0.5 truncates to 0 and m_fF
    // becomes 1 rather than 0.
    half.overlay.SetImageFormat(&bmp8);
    EXPECT_EQ(half.overlay.m_fScaleBmp, 0.0f);
    EXPECT_EQ(half.overlay.m_fF, 1.0f);
}

TEST(DiagModelTest, SceneRecords)
{
    // The nesting decides where each record lands. Symbols A and C sit under the image and B under
    // the parcel. A verifier and a symbolinfo also appear directly under the image.
    Loaded loaded(
        "<camera name=\"c\" company=\"co\" device=\"Mpt105-3\"><image objectid=\"17\">"
        "<symbol type=\"A\" pos=\"1 2 3 4 5 6 7 8\" index=\"0\"><result length=\"3\" coding=\"ASCII\" status=\"ok\">abc</result>"
        "<angle>90</angle><symbolinfo><width unit=\"mm\">12</width><dimension dx=\"10\" dy=\"11\"/><x><decot unit=\"ms\">5</decot></x></symbolinfo>"
        "<verifier><osg value=\"3.2\" grade=\"B\" desc=\"d\" color=\"0 0 255\"/><iso15415_gnu value=\"1\"/></verifier>"
        "<eccinfo><ecl>L</ecl><errorsmax>9</errorsmax></eccinfo><moduleinfo><height unit=\"mil\">7</height></moduleinfo></symbol>"
        "<parcel pos=\"0 0 9 0 9 9 0 9\" objectid=\"p\"><dimension length=\"1\" width=\"2\" height=\"3\" unit=\"mm\"/>"
        "<volume value=\"6\" unit=\"l\"/><symbol type=\"B\"/></parcel>"
        "<verifier><osg value=\"x\"/><dot name=\"v\"/></verifier><symbolinfo><width>1</width></symbolinfo>"
        "<imageinfo type=\"JPEG2\"><scale>-2</scale><size width=\"640\" length=\"480\"/></imageinfo>"
        "<symbol type=\"C\"/></image></camera>");
    const CDiagCamera& camera = loaded.overlay.m_camera;
    EXPECT_EQ(camera.m_sDevice, "Mpt105-3");
    EXPECT_EQ(camera.m_data.m_sObjectId, "17");
    ASSERT_EQ(camera.m_data.m_symbols.size(), 2u);
    const CDiagSymbol& a = *camera.m_data.m_symbols[0];
    EXPECT_EQ(a.m_sContent, "abc");
    EXPECT_EQ(a.m_sCoding, "ASCII");
    EXPECT_EQ(a.m_sAngle, "90");
    EXPECT_EQ(a.m_pos[7], 8);
    EXPECT_EQ(a.m_info.m_sWidth, "12");
    EXPECT_EQ(a.m_info.m_sWidthUnit, "mm");
    EXPECT_EQ(a.m_info.m_sDy, "11");
    EXPECT_EQ(a.m_info.m_sDecot, "5");  // read through an unknown element against the same parent
    // Verifier grades use fixed slots, osg at 5 and iso15415_gnu at 9. The grade colour uses
    // ReadColour's packing, so "0 0 255" gives 0xFF0000.
    EXPECT_EQ(a.m_verifier.m_grades[5].m_sGrade, "B");
    EXPECT_EQ(a.m_verifier.m_grades[5].m_nColour, 0xFF0000u);
    EXPECT_EQ(a.m_verifier.m_grades[9].m_sValue, "1");
    EXPECT_EQ(a.m_ecc.m_sErrorsMax, "9");
    EXPECT_EQ(a.m_module.m_sHeightUnit, "mil");
    ASSERT_EQ(camera.m_data.m_parcels.size(), 1u);
    const CDiagParcel& parcel = *camera.m_data.m_parcels[0];
    EXPECT_EQ(parcel.m_sHeight, "3");
    EXPECT_EQ(parcel.m_sVolumeUnit, "l");
    ASSERT_EQ(parcel.m_symbols.size(), 1u);
    ASSERT_EQ(camera.m_data.m_imageInfos.size(), 1u);
    // The scale is kept as text, and m_nLength comes from the size element's length attribute.
    EXPECT_EQ(camera.m_data.m_imageInfos[0]->m_sScale, "-2");
    EXPECT_EQ(camera.m_data.m_imageInfos[0]->m_nLength, 480);
    // A verifier outside a symbol is ignored, a dot among its children still read.
    ASSERT_EQ(loaded.overlay.m_dots.size(), 1u);
    EXPECT_EQ(loaded.overlay.m_dots[0]->m_sName, "v");

    // CollectSymbols lists the image's own symbols before the parcels' symbols, so B comes last.
    // The copies carry an empty m_sIndex even though A's index was "0", and they keep symbolinfo.
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    loaded.overlay.CollectSymbols(symbols);
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0]->m_sType, "A");
    EXPECT_EQ(symbols[1]->m_sType, "C");
    EXPECT_EQ(symbols[2]->m_sType, "B");
    EXPECT_TRUE(symbols[0]->m_sTag.empty());
    EXPECT_TRUE(symbols[0]->m_sIndex.empty());
    EXPECT_EQ(symbols[0]->m_info.m_sWidth, "12");
    std::vector<std::unique_ptr<CDiagParcel>> parcels;
    // Parcel copies come without their symbols.
    loaded.overlay.CopyParcels(parcels);
    ASSERT_EQ(parcels.size(), 1u);
    EXPECT_EQ(parcels[0]->m_sObjectId, "p");
    EXPECT_TRUE(parcels[0]->m_symbols.empty());

    // Clear resets the records, the camera strings and the primitive lists.
    loaded.overlay.Clear();
    EXPECT_TRUE(loaded.overlay.m_camera.m_data.m_symbols.empty());
    EXPECT_TRUE(loaded.overlay.m_camera.m_sDevice.empty());
    EXPECT_TRUE(loaded.overlay.m_dots.empty());
    EXPECT_EQ(loaded.overlay.m_visibility.Entries().size(), 1u);  // the map outlives Clear
}

}  // namespace
