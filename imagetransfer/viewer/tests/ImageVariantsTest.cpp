/*
 * Tests the image variant helpers: the image type from a path's suffix, the overlay scale a diag
 * XML gives each variant, and the 20-digit timestamp token in a file name. It also tests
 * FindImageByTimestamp, which looks for another file with the same token in the reference path's
 * hour folder or in the hours just before and after it. The fixture sets TZ to Europe/Berlin so
 * that daylight-saving days fall on known dates. The last test checks those neighbour hours
 * against Python's zoneinfo.
 */
#include "ImageTestSupport.h"

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageVariants.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <ctime>
#include <filesystem>

using namespace imagetest;
namespace fs = std::filesystem;
using namespace diagxml;

namespace {

TEST(ImageVariantsTest, TypesBySuffix)
{
    // Only lowercase suffixes count: "_2.jpg" and "_3.jpg" give 2 and 3, any other ".jpg" gives 1,
    // ".bmp" gives 4, ".tif" gives 5 even after "_2", and everything else gives 6.
    const std::pair<const char*, int> cases[] = {
        {"p_2.jpg", 2}, {"p_3.jpg", 3}, {"p.jpg", 1}, {"p_2x.jpg", 1}, {"p.bmp", 4}, {"p.tif", 5}, {"p_2.tif", 5},
        {"p.TIF", 6}, {"p.JPG", 6}, {"p.jpeg", 6}, {"p.tiff", 6}, {"", 6}, {"/a_2.jpg/p.jpg", 6},  // "_2.jpg" anywhere in the path rules out ".jpg"
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(GetImageType(path), type) << path;
}

TEST(ImageVariantsTest, VariantScale)
{
    // before is the m_fF preset into the overlay, so a case can tell a kept value (7) from one
    // that was set.
    struct {
        const char* what;
        const char* xml;
        const char* path;
        float before;
        int answer;
        float scale;
    } const cases[] = {
        {"JPEG2 at -2", "<i><imageinfo type=\"JPEG\"/><imageinfo type=\"jpeg2\"><scale>-2</scale></imageinfo></i>", "p_2.jpg", 3, 1, 0.5f},
        {"only JPEG for a JPEG2", "<i><imageinfo type=\"JPEG\"><scale>4</scale></imageinfo></i>", "p_2.jpg", 3, 1, 1},
        {"type 1 takes the first", "<i><imageinfo type=\"BMP\"><scale>3</scale></imageinfo></i>", "p.jpg", 7, 1, 3},
        {"BMP without info keeps", "<i><imageinfo type=\"JPEG\"/></i>", "p.bmp", 7, 1, 7},
        {"empty scale", "<i><imageinfo type=\"FAX4\"/></i>", "p.tif", 7, 1, 1},
        {"not a number", "<i><imageinfo type=\"JPEG\"><scale>abc</scale></imageinfo></i>", "p.jpg", 7, 0, 1},
        {"MPT105-3 without info", "<camera device=\"MPT105-3\"/>", "p.jpg", 7, 0, 1},
        {"MPT105-3 with info", "<camera device=\"MPT105-3\"><image><imageinfo type=\"JPEG\"/></image></camera>", "p.jpg", 7, 1, 1},
    };
    // As the cases show, a scale of -2 becomes 0.5 and a missing scale gives 1. A BMP with no BMP
    // info keeps its old value, while text that isn't a number answers 0 and resets the value to
    // 1.
    for (const auto& c : cases) {
        CXmlObject document;
        document.Parse(c.xml, std::strlen(c.xml));
        CDiagOverlay overlay;
        overlay.ReadElementTree(document.GetRoot(), nullptr);
        overlay.m_fF = c.before;
        EXPECT_EQ(SetOverlayVariantScale(overlay, c.path), c.answer) << c.what;
        EXPECT_FLOAT_EQ(overlay.m_fF, c.scale) << c.what;
    }
}

TEST(ImageVariantsTest, TimestampToken)
{
    // The token is a run of 20 digits. 19 digits, or a run broken by letters, give "". An all-zero
    // run is passed over for a later one, and a name that is only the token still counts.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/CAM_20081224123456789012_x.jpg", "20081224123456789012"},
        {"/x/CAM_00000000000000000000_20081224123456789012.jpg", "20081224123456789012"},
        {"/x/CAM_2008122412345678901_x.jpg", ""},
        {"/x/CAM_abc45678901234567890.jpg", ""},
        {"/x/20081224123456789012", "20081224123456789012"},
    };
    for (const auto& [path, token] : cases)
        EXPECT_EQ(GetTimestampToken(path), token) << path;
}

class FindByTimestampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old TZ is saved, along with whether it was set at all, so TearDown can restore or
        // unset it. tzset makes the C library read the new value.
        const char* old = std::getenv("TZ");
        m_sOldTz = old ? old : "";
        m_bHadTz = old != nullptr;
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        // The loops replace this root for each case, so each case sees only its own file.
        m_sRoot = MakeTempDir();
    }
    void TearDown() override
    {
        if (m_bHadTz)
            ::setenv("TZ", m_sOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::string Put(const std::string& relative)
    {
        const fs::path path = fs::path(m_sRoot) / relative;
        fs::create_directories(path.parent_path());
        WriteFileBytes(path.string(), "x");
        return path.string();
    }
    int Find(const std::string& reference, std::string& found)
    {
        return FindImageByTimestamp(reference, ".jpg", m_sRoot, found);
    }
    std::string m_sRoot, m_sOldTz;
    bool m_bHadTz = false;
};

// Every file uses this token, so the cases differ only in their folders and names.
constexpr const char* kToken = "20260329023000000001";

TEST_F(FindByTimestampTest, SameHourThenNeighbours)
{
    // stored is created under the root. reference is a path under /o that need not exist; its date
    // folders pick the hours searched.
    struct {
        const char* what;
        const char* stored;
        const char* reference;
        bool found;
    } const cases[] = {
        {"same hour", "2026/05/04/10/B_%s.jpg", "/o/2026/05/04/10/A_%s.jpg", true},
        {"23:59:59 from hour 00 of the next day", "2026/12/31/23/B_%s_x.jpg", "/o/2027/01/01/00/A_%s.jpg", true},
        {"hour after across midnight", "2027/01/01/00/B_%s.JPG", "/o/2026/12/31/23/A_%s.jpg", true},
        {"spring: after 01 comes 03", "2026/03/29/03/B_%s.jpg", "/o/2026/03/29/01/A_%s.jpg", true},
        {"spring: before 03 comes 01", "2026/03/29/01/B_%s.jpg", "/o/2026/03/29/03/A_%s.jpg", true},
        {"two hours away", "2026/05/04/12/B_%s.jpg", "/o/2026/05/04/10/A_%s.jpg", false},
        {"wrong suffix", "2026/05/04/10/B_%s.bmp", "/o/2026/05/04/10/A_%s.jpg", false},
        {"tail not a date", "x/../2026/05/04/10/B_%s.jpg", "/o/../05/04/10/A_%s.jpg", false},
        {"brackets are plain characters", "2026/05/04/10/[B]_%s.jpg", "/o/2026/05/04/10/A_%s.jpg", true},
    };
    // A stored .JPG is found with the suffix ".jpg", so suffixes match whatever their case. On
    // 2026-03-29 Berlin has no hour 02, so 01 and 03 are neighbours.
    for (const auto& c : cases) {
        m_sRoot = MakeTempDir();
        char stored[256], reference[256];
        std::snprintf(stored, sizeof stored, c.stored, kToken);
        std::snprintf(reference, sizeof reference, c.reference, kToken);
        const std::string expected = Put(stored);
        std::string found;
        EXPECT_EQ(Find(reference, found), c.found ? 1 : 0) << c.what;
        if (c.found) {
            // Compared as text: a doubled separator is the same path to the file system, not to the user.
            EXPECT_EQ(found, fs::path(expected).lexically_normal().string()) << c.what;
        }
    }
}

TEST_F(FindByTimestampTest, FirstInNameOrderAndAutumn)
{
    // C is written before B, so getting B back shows that name order decides, not the order of
    // creation.
    Put(std::string("2026/10/25/02/C_") + kToken + ".jpg");
    const std::string first = Put(std::string("2026/10/25/02/B_") + kToken + ".jpg");
    std::string found;
    ASSERT_EQ(Find(std::string("/o/2026/10/25/02/A_") + kToken + ".jpg", found), 1);
    EXPECT_EQ(fs::path(found), fs::path(first));
    // Autumn: the hour before 03:30 is 02 (the second 02:xx) and after 01:30 comes 02.
    ASSERT_EQ(Find(std::string("/o/2026/10/25/03/A_") + kToken + ".jpg", found), 1);
    ASSERT_EQ(Find(std::string("/o/2026/10/25/01/A_") + kToken + ".jpg", found), 1);
}

TEST_F(FindByTimestampTest, NeighbourHoursAgreeWithZoneinfo)
{
    const char* const dates[] = {"2026/03/29/01", "2026/03/29/03", "2026/10/25/01", "2026/10/25/02", "2026/10/25/03",
                                 "2026/12/31/23", "2027/01/01/00", "2024/02/28/23", "2024/02/29/23", "1970/01/01/00"};
    // For each date, Python takes minute 30 of that local hour and prints the folders one hour
    // before and one hour after it.
    std::string script =
        "import sys, datetime, zoneinfo\n"
        "z = zoneinfo.ZoneInfo('Europe/Berlin')\n"
        "for d in sys.argv[1:]:\n"
        "    y, m, dd, h = map(int, d.split('/'))\n"
        "    t = datetime.datetime(y, m, dd, h, 30, tzinfo=z).timestamp()\n"
        "    f = lambda s: datetime.datetime.fromtimestamp(s, z).strftime('%Y/%m/%d/%H/')\n"
        "    print(f(t - 3600), f(t + 3600))\n";
    // basetest::RunPython runs the script text with the dates as its arguments.
    const auto expected = basetest::RunPython(script, {dates, dates + std::size(dates)});
    ASSERT_EQ(expected.exitCode, 0) << expected.output;
    // Our side: put files in the neighbours python names and find them from the reference hour.
    std::istringstream lines(expected.output);
    for (const char* date : dates) {
        std::string before, after;
        // The output comes back in date order, one pair of folders per date.
        lines >> before >> after;
        m_sRoot = MakeTempDir();
        const std::string early = Put(before + "E_" + kToken + ".jpg");
        std::string found;
        EXPECT_EQ(Find(std::string("/o/") + date + "/A_" + kToken + ".jpg", found), 1) << date << " before " << before;
        EXPECT_EQ(fs::path(found), fs::path(early)) << date;
        // The early file is removed so that the second search can't return it.
        fs::remove(early);
        const std::string late = Put(after + "L_" + kToken + ".jpg");
        EXPECT_EQ(Find(std::string("/o/") + date + "/A_" + kToken + ".jpg", found), 1) << date << " after " << after;
        EXPECT_EQ(fs::path(found), fs::path(late)) << date;
    }
}

}  // namespace
