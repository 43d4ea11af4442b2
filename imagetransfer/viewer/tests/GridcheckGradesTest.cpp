// The grades and texts of a chart result and the text report, on results made up here: the grade
// limits at their edges, the rotation block, and the report byte for byte against a checked-in copy
// that Python reads back line by line.

#include "imagetransfer/viewer/GridcheckGrades.h"
#include "imagetransfer/viewer/tests/ImageTestSupport.h"
#include "platform/testing/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace gridgrade;

namespace {

// Builds a result with fixed measurements, so each test varies only the two resolutions, the
// rotation and the illumination; m_nStatus is 1 here, and a caller sets it to 0 to keep a result
// out of the report.
CGridcheckResult Result(int h, int v, int rotation, int illumination)
{
    CGridcheckResult r;
    r.m_nStatus = 1;
    r.m_nCentreX = 640;
    r.m_nCentreY = 512;
    r.m_nExtentX = r.m_nExtentY = 470;
    r.m_nRotation = rotation;
    r.m_nIllumination = illumination;
    r.m_fContrast = 90.476;
    r.m_fNoiseWhite = 2.014;
    r.m_fNoiseBlack = 1.996;
    r.m_nResolutionH = h;
    r.m_nResolutionV = v;
    // Using snprintf with sizeof keeps each focus string inside its char array and always
    // terminates it.
    std::snprintf(r.m_szFocusH, sizeof r.m_szFocusH, "6.7");
    std::snprintf(r.m_szFocusV, sizeof r.m_szFocusV, "F");
    // Eleven edge-contrast steps per direction, falling linearly: H index 6 is 100 - 8.125*6 =
    // 51.25 and index 8 is 35.00, the values the rotation test expects for kFocus10H and
    // kFocus67H.
    for (std::size_t g = 0; g < 11; ++g) {
        r.m_edgeContrastH[g] = 100.0 - 8.125 * static_cast<double>(g);
        r.m_edgeContrastV[g] = 50.0 - 4.5 * static_cast<double>(g);
    }
    r.m_fHfNoiseWhiteH = 4.123;
    r.m_fHfNoiseWhiteV = 3.5;
    r.m_fHfNoiseBlackH = 0.005;
    r.m_fHfNoiseBlackV = 12.345;
    return r;
}

TEST(GridcheckGrades, DistortionAndIlluminationAtTheirLimits)
{
    struct Case {
        int h, v, illumination;
        const char* distortion;
        int distortionGrade, illuminationGrade, overall;
        std::uint32_t colour;
    };
    // The expected distortion text is h/v to three places (300/290 = 1.0345 gives 1.034). 206 and
    // 214 stay green while 205 and 224 turn amber and 195 and -5 red. A zero resolution leaves
    // distortion ungraded yet the overall grade red. Overall is the worse grade, and the ARGB
    // outline follows it.
    const Case cases[] = {
        {300, 298, 210, "1.007", kGreen, kGreen, kGreen, 0xFF00FF00},
        {300, 290, 210, "1.034", kAmber, kGreen, kAmber, 0xFFFFFF00},
        {300, 280, 210, "1.071", kRed, kGreen, kRed, 0xFFFF0000},
        {300, 298, 205, "1.007", kGreen, kAmber, kAmber, 0xFFFFFF00},
        {300, 298, 206, "1.007", kGreen, kGreen, kGreen, 0xFF00FF00},
        {300, 298, 214, "1.007", kGreen, kGreen, kGreen, 0xFF00FF00},
        {300, 298, 224, "1.007", kGreen, kAmber, kAmber, 0xFFFFFF00},
        {300, 298, 195, "1.007", kGreen, kRed, kRed, 0xFFFF0000},  // green and red: a red outline
        {300, 298, -5, "1.007", kGreen, kRed, kRed, 0xFFFF0000},
        {0, 298, 210, "-", kNotGraded, kGreen, kRed, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh text set, so no text from an earlier case is compared.
        Texts texts = EmptyTexts();
        const Grading g = GradeResult(Result(c.h, c.v, 0, c.illumination), texts);
        const std::string label = std::to_string(c.h) + "/" + std::to_string(c.v) + " at " + std::to_string(c.illumination);
        EXPECT_EQ(texts[kDistortion], c.distortion) << label;
        EXPECT_EQ(g.distortionGrade, c.distortionGrade) << label;
        EXPECT_EQ(g.illuminationGrade, c.illuminationGrade) << label;
        EXPECT_EQ(g.overall, c.overall) << label;
        EXPECT_EQ(g.outlineArgb, c.colour) << label;
        EXPECT_EQ(texts[kIllumination], std::to_string(c.illumination)) << label;
    }
}

TEST(GridcheckGrades, RotationFarOffBlocksTheResolutionValues)
{
    struct Case {
        int rotation, deviation;
        bool blocked;
    };
    // The expected deviation is the distance to the nearest quarter turn, even for 359 and -80; 15
    // itself still grades, and only 30 and 45 block.
    const Case cases[] = {{80, 10, false}, {100, 10, false}, {4, 4, false}, {359, 1, false}, {60, 30, true},
                          {45, 45, true}, {195, 15, false}, {-80, 10, false}};
    for (const Case& c : cases) {
        Texts texts = EmptyTexts();
        // A sentinel value: a blocked result must leave the resolution text as it was rather than
        // clear it.
        texts[kResolutionH] = "held";
        const Grading g = GradeResult(Result(300, 296, c.rotation, 210), texts);
        EXPECT_EQ(g.deviation, c.deviation) << c.rotation;
        EXPECT_EQ(texts[kRotation], std::to_string(c.deviation)) << c.rotation;
        if (c.blocked) {
            EXPECT_EQ(g.rotationMessage, "Rotation > 15\u00b0") << c.rotation;
            EXPECT_EQ(texts[kDistortion], "-");
            EXPECT_EQ(g.distortionGrade, kNotGraded);
            EXPECT_EQ(texts[kResolutionH], "held");  // what the text held before stays
            EXPECT_EQ(texts[kFocus10V], "-");
        } else {
            EXPECT_TRUE(g.rotationMessage.empty()) << c.rotation;
            EXPECT_EQ(texts[kDistortion], "1.014");
            EXPECT_EQ(texts[kResolutionH], "300");
            EXPECT_EQ(texts[kResolutionV], "296");
            EXPECT_EQ(texts[kFocus10H], "51.25");
            EXPECT_EQ(texts[kFocus67H], "35.00");
            EXPECT_EQ(texts[kModule10H], "3.00");
            EXPECT_EQ(texts[kModule83H], "2.49");
            EXPECT_EQ(texts[kModule67V], "1.98");
            EXPECT_EQ(texts[kPosition], "640, 512");
            EXPECT_EQ(texts[kContrast], "90.48");
        }
    }
}

TEST(GridcheckGrades, ReportMatchesItsCopyAndReadsBack)
{
    // tm_year counts from 1900 and tm_mon from zero, as the first report line checked below shows.
    ReportHeader header;
    header.imagePath = "/data/cam3/cam3_20261213120000000005.bmp";
    header.width = 1280;
    header.height = 1024;
    header.time.tm_year = 126;
    header.time.tm_mon = 11;
    header.time.tm_mday = 3;
    header.time.tm_hour = 9;
    header.time.tm_min = 5;
    header.time.tm_sec = 7;
    // The report gets three results: a normal one, one with status 0, and one with no vertical
    // resolution and a moved centre.
    CGridcheckResult cut = Result(300, 296, 4, 208);
    cut.m_nStatus = 0;  // never reported
    CGridcheckResult belt = Result(300, 0, 4, 208);
    belt.m_nCentreX = 100;
    const std::string text = GridcheckReportText(header, {Result(300, 296, 4, 208), cut, belt});
    // The golden copy is compared whole, so any change in spacing, order or line endings fails
    // here.
    const std::string golden = imagetest::ReadFileBytes(std::string(DXP_SOURCE_DIR) + "/imagetransfer/viewer/tests/gridcheck_report.golden");
    EXPECT_EQ(text, golden);

    const std::string dir = imagetest::MakeTempDir();
    const std::string path = dir + "/report.txt";
    // The same inputs are written to a file, so the Python read-back checks the bytes on disk, not
    // the string.
    ASSERT_TRUE(WriteGridcheckReport(path, header, {Result(300, 296, 4, 208), cut, belt}));
    // Splitting on CR LF leaves an empty last element only when the file ends with CR LF, and any
    // lone CR or LF inside a line fails the second assert.
    const auto read = basetest::RunPython(
        "import sys\n"
        "lines = open(sys.argv[1], 'rb').read().decode('ascii').split('\\r\\n')\n"
        "assert lines[-1] == '', 'ends with CR LF'\n"
        "assert all('\\n' not in l and '\\r' not in l for l in lines)\n"
        "print(len(lines) - 1, lines.count('-' * 69), lines.count('Resolution: Fail'), lines[0])\n",
        {path});
    // The expected output is 76 lines, two 69-dash rules, one failed resolution, then the report's
    // first line.
    EXPECT_EQ(read.output, "76 2 1 Time of Report: Dec 03 2026 09:05:07\n");

    // A path that names a folder can't take a report, for root too.
    EXPECT_FALSE(WriteGridcheckReport(dir, header, {}));
}

}  // namespace
