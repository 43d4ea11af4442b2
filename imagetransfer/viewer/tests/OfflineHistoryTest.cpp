/*
 * Builds a temporary account home that holds the dated layout YYYY/MM/DD/HH, the device layout
 * ending in IMG/kind, and folders that fit neither. It then checks the keys, the hour or kind
 * entries and the image lists that the offline history finds there. KeyOfRest and
 * RestBehindAccount are tried on plain strings. A home without the account's segment is checked to
 * give no keys and the message text.
 */
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/viewer/OfflineHistory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using offline::ForeignFolder;
using namespace basetest;

namespace {

using Strings = std::vector<std::string>;

// A home with both layouts, made in unsorted order so that the listing's own order shows.
class OfflineHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = MakeTempDir();
        m_home = m_root + "/srv/cam1/ftp/cam1";
        // Several folders do not fit either layout: hour 24, the one-digit hour 5, month 13,
        // LIVE/x/y/z and notes/a/b/c. The expected keys and entries below leave all of them out.
        for (const char* folder : {"2023/11/04/09", "2023/11/03/23", "2023/11/04/24", "2023/11/04/5",
                                   "2023/11/04/00", "2023/11/04/08", "2023/11/03/12", "CAM1/0815/IMG/GRAY",
                                   "CAM1/0815/IMG/LIVE", "LIVE/x/y/z", "2023/13/01/08", "notes/a/b/c"})
            fs::create_directories(m_home + "/" + folder);
        // The files are only one byte, "x". The expected image list puts b.jpg before a.jpg and
        // leaves out c.xml.
        for (const char* file : {"2023/11/04/09/b.jpg", "2023/11/04/09/a.jpg", "2023/11/04/09/c.xml",
                                 "CAM1/0815/IMG/GRAY/T1.bmp", "CAM1/0815/IMG/GRAY/T0.bmp"})
            WriteFileBytes(m_home + "/" + file, "x");
    }
    void TearDown() override { RemoveTree(m_root); }

    std::string m_root, m_home;
};

TEST_F(OfflineHistoryTest, KeysOfBothLayoutsForEveryCaller)
{
    const Strings expected {"2023/11/03", "2023/11/04", "CAM1/0815/IMG"};
    // The account is passed as "Cam1" while the folder is named "cam1", and each of the three
    // rules still yields the same three keys.
    for (ForeignFolder rule : {ForeignFolder::kEndWalk, ForeignFolder::kSkip, ForeignFolder::kEndWalkSortedNoCase})
        EXPECT_EQ(offline::FindKeys(m_home, "Cam1", rule), expected) << static_cast<int>(rule);
}

TEST_F(OfflineHistoryTest, HoursAndKindsSortedWithTheirImagesNewestFirst)
{
    EXPECT_EQ(offline::FindEntries(m_home, "2023/11/04"), (Strings {"00", "08", "09"}));
    EXPECT_EQ(offline::FindEntries(m_home, "CAM1/0815/IMG"), (Strings {"GRAY", "LIVE"}));
    EXPECT_EQ(offline::FindImagesNewestFirst(m_home, "2023/11/04", "09"),
              (Strings {m_home + "/2023/11/04/09/b.jpg", m_home + "/2023/11/04/09/a.jpg"}));
    EXPECT_EQ(offline::FindImagesNewestFirst(m_home, "CAM1/0815/IMG", "GRAY").size(), 2u);
}

TEST(OfflineKeyTest, RestsAndAccountSegments)
{
    // A dated rest keeps its first three segments as the key: year 1000, month 00 and day 32 give
    // none, while year 2999 does. A device rest drops its kind: GRAY and BIN are taken, and
    // A/B/C/D is not. A single segment gives none.
    const std::pair<const char*, const char*> rests[] = {
        {"2023/11/03/08", "2023/11/03"}, {"1000/11/03/08", ""}, {"2999/12/31/00", "2999/12/31"},
        {"2023/00/03/08", ""}, {"2023/11/32/08", ""}, {"CAM1/0815/IMG/GRAY", "CAM1/0815/IMG"},
        {"A/B/BIN", "A/B"}, {"LIVE", ""}, {"BIN", ""}, {"A/B/C/D", ""},
    };
    for (const auto& [rest, key] : rests)
        EXPECT_EQ(offline::KeyOfRest(rest), key) << rest;

    // rest is an output parameter, reused across the three calls.
    std::string rest;
    // The account's segment is looked for from the home's last segment on, not from the root.
    EXPECT_TRUE(offline::RestBehindAccount("/srv/cam1/ftp/cam1", "cam1", "/srv/cam1/ftp/cam1/2023/11/03/08", rest));
    EXPECT_EQ(rest, "2023/11/03/08");
    EXPECT_TRUE(offline::RestBehindAccount("/d/cam1/cam1/", "CAM1", "/d/cam1/cam1/CAM1/0815/IMG/GRAY", rest));
    EXPECT_EQ(rest, "CAM1/0815/IMG/GRAY");
    // The home /d/images has no segment that matches the account, so no rest is found.
    EXPECT_FALSE(offline::RestBehindAccount("/d/images", "cam1", "/d/images/2023/11/03/08", rest));
}

TEST(OfflineKeyTest, HomeWithoutTheAccountGivesNoKeyAndTheBoxText)
{
    const std::string root = MakeTempDir();
    fs::create_directories(root + "/images/2023/11/03/08");
    // The same home gives no keys under either rule.
    EXPECT_TRUE(offline::FindKeys(root + "/images", "cam1", ForeignFolder::kEndWalk).empty());
    EXPECT_TRUE(offline::FindKeys(root + "/images", "cam1", ForeignFolder::kSkip).empty());
    // The message quotes the home path it was given.
    EXPECT_EQ(offline::NoHistoryText("/d/images"),
              "Cannot build history from \"/d/images\".\n\nFolder structure has to follow one of these rules:\n"
              "- \"USERNAME/YYYY/MM/DD/HH\"\n- \"USERNAME/DEVICE/SERIAL/IMG/[BIN|GRAY|LIVE]\"");
    RemoveTree(root);
}

}  // namespace
