// The Find Images walk over a tree of dated hour folders made here: which XML files are hits for a
// pattern under each restriction and time range, what a hit holds, and the tunnels' search accounts.

#include "imagetransfer/viewer/ImageSearch.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/tests/FileTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <filesystem>

using namespace imagesearch;
namespace fs = std::filesystem;

namespace {

// Builds a camera XML with the tray index and one DMX symbol per code; a hit later joins the codes
// with "; ".
std::string Xml(const std::string& tray, const std::vector<std::string>& codes)
{
    std::string text = "<camera name=\"ctrl\"><image><trayindex>" + tray + "</trayindex>";
    for (const std::string& code : codes)
        text += "<symbol type=\"DMX\" pos=\"1 1 9 1 9 9 1 9\"><result>" + code + "</result></symbol>";
    return text + "</image></camera>";
}

// Seconds since the epoch for a local time on 2023-11-03, the day the fixture folders are named
// after.
std::int64_t At(int hour, int minute)
{
    return QDateTime(QDate(2023, 11, 3), QTime(hour, minute)).toSecsSinceEpoch();
}

class ImageSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tree lives in a ctrl folder inside a fresh temp folder, and TearDown removes that
        // parent.
        m_sHome = basetest::MakeTempDir() + "/ctrl";
        // Reading n of hour h: token 20231103hh0000 + six digits of n, tray n, code "DEMO" + six digits.
        for (const auto& [hour, reading] : std::vector<std::pair<std::string, int>> {
                 {"10", 123}, {"10", 1123}, {"10", 456}, {"11", 2123}, {"24", 3123}}) {
            char count[8];
            std::snprintf(count, sizeof count, "%06d", reading);
            Write("2023/11/03/" + hour, "ctrl_20231103" + hour + "0000" + count + ".xml",
                  Xml(std::to_string(reading), {"DEMO" + std::string(count), "X"}));
        }
        // A name that can't be opened.
        fs::create_symlink(m_sHome + "/gone.xml", m_sHome + "/2023/11/03/10/ctrl_20231103100000009123.xml");
        Write("2023/11/03/10", "ctrl_plain123.xml", Xml("1", {"123"}));               // no token
        Write("x/y/z/w", "ctrl_20231103100000000123.xml", Xml("1", {"123"}));         // not a dated folder
    }
    void TearDown() override { fs::remove_all(fs::path(m_sHome).parent_path()); }
    void Write(const std::string& folder, const std::string& name, const std::string& text)
    {
        fs::create_directories(m_sHome + "/" + folder);
        basetest::WriteFileBytes(m_sHome + "/" + folder + "/" + name, text);
    }
    // remaining allows up to 10 hits here; the cases lower it or clear the folder.
    CSearchRequest Request(const std::string& pattern, bool code, bool tray) const
    {
        CSearchRequest request;
        request.pattern = pattern;
        request.folder = m_sHome;
        request.tunnel = "Demo";
        request.restrictCode = code;
        request.restrictTray = tray;
        request.remaining = 10;
        return request;
    }
    static std::vector<std::string> Names(const std::vector<CSearchHit>& hits)
    {
        std::vector<std::string> names;
        for (const CSearchHit& hit : hits)
            names.push_back(GetFileTitle(hit.m_sPath).substr(19));  // the reading's count
        return names;
    }

    std::string m_sHome;
};

TEST_F(ImageSearchTest, HitsFollowThePatternTheRestrictionsAndTheTimeRange)
{
    struct Case {
        const char* what;
        CSearchRequest request;
        std::vector<std::string> expected;
    };
    CSearchRequest inRange = Request("123", false, false);
    inRange.timeRange = true;
    inRange.from = At(10, 0);
    inRange.to = At(11, 0);
    CSearchRequest two = Request("123", false, false);
    two.remaining = 2;
    CSearchRequest noAccount = Request("123", false, false);
    noAccount.folder.clear();
    // The lists are compared in order, with hour 10's hits before hour 11's. With the tray
    // restriction the tray index must equal the pattern. The code restriction also matches part of
    // a code, as 1123 in DEMO001123 shows. With either restriction set, the file name alone never
    // makes a hit.
    const Case cases[] = {
        {"no restriction: every name with 123 in a valid hour", Request("123", false, false), {"000123", "001123", "002123"}},
        {"tray index only: 1123 is not 123", Request("123", false, true), {"000123"}},
        {"code content only", Request("1123", true, false), {"001123"}},
        {"either restriction holds", Request("000123", true, true), {"000123"}},
        {"a pattern only in the names", Request("1103", true, true), {}},
        {"10:00 to 11:00 takes hour 10 (10:30), not hour 11 (11:30)", inRange, {"000123", "001123"}},
        {"the remaining hits end the walk", two, {"000123", "001123"}},
        {"an account without a home", noAccount, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(SearchFolderTree(c.request, nullptr)), c.expected) << c.what;
}

TEST_F(ImageSearchTest, AHitCarriesItsReadingAndTheWalkReportsAndStops)
{
    std::vector<std::string> searched;
    // The callback receives each hour folder as the walk searches it.
    const auto hits = SearchFolderTree(Request("456", false, false), [&](const std::string& f) { searched.push_back(f); });
    ASSERT_EQ(hits.size(), 1u);
    const CSearchHit& hit = hits.front();
    EXPECT_EQ(hit.m_sToken, "20231103100000000456");
    EXPECT_EQ(hit.m_sDate, "2023/11/03");
    EXPECT_EQ(hit.m_sTime, "10:00:00");
    EXPECT_EQ(hit.m_sTrayIndex, "456");
    // The codes are joined with "; " in the order of their symbols.
    EXPECT_EQ(hit.m_sCodeContent, "DEMO000456; X");
    EXPECT_EQ(hit.m_sTunnel, "Demo");
    // Only the dated hour folders 10 and 11 are reported; neither hour 24 nor x/y/z/w is.
    EXPECT_EQ(searched, (std::vector<std::string> {m_sHome + "/2023/11/03/10", m_sHome + "/2023/11/03/11"}));

    // A stop flag that is already set ends the walk before any hit.
    std::atomic<bool> stop {true};
    EXPECT_TRUE(SearchFolderTree(Request("123", false, false), nullptr, &stop).empty());
}

TEST_F(ImageSearchTest, TunnelsAreSearchedThroughTheirControllerOrFirstAccount)
{
    // The project files sit in a Projects folder next to the ctrl folder.
    const std::string folder = fs::path(m_sHome).parent_path().string() + "/Projects";
    fs::create_directories(folder);
    basetest::WriteFileBytes(folder + "/A.tvp", "[TunnelViewProject]\r\nLayout=2\r\nController=ctrl\r\n\r\n[1]\r\nName=cam1\r\n");
    basetest::WriteFileBytes(folder + "/B.tvp", "[TunnelViewProject]\r\nLayout=2\r\n\r\n[1]\r\nName=cam7\r\nIsEmpty=0\r\n");
    basetest::WriteFileBytes(folder + "/C.tvp", "[Other]\r\nName=x\r\n");
    // A maps to its Controller line. B names no controller, so it maps to its first camera. C
    // lacks the [TunnelViewProject] section and Missing has no file, so neither appears.
    const auto tunnels = CollectTunnelSearchAccounts(folder, {"A", "B", "C", "Missing"});
    EXPECT_EQ(tunnels, (std::vector<std::pair<std::string, std::string>> {{"A", "ctrl"}, {"B", "cam7"}}));
}

}  // namespace
