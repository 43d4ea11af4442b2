// The analyser against charts drawn by data/tools/make_test_chart.py: what it measures must match
// how the chart was drawn (resolution per axis, turn, illumination), and what a camera does to a
// picture (blur, noise, a chart cut by the border) must show in the values the way it should.

#include "imagetransfer/viewer/gridcheck/DecoGridcheck.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct GreyPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// The charts of one run (about 15 MB); empty when no folder could be made, and the charts then
// fail to be written, which the tests report.
const std::string& TempDir()
{
    static const testpaths::ScratchFolder folder("gridchecktest.");
    return folder.Path();
}

// A binary PGM as PIL writes it: "P5 w h 255" and the rows.
GreyPicture ReadPgm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyPicture p;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P5" || maxValue != 255 || p.width <= 0 || p.height <= 0)
        return {};
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    in.read(reinterpret_cast<char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size()));
    return in ? p : GreyPicture{};
}

GreyPicture MakeChart(const std::string& arguments)
{
    static int serial = 0;
    const std::string path = TempDir() + "/chart" + std::to_string(++serial) + ".pgm";
    const std::string command =
        testpaths::Join("timeout 60 " SYSTEM_PYTHON " ", MAKE_TEST_CHART_PY, " ") + path + " " + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadPgm(path);
}

class Collector : public CGridcheckEventTarget {
public:
    void OnGridcheckResult(const CGridcheckResult& result) override { results.push_back(result); }
    std::vector<CGridcheckResult> results;
};

std::vector<CGridcheckResult> Analyse(const GreyPicture& p, bool bottomUp = false)
{
    // Bottom-up: the rows lie last-first in memory, the image starts at the last row with a negative
    // stride, and the analyser must see the same picture.
    std::vector<std::uint8_t> flipped;
    CImageGrey image;
    image.m_nWidth = p.width;
    image.m_nHeight = p.height;
    image.m_nStride = p.width;
    image.m_pFirstRow = p.pixels.data();
    if (bottomUp) {
        const auto w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
        flipped.resize(p.pixels.size());
        for (std::size_t y = 0; y < h; ++y)
            std::copy_n(p.pixels.data() + y * w, w, flipped.data() + (h - 1 - y) * w);
        image.m_pFirstRow = flipped.data() + (h - 1) * w;
        image.m_nStride = -p.width;
    }
    Collector collector;
    CDecoGridcheck deco;
    deco.SetEventTarget(&collector);
    deco.SetImage(image);
    const int reported = deco.ProcessImage();
    EXPECT_EQ(reported, static_cast<int>(collector.results.size()));
    return collector.results;
}

struct ChartCase {
    const char* name;
    double dpiX, dpiY, rotate, blur, noise;
    int white;
};

const ChartCase kCases[] = {
    {"upright", 300, 300, 0, 0, 0, 210},
    {"feed chart", 300, 296, 4, 0.6, 2, 205},
    {"turned right", 200, 205, 30, 0.8, 3, 215},
    {"quarter turn", 300, 300, 90, 0, 0, 210},
    {"upside down", 250, 260, 183, 1.0, 4, 190},
    {"three quarters", 300, 285, 268, 0, 2, 230},
    {"turned left", 280, 280, 350, 0.5, 1, 210},
    // Tilted alike to either side: the angle tells the two apart.
    {"tilted 12 clockwise", 250, 250, 12, 0, 0, 210},
    {"tilted 12 counter-clockwise", 250, 250, -12, 0, 0, 210},
    {"tilted 12 counter-clockwise, blurred", 260, 252, -12, 0.8, 3, 205},
    {"tilted 12 clockwise, blurred", 260, 252, 12, 0.8, 3, 205},
};

TEST(GridcheckAnalysis, MeasuresHowTheChartWasDrawn)
{
    for (const ChartCase& c : kCases) {
        std::ostringstream args;
        args << "--dpi " << c.dpiX << " " << c.dpiY << " --rotate " << c.rotate << " --blur " << c.blur
             << " --noise " << c.noise << " --white " << c.white;
        const auto results = Analyse(MakeChart(args.str()));
        ASSERT_EQ(results.size(), 1u) << c.name;
        const CGridcheckResult& r = results[0];
        EXPECT_EQ(r.m_nStatus, 1) << c.name;
        EXPECT_NEAR(r.m_nResolutionH, c.dpiX, c.dpiX * 0.01) << c.name;
        EXPECT_NEAR(r.m_nResolutionV, c.dpiY, c.dpiY * 0.01) << c.name;
        const int expected = static_cast<int>(c.rotate) % 360;
        const int off = ((r.m_nRotation - expected) % 360 + 540) % 360 - 180;
        EXPECT_LE(std::abs(off), 1) << c.name << ": rotation " << r.m_nRotation;
        EXPECT_NEAR(r.m_nIllumination, c.white, 2) << c.name;
        EXPECT_NEAR(r.m_nCentreX, 640, 3) << c.name;
        EXPECT_NEAR(r.m_nCentreY, 512, 3) << c.name;
        EXPECT_NEAR(r.m_fNoiseWhite, c.noise, 0.5 + c.noise * 0.2) << c.name;
        EXPECT_GT(r.m_fContrast, 80) << c.name;
    }
}

