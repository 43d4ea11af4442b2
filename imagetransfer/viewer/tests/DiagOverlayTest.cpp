#include "ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/GlyphCache.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <climits>
#include <cstdio>
#include <fstream>

using namespace diagxml;

namespace {

struct Scene {
    CXmlObject document;
    CDiagOverlay overlay;
    CRecordingSurface recording;

    // Clear, read, format, geometry, SetGraphics, image size: the owners' calling order.
    Scene(const std::string& xml, CImageFormatInfo format, int width, int height, float s = 1.0f, int left = 0, int top = 0)
    {
        overlay.Clear();
        document.Parse(xml.data(), xml.size());
        overlay.ReadElementTree(document.GetRoot(), nullptr);
        overlay.SetImageFormat(&format);
        overlay.m_fS = s;
        overlay.m_fZ = 2.0f;
        overlay.m_nDestLeft = left;
        overlay.m_nDestTop = top;
        overlay.m_nDestWidth = static_cast<int>(width * s);
        overlay.m_nDestHeight = static_cast<int>(height * s);
        overlay.SetGraphics(&recording);
        overlay.m_nImageWidth = width;
        overlay.m_nImageHeight = height;
    }
    std::vector<std::string> Record()
    {
        recording.m_calls.clear();
        overlay.Draw();
        return recording.m_calls;
    }
    QImage Paint(int canvasWidth, int canvasHeight)
    {
        QImage image(canvasWidth, canvasHeight, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CPainterSurface surface(painter);
        overlay.SetGraphics(&surface);
        overlay.Draw();
        overlay.SetGraphics(&recording);
        return image;
    }
};

constexpr CImageFormatInfo kJpeg{ImageContainer::Jpeg, 8};
constexpr CImageFormatInfo kBmp8{ImageContainer::Bmp, 8};
constexpr CImageFormatInfo kBmp32{ImageContainer::Bmp, 32};
constexpr CImageFormatInfo kPng{ImageContainer::Png, 32};

TEST(DiagOverlayTest, ImageKindsAndScaling)
{
    struct {
        const CImageFormatInfo* format;
        int kind;
    } const cases[] = {
        {&kJpeg, 3}, {nullptr, 3}, {&kBmp8, 1}, {&kBmp32, 2}, {&kPng, 0},
    };
    CDiagOverlay overlay;
    for (const auto& c : cases) {
        overlay.SetImageFormat(c.format);
        EXPECT_EQ(overlay.m_nImageKind, c.kind);
    }
    const CImageFormatInfo bmp24{ImageContainer::Bmp, 24};
    const CImageFormatInfo memory{ImageContainer::Memory, 0};
    const CImageFormatInfo tiff{ImageContainer::Tiff, 1};
    overlay.Clear();
    overlay.SetImageFormat(&bmp24);
    EXPECT_EQ(overlay.m_nImageKind, 0);  // another depth leaves the kind
    overlay.SetImageFormat(&memory);
    EXPECT_EQ(overlay.m_nImageKind, 1);
    overlay.SetImageFormat(&bmp24);
    EXPECT_EQ(overlay.m_nImageKind, 1);
    overlay.SetImageFormat(&tiff);
    EXPECT_EQ(overlay.m_nImageKind, 4);
}

TEST(DiagOverlayTest, MapsImageCoordinates)
{
    struct {
        const char* what;
        std::string xml;
        CImageFormatInfo format;
        float s;
        int left, top;
        std::int64_t x, y;
        float mappedX, mappedY;
    } const cases[] = {
        {"kind 2 adds the bin shift, B = 1", "<i><BinShift>5</BinShift><ScaleVelo>3</ScaleVelo></i>", kBmp32, 1, 0, 0, 10, 20, 15, 20},
        {"kind 3 divides by ScaleVelo", "<i><BinShift>5</BinShift><ScaleVelo>4</ScaleVelo></i>", kJpeg, 1, 0, 0, 10, 20, 2.5f, 20},
        {"ScaleVelo 0 divides by 1", "<i><ScaleVelo>0</ScaleVelo></i>", kJpeg, 1, 0, 0, 10, 20, 10, 20},
        {"kind 1 Y form and offsets", "<i><ScaleBmp>2</ScaleBmp></i>", kBmp8, 2, 100, 50, 10, 20, 110, 69},
        {"image start", "<i><ImgStartPos>100</ImgStartPos></i>", kJpeg, 1, 0, 0, 0, 150, 0, 50},
        {"INF is the last column and row", "<i/>", kJpeg, 1, 0, 0, INT_MAX, INT_MAX, 319, 239},
        {"32767 stays", "<i/>", kJpeg, 1, 0, 0, 32767, 32767, 32767, 32767},
        {"32768 is the last column", "<i/>", kJpeg, 1, 0, 0, 32768, 32768, 319, 239},
        {"x + A wraps at 32 bits", "<i><BinShift>1</BinShift></i>", kBmp32, 1, 0, 0, INT_MAX, 0, -2147483648.0f, 0},
        {"ScaleBmp ignored off kind 1", "<i><ScaleBmp>4</ScaleBmp></i>", kJpeg, 1, 0, 0, 8, 8, 8, 8},
    };
    for (const auto& c : cases) {
        Scene scene(c.xml, c.format, 320, 240, c.s, c.left, c.top);
        EXPECT_FLOAT_EQ(scene.overlay.MapX(c.x), c.mappedX) << c.what;
        EXPECT_FLOAT_EQ(scene.overlay.MapY(c.y), c.mappedY) << c.what;
    }
    Scene ranges("<i><ScaleBmp>2</ScaleBmp><ScaleVelo>3</ScaleVelo><BinShift>7</BinShift><ImgStartPos>5</ImgStartPos></i>", kBmp8, 320, 240, 3);
    EXPECT_FLOAT_EQ(ranges.overlay.MapRange(10), 3.0f / 2 * 3);  // (10 div 3) / F * S, no A, no start
    EXPECT_FLOAT_EQ(ranges.overlay.MapRange(-10), -3.0f / 2 * 3);
    EXPECT_EQ(ranges.recording.m_calls, (std::vector<std::string>{"clip -96 -72 1152 864"}));
    Scene minimum("<i><ScaleVelo>-1</ScaleVelo></i>", kJpeg, 320, 240);
    EXPECT_FLOAT_EQ(minimum.overlay.MapRange(INT_MIN), 2147483648.0f);  // no overflow in the division
}

const std::string kFullScene =
    "<image><DMxLPat>0 10 0 0 10 0</DMxLPat><DMxArea>0 0 4 0 4 4 0 4</DMxArea><OmniArea>1 1 2 1 2 2 1 2</OmniArea>"
    "<Code1D>5 5 6 5 6 6 5 6</Code1D><CodeDMx>7 7 8 7 8 8 7 8</CodeDMx><DMxVEdge>1 1 9 9</DMxVEdge>"
    "<CP1D>10 200</CP1D><CP2D>-5 20</CP2D><SegPosDMx>30</SegPosDMx><SegPosOmni>0</SegPosOmni><SegPos1D>40</SegPos1D>"
    "<dot pos=\"1 2\" color=\"0 0 255\"/><cross pos=\"10 10\"/><line pos=\"0 0 5 5\"/><box pos=\"0 0 1 0 1 1 0 1\"/>"
    "<text pos=\"3 4\" string=\"A\\nB\" fontsize=\"10\"/></image>";

const std::vector<std::string> kOutlinesRangesSegments = {
    "pen FFFFC800 1", "dash solid", "line 0.00 0.00 0.00 10.00", "line 0.00 0.00 10.00 0.00",
    "pen FFFF0000 1", "dash solid", "poly 0.00 0.00 4.00 0.00 4.00 4.00 0.00 4.00 0.00 0.00",
    "pen FFFF0000 1", "dash solid", "poly 1.00 1.00 2.00 1.00 2.00 2.00 1.00 2.00 1.00 1.00",
    "pen FF00FF00 1", "dash solid", "poly 5.00 5.00 6.00 5.00 6.00 6.00 5.00 6.00 5.00 5.00",
    "poly 7.00 7.00 8.00 7.00 8.00 8.00 7.00 8.00 7.00 7.00",
    "pen FFB400FF 1", "dash dot", "line 10.00 2.00 10.00 52.00", "line 99.00 -2.00 99.00 48.00",
    "dash dashdot", "line 0.00 0.00 0.00 50.00", "line 20.00 0.00 20.00 50.00",
    "pen FF0000FF 1", "dash solid", "line 0.00 30.00 20.00 30.00", "dash dot", "line 10.00 40.00 99.00 40.00",
};

TEST(DiagOverlayTest, DrawsInTheFixedOrder)
{
    Scene jpeg(kFullScene, kJpeg, 100, 50);
    std::vector<std::string> expected = kOutlinesRangesSegments;
    expected.insert(expected.end(), {
        "pen FF0000FF 2", "line 1.00 2.00 2.00 3.00",
        "pen FFFF0000 1", "line 8.00 10.00 12.00 10.00", "line 10.00 8.00 10.00 12.00",
        "pen FFFF0000 1", "line 0.00 0.00 5.00 5.00",
        "pen FFFF0000 1", "line 0.00 0.00 1.00 0.00", "line 1.00 0.00 1.00 1.00", "line 1.00 1.00 0.00 1.00", "line 0.00 1.00 0.00 0.00",
        "font Arial 10.00", "brush FFFF0000", "text 3.00 4.00 A", "text 3.00 14.00 B",
    });
    EXPECT_EQ(jpeg.Record(), expected);
    EXPECT_EQ(jpeg.Record(), expected);  // drawing again draws the same

    Scene other(kFullScene, kPng, 100, 50);
    EXPECT_EQ(other.Record(), kOutlinesRangesSegments);

    // Without CP1D neither its lines nor the 1D and omni segmentation lines; a segmentation row
    // before the image start lies far below the image.
    Scene noCP1D("<i><CP2D>1 2</CP2D><SegPos1D>5</SegPos1D><SegPosOmni>5</SegPosOmni><SegPosDMx>30</SegPosDMx>"
                 "<ImgStartPos>100</ImgStartPos></i>", kPng, 100, 50);
    EXPECT_EQ(noCP1D.Record(), (std::vector<std::string>{
        "pen FFFFC800 1", "dash solid", "pen FFFF0000 1", "dash solid", "pen FFFF0000 1", "dash solid",
        "pen FF00FF00 1", "dash solid", "pen FFB400FF 1", "dash dot", "dash dashdot",
        "line 1.00 0.00 1.00 50.00", "line 2.00 0.00 2.00 50.00",
        "pen FF0000FF 1", "dash solid", "line 1.00 4294967296.00 2.00 4294967296.00"}));
}

TEST(DiagOverlayTest, TextSizeFollowsTheFontScale)
{
    const std::string xml = "<i><text pos=\"0 0\" string=\"X\" fontsize=\"20\"/><text pos=\"0 0\" string=\"tiny\" fontsize=\"1\"/></i>";
    struct {
        int fontScale;
        float s;
        const char* font;
        int tinyDrawn;  // the one-pixel text at em 1, 2 and 0.5
    } const cases[] = {{100, 1, "font Arial 20.00", 1}, {200, 1, "font Arial 40.00", 1}, {25, 2, "font Arial 10.00", 0}};
    for (const auto& c : cases) {
        Scene scene(xml, kBmp32, 100, 100, c.s);
        scene.overlay.m_nFontScale = c.fontScale;
        const auto calls = scene.Record();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(c.font)), 1) << c.fontScale;
        // A text below one pixel is not drawn at all.
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.find("tiny") != std::string::npos; }),
                  c.tinyDrawn) << c.fontScale;
    }
}

// The painter surface on real pixels.
class DiagPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "diag";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
    // Reads a scene the demo's XML generator writes (one file of the seed's primitives at the size)
    // into the overlay; a failure carries the generator's output.
    static ::testing::AssertionResult ReadGeneratedScene(int seed, int primitives, int width, int height,
                                                         CDiagOverlay& overlay)
    {
        const std::string dir = imagetest::MakeTempDir();
        int code = -1;
        const std::string output = imagetest::RunCommand(
            std::string(SYSTEM_PYTHON) + " " + imagetest::Quote(MAKE_DIAG_XML_PY) + " --out " + imagetest::Quote(dir) +
                " --seed " + std::to_string(seed) + " --count 1 --primitives " + std::to_string(primitives) +
                " --width " + std::to_string(width) + " --height " + std::to_string(height),
            &code);
        if (code != 0)
            return ::testing::AssertionFailure() << output;
        CXmlFile file;
        file.m_sPath = dir + "/diag_" + std::to_string(seed) + ".xml";
        if (!file.ReadAndParse())
            return ::testing::AssertionFailure() << "cannot read " << file.m_sPath;
        overlay.ReadElementTree(file.m_document.GetRoot(), nullptr);
        return ::testing::AssertionSuccess();
    }
    static bool IsBlack(QRgb pixel) { return (pixel & 0xFFFFFF) == 0; }
    static QRect InkBounds(const QImage& image)
    {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!IsBlack(image.pixel(x, y)))
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }
};