TEST(GridcheckAnalysis, EdgeContrastFallsWithThinnerBarsAndMoreBlur)
{
    const auto sharp = Analyse(MakeChart("--dpi 300 300"));
    const auto blurred = Analyse(MakeChart("--dpi 300 300 --blur 1.5"));
    ASSERT_EQ(sharp.size(), 1u);
    ASSERT_EQ(blurred.size(), 1u);
    for (const auto* r : {&sharp[0], &blurred[0]}) {
        EXPECT_GT(r->m_edgeContrastH[0], 80);
        EXPECT_GT(r->m_edgeContrastH[0], r->m_edgeContrastH[10] + 20);
        EXPECT_GT(r->m_edgeContrastV[0], r->m_edgeContrastV[10] + 20);
    }
    double sharpSum = 0, blurredSum = 0;
    for (int g = 6; g < 11; ++g) {
        sharpSum += sharp[0].m_edgeContrastH[static_cast<unsigned>(g)] + sharp[0].m_edgeContrastV[static_cast<unsigned>(g)];
        blurredSum += blurred[0].m_edgeContrastH[static_cast<unsigned>(g)] + blurred[0].m_edgeContrastV[static_cast<unsigned>(g)];
    }
    EXPECT_GT(sharpSum, blurredSum + 50);
    // The focus text names the thinnest bars still resolved: coarser under blur.
    const auto mils = [](const char* text) { return std::string(text) == "F" ? 99.0 : std::atof(text); };
    EXPECT_LT(mils(sharp[0].m_szFocusH), mils(blurred[0].m_szFocusH));
    EXPECT_LT(mils(sharp[0].m_szFocusV), mils(blurred[0].m_szFocusV));
    EXPECT_STREQ(sharp[0].m_szFocusH, "5.0");
}

TEST(GridcheckAnalysis, FindsEveryChartAndNothingElse)
{
    const auto two = Analyse(MakeChart("--size 900x420 --dpi 100 100 --rotate 10 --at 200,200 --at 650,210"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0].m_nCentreX, 200, 3);
    EXPECT_NEAR(two[1].m_nCentreX, 650, 3);
    for (const auto& r : two) {
        EXPECT_EQ(r.m_nStatus, 1);
        EXPECT_NEAR(r.m_nResolutionH, 100, 1.5);
        EXPECT_NEAR(r.m_nRotation, 10, 1);
        // Half the bounding box: a 300-pixel chart turned by 10 degrees spans about 347 pixels.
        EXPECT_NEAR(r.m_nExtentX, 173, 4);
    }

    // A page of bars, patches and a frame that is no square: no chart, no call.
    EXPECT_TRUE(Analyse(MakeChart("--size 640x480 --dpi 100 60 --at 320,240")).empty());
    GreyPicture blank{64, 64, std::vector<std::uint8_t>(64 * 64, 200)};
    EXPECT_TRUE(Analyse(blank).empty());
}

TEST(GridcheckAnalysis, ChartCutByTheBorderIsFoundButNotMeasured)
{
    const auto results = Analyse(MakeChart("--size 1280x1024 --dpi 300 300 --at 850,512"));
    // 20 pixels of the frame lie beyond the right edge.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].m_nStatus, 0);
    EXPECT_NEAR(results[0].m_nCentreX, 840, 12);
    EXPECT_EQ(results[0].m_nResolutionH, 0);
}

TEST(GridcheckAnalysis, BottomUpRowsGiveTheSameValues)
{
    const GreyPicture picture = MakeChart("--dpi 300 296 --rotate 4 --noise 2");
    const auto topDown = Analyse(picture);
    const auto bottomUp = Analyse(picture, true);
    ASSERT_EQ(topDown.size(), 1u);
    ASSERT_EQ(bottomUp.size(), 1u);
    EXPECT_EQ(topDown[0].m_nRotation, bottomUp[0].m_nRotation);
    EXPECT_EQ(topDown[0].m_nResolutionH, bottomUp[0].m_nResolutionH);
    EXPECT_EQ(topDown[0].m_nIllumination, bottomUp[0].m_nIllumination);
    EXPECT_EQ(topDown[0].m_edgeContrastH, bottomUp[0].m_edgeContrastH);
    EXPECT_EQ(topDown[0].m_corners[2].x, bottomUp[0].m_corners[2].x);
}

TEST(GridcheckAnalysis, RefusesImagesItCannotReadSafely)
{
    std::vector<std::uint8_t> pixels(100, 0);
    Collector collector;
    CDecoGridcheck deco;
    deco.SetEventTarget(&collector);
    const CImageGrey cases[] = {
        {nullptr, 10, 10, 10},
        {pixels.data(), 10, 10, 9},    // stride shorter than a row
        {pixels.data(), 10, 10, -9},
        {pixels.data(), 0, 10, 10},
        {pixels.data(), 10, -1, 10},
    };
    for (const CImageGrey& image : cases) {
        deco.SetImage(image);
        EXPECT_EQ(deco.ProcessImage(), 0);
    }
    EXPECT_TRUE(collector.results.empty());
}

}  // namespace