TEST_F(DiagPixelTest, DotAtInfinityIsTheLastPixel)
{
    Scene scene("<i><dot pos=\"INF INF\" color=\"255 0 0\"/></i>", kJpeg, 320, 240);
    const QImage image = scene.Paint(320, 240);
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 318);
    EXPECT_GE(ink.top(), 238);
    EXPECT_EQ(image.pixel(319, 239), qRgb(255, 0, 0));
}

TEST_F(DiagPixelTest, RangesAndClipping)
{
    Scene violet("<i><CP2D>10 20</CP2D></i>", kJpeg, 100, 50);
    const QImage columns = violet.Paint(100, 50);
    const auto inkInColumn = [&](int x) {
        int n = 0;
        for (int y = 0; y < 50; ++y)
            n += columns.pixel(x, y) == qRgb(180, 0, 255);
        return n;
    };
    EXPECT_GT(inkInColumn(10), 20);
    EXPECT_LT(inkInColumn(10), 50);  // dash-dot, not solid
    EXPECT_GT(inkInColumn(20), 20);
    EXPECT_EQ(inkInColumn(15), 0);

    // Everything aims far outside; only the 110 % band around the image may change.
    Scene wild("<i><line pos=\"-2147483648 -2147483648 INF INF\"/><line pos=\"-1000 25 1000 25\"/>"
               "<box pos=\"-500 -500 500 -500 500 500 -500 500\"/><CodeDMx>-1 -1 4000000 0 4000000 4000000 0 4000000</CodeDMx>"
               "<CP1D>-100 100000</CP1D><SegPos1D>30</SegPos1D><text pos=\"-50 -50\" string=\"WWWWWWWW\\nW\" fontsize=\"2147483647\"/>"
               "<text pos=\"90 40\" string=\"MMMMMMMMMM\\nMMMMMMMM\" fontsize=\"30\"/></i>",
               kJpeg, 100, 50, 1, 50, 25);
    const QImage image = wild.Paint(200, 100);
    const QRect allowed(40, 20, 120, 60);
    const QRect ink = InkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(allowed.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
}

TEST_F(DiagPixelTest, TextHeightFollowsTheEm)
{
    const auto inkHeight = [](int fontScale, const char* string) {
        Scene scene(std::string("<i><text pos=\"5 5\" string=\"") + string + "\" fontsize=\"20\" color=\"255 255 255\"/></i>", kJpeg, 300, 300);
        scene.overlay.m_nFontScale = fontScale;
        return InkBounds(scene.Paint(300, 300)).height();
    };
    const int single = inkHeight(100, "H");
    const int twice = inkHeight(200, "H");
    ASSERT_GT(single, 5);
    EXPECT_NEAR(double(twice) / single, 2.0, 0.25);
    // Three lines: the last glyph's top lies two em sizes below the first one's.
    const int three = inkHeight(100, "H\\nH\\nH");
    EXPECT_NEAR(three - single, 40, 2);
}

// A pen kept over a run of primitives must give the picture of setting it for each one: a camera's
// 2000 primitives on a 5 MP view, with the colours as the file gives them (four lines of a box share
// a pen; dashed ranges and texts in between) and again in three colours only (long runs of one pen
// across primitives and steps).
TEST_F(DiagPixelTest, BatchedDrawingMatchesPerPrimitive)
{
    CDiagOverlay overlay;
    ASSERT_TRUE(ReadGeneratedScene(3, 2000, 2448, 2048, overlay));
    ASSERT_GT(overlay.m_boxes.size(), 100u);
    overlay.m_nCP1DFirst = 100;  // dashed and dotted lines between the solid ones
    overlay.m_nCP1DLast = 2000;
    overlay.m_nSegPos1D = overlay.m_nSegPosOmni = static_cast<std::uint32_t>(overlay.m_nImgStartPos) + 900;
    overlay.SetImageFormat(&kJpeg);
    overlay.m_fS = 0.5f;
    overlay.m_nDestLeft = 20;
    overlay.m_nDestTop = 10;
    overlay.m_nDestWidth = 1224;
    overlay.m_nDestHeight = 1024;
    overlay.m_nImageWidth = 2448;
    overlay.m_nImageHeight = 2048;
    const auto paint = [&](CPainterSurface::Batching batching) {
        QImage image(1280, 1060, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CPainterSurface surface(painter, batching);
        overlay.SetGraphics(&surface);
        overlay.Draw();
        overlay.m_pSurface = nullptr;
        return image;
    };
    const auto recolour = [](auto& list) {
        constexpr std::uint32_t kPalette[] = {0x0000FF, 0x00FF00, 0xFFFFFF};
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i]->m_nColour = kPalette[i / 7 % 3];
    };
    for (const char* colours : {"as read", "three"}) {
        SCOPED_TRACE(colours);
        if (std::string(colours) == "three") {
            recolour(overlay.m_dots);
            recolour(overlay.m_crosses);
            recolour(overlay.m_lines);
            recolour(overlay.m_boxes);
            recolour(overlay.m_texts);
        }
        const QImage batched = paint(CPainterSurface::kBatched);
        const QImage single = paint(CPainterSurface::kPerPrimitive);
        EXPECT_GT(InkBounds(batched).width(), 1000);
        int differing = 0;
        for (int y = 0; y < batched.height(); ++y)
            for (int x = 0; x < batched.width(); ++x)
                differing += batched.pixel(x, y) != single.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Texts drawn from the glyph cache must give drawText's pixels: the 280-odd texts of a generated
// scene and a handful of awkward ones (code-page letters, a tab, a real line break, a character no
// font holds, spaces only), at three scales, each drawn twice with one cache (laid out, then reused)
// and compared with the same drawing through drawText.
TEST_F(DiagPixelTest, CachedGlyphsMatchDrawText)
{
    CDiagOverlay overlay;
    ASSERT_TRUE(ReadGeneratedScene(5, 1500, 1200, 900, overlay));
    const std::string awkward =
        "<i><text pos=\"10 10\" string=\"Gr\xF6\xDF" "e \x80 5 \x93q\x94 \xF1 \x85\" fontsize=\"24\" color=\"255 255 0\"/>"
        "<text pos=\"10 60\" string=\"Tab\there\" fontsize=\"24\" color=\"0 255 255\"/>"
        "<text pos=\"10 110\" string=\"two\r\nlines\" fontsize=\"24\" color=\"255 0 255\"/>"
        "<text pos=\"10 210\" string=\"x\x81y   \" fontsize=\"24\" color=\"255 255 255\"/>"
        "<text pos=\"300 10\" string=\"WWWW iiii 0123\\nsecond\" fontsize=\"9\" color=\"255 255 255\"/></i>";
    CXmlObject extra;
    extra.Parse(awkward.data(), awkward.size());
    overlay.ReadElementTree(extra.GetRoot(), nullptr);
    ASSERT_GT(overlay.m_texts.size(), 200u);
    overlay.m_dots.clear();  // the texts alone
    overlay.m_crosses.clear();
    overlay.m_lines.clear();
    overlay.m_boxes.clear();
    overlay.SetImageFormat(&kJpeg);
    overlay.m_nImageWidth = 1200;
    overlay.m_nImageHeight = 900;
    const auto paint = [&](CGlyphCache* glyphs) {
        QImage image(1300, 1000, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CPainterSurface surface(painter, CPainterSurface::kBatched, glyphs);
        overlay.SetGraphics(&surface);
        overlay.Draw();
        overlay.m_pSurface = nullptr;
        return image;
    };
    CGlyphCache glyphs;
    for (const float s : {0.37f, 1.0f, 2.6f}) {
        SCOPED_TRACE(s);
        overlay.m_fS = s;
        overlay.m_nDestLeft = 7;
        overlay.m_nDestTop = 3;
        overlay.m_nDestWidth = static_cast<int>(1200 * s);
        overlay.m_nDestHeight = static_cast<int>(900 * s);
        const QImage reference = paint(nullptr);
        EXPECT_GT(InkBounds(reference).width(), 100);
        for (int pass = 0; pass < 2; ++pass) {
            const QImage cached = paint(&glyphs);
            int differing = 0;
            for (int y = 0; y < cached.height(); ++y)
                for (int x = 0; x < cached.width(); ++x)
                    differing += cached.pixel(x, y) != reference.pixel(x, y);
            EXPECT_EQ(differing, 0) << "pass " << pass;
        }
    }
}

// Texts held back to be drawn together still keep their place in the drawing order: a line drawn
// over a text, a clip set after it, a second colour and the end of the surface give the pixels of
// texts drawn at once.
TEST_F(DiagPixelTest, QueuedTextsKeepTheDrawingOrder)
{
    const auto paint = [](CGlyphCache* glyphs) {
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        {
            CPainterSurface surface(painter, CPainterSurface::kBatched, glyphs);
            surface.SetFont("Arial", 20);
            surface.SetBrush(0xFFFF0000u);
            surface.DrawString("HHHH", 10, 10);
            surface.DrawString("HHHH", 12, 14);  // over the first, same font and colour
            surface.SetPen(0xFF00FF00u, 3);
            surface.DrawLine(0, 22, 200, 22);  // over both texts
            surface.SetBrush(0xFF0000FFu);
            surface.DrawString("IIII", 14, 12);  // over the line, another colour
            surface.SetBrush(0xFFFFFF00u);
            surface.DrawString("====", 10, 50);
            surface.SetClip(0, 0, 30, 120);  // only what follows is clipped
            surface.DrawString("WWWW", 10, 80);
        }  // the last text is drawn as the surface goes
        return image;
    };
    CGlyphCache glyphs;
    const QImage reference = paint(nullptr);
    EXPECT_TRUE(paint(&glyphs) == reference);
    EXPECT_TRUE(paint(&glyphs) == reference);  // the glyphs from the cache
    EXPECT_EQ(reference.pixel(5, 22), qRgb(0, 255, 0));
}

}  // namespace

static std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A damaged VisualSettings.ini: the sections read whole are taken and the faults named with their
// lines; the program's own save leaves the file as it is, the user's OK keeps its bytes beside it.
TEST(DiagOverlaySettings, DamagedFileIsReadWhereWholeAndOnlyADeliberateSaveReplacesIt)
{
    const std::string path = MakeTempDir() + "/VisualSettings.ini";
    const std::string sound = "[Settings]\r\nFontScale=150\r\n\r\n[XML-Tags]\r\nInfo=1\r\nCode=0\r\n\r\n";
    for (const auto& c : basetest::DamagedIniCases(sound, "[XML-Tags]", "Info=")) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        CDiagOverlay overlay;
        ASSERT_TRUE(overlay.LoadSettingsFile(path, false));
        ASSERT_FALSE(overlay.SettingsErrors().empty());
        EXPECT_GE(overlay.SettingsErrors().front().line, 4);
        EXPECT_EQ(overlay.m_nFontScale, 150);
        EXPECT_EQ(overlay.m_visibility.Find("Code"), nullptr) << "nothing of the damaged section is taken";
        EXPECT_FALSE(overlay.LoadSettingsFile(path, true));
        EXPECT_EQ(ReadWholeFile(path), c.bytes);

        ASSERT_TRUE(overlay.LoadSettingsFile(path, true, true));
        EXPECT_EQ(ReadWholeFile(path + ".damaged"), c.bytes);
        CDiagOverlay reread;
        ASSERT_TRUE(reread.LoadSettingsFile(path, false));
        EXPECT_TRUE(reread.SettingsErrors().empty());
        EXPECT_EQ(reread.m_nFontScale, 150);
        std::remove((path + ".damaged").c_str());
    }
}

// A VisualSettings.ini edited by hand: every value counts, the lines it passed over are named; the
// program's own save leaves what the person wrote, the user's OK keeps it beside the new file.
TEST(DiagOverlaySettings, HandEditedFileCountsWholeAndOnlyADeliberateSaveReplacesIt)
{
    const std::string path = MakeTempDir() + "/VisualSettings.ini";
    const std::string sound = "[Settings]\r\nFontScale=150\r\n\r\n[XML-Tags]\r\nInfo=1\r\nCode=0\r\n\r\n";
    for (const auto& c : basetest::EditedIniCases(sound, "[XML-Tags]", "Code=0")) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        CDiagOverlay overlay;
        ASSERT_TRUE(overlay.LoadSettingsFile(path, false));
        EXPECT_TRUE(overlay.SettingsErrors().empty());
        EXPECT_EQ(overlay.SettingsNotes().empty(), !c.leftAsItIs);
        EXPECT_EQ(overlay.m_nFontScale, 150);
        ASSERT_NE(overlay.m_visibility.Find("Code"), nullptr);
        EXPECT_EQ(*overlay.m_visibility.Find("Code"), 0);
        EXPECT_EQ(overlay.LoadSettingsFile(path, true), !c.leftAsItIs);
        EXPECT_EQ(ReadWholeFile(path) == c.bytes, c.leftAsItIs);

        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        ASSERT_TRUE(overlay.LoadSettingsFile(path, true, true));
        EXPECT_EQ(ReadWholeFile(path + ".edited") == c.bytes, c.leftAsItIs);
        std::remove((path + ".edited").c_str());
    }
}
