/*
 * Drives the received-files handler with its clock, TIFF-scaling, JPEG-patching, image-page and
 * counting hooks replaced by lambdas, each of which appends one line to the fixture's call list. A
 * table test feeds single file-received events under each mix of the scaling and streaming flags.
 * For each case it compares the call list, the account's image history and the stored files. A
 * second test renames a partial upload in a temporary directory. A third checks that rebuilding
 * the history keeps entries only for accounts that remain.
 */
#include "imagetransfer/server/ReceivedFiles.h"

#include "FtpTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The received-files handler with every end recorded as one line a call, in the order they came.
struct ReceivedFixture {
    CUserHistoryArray history;
    // Members initialise in declaration order, so history must stay declared above received, which
    // is built from it.
    CReceivedFiles received {history};
    std::vector<std::string> calls;
    // Returned by the scale hook; when false, the case table expects no "_2" file to be stored.
    bool scalingRuns = true;

    ReceivedFixture()
    {
        CUser cam;
        cam.m_sName = "Cam1";
        // The account is named "Cam1" while the tests look it up as "cam1" or "CAM1", so they rely
        // on history lookups ignoring case.
        history.Rebuild({cam});
        // A fixed clock makes the scale line exact, for example "scale /r/a.tif 1700000000".
        received.m_now = [] { return std::int64_t {1700000000}; };
        received.m_requestHalfTiff = [this](const std::string& path, std::int64_t now) {
            calls.push_back("scale " + path + " " + std::to_string(now));
            return scalingRuns;
        };
        received.m_patchJpegHeight = [this](const std::string& path) { calls.push_back("patch " + path); };
        // Pages are recorded in view, preview, tunnel order, and every expected call list follows
        // that order.
        for (const char* page : {"view", "preview", "tunnel"})
            received.m_imagePages.push_back([this, page](const CImageFile& file) {
                calls.push_back(std::string(page) + " " + file.GetFullPath() + " " + file.m_sUser);
            });
        received.m_countFile = [this](const CServerEvent& e) { calls.push_back("count " + e.fileName); };
    }

    // Size and calendar time are fixed filler; no test asserts on them.
    static CServerEvent Received(const std::string& user, const std::string& folder, const std::string& name)
    {
        CServerEvent e;
        e.code = kEventFileReceived;
        e.userName = user;
        e.folder = folder;
        e.fileName = name;
        e.size = 10;
        e.calendarTime = 1600000000;
        return e;
    }

    // Each entry is followed by ';', so one image gives "/r/a.tif;" and an empty history gives "".
    std::string Images(const std::string& user = "cam1")
    {
        std::vector<std::string> list;
        history.GetUserHistory(user, list);
        std::string joined;
        for (const auto& p : list)
            joined += p + ";";
        return joined;
    }
};

}  // namespace

TEST(ReceivedFilesTest, FileReceivedTable)
{
    struct Case {
        const char* name;
        bool scaling, streaming, scalingRuns;
        const char* user;
        std::vector<std::string> calls;
        const char* images;
        std::vector<std::string> files;  // stored files, newest first
    };
    // For example, "a.tif" with scaling gives a scale request, the three pages and a count. It
    // records "/r/a.tif" as an image and stores "/r/a_2.tif" as a file.
    const std::vector<Case> cases = {
        {"a.tif", true, false, true, "cam1",
         {"scale /r/a.tif 1700000000", "view /r/a.tif cam1", "preview /r/a.tif cam1", "tunnel /r/a.tif cam1",
          "count a.tif"},
         "/r/a.tif;", {"/r/a_2.tif"}},
        // Compared with case: neither scaled nor an image.
        {"a.TIF", true, false, true, "cam1",
         {"view /r/a.TIF cam1", "preview /r/a.TIF cam1", "tunnel /r/a.TIF cam1", "count a.TIF"}, "", {"/r/a.TIF"}},
        // A scaling thread that does not run gets the request refused: no "_2" entry.
        {"b.tif", true, false, false, "cam1",
         {"scale /r/b.tif 1700000000", "view /r/b.tif cam1", "preview /r/b.tif cam1", "tunnel /r/b.tif cam1",
          "count b.tif"},
         "/r/b.tif;", {}},
        {"c.jpg", false, true, true, "cam1", {"patch /r/c.jpg", "count c.jpg"}, "", {"/r/c.jpg"}},
        {"c.jpg", false, false, true, "cam1",
         {"view /r/c.jpg cam1", "preview /r/c.jpg cam1", "tunnel /r/c.jpg cam1", "count c.jpg"}, "/r/c.jpg;", {}},
        {"d.xml", true, true, true, "cam1",
         {"view /r/d.xml cam1", "preview /r/d.xml cam1", "tunnel /r/d.xml cam1", "count d.xml"}, "", {"/r/d.xml"}},
        // An account the history does not hold still reaches the pages and the statistics.
        {"e.bmp", false, false, true, "ghost",
         {"view /r/e.bmp ghost", "preview /r/e.bmp ghost", "tunnel /r/e.bmp ghost", "count e.bmp"}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.scaling ? " scaling" : "") + (c.streaming ? " streaming" : ""));
        // A fresh fixture per case keeps calls and history from leaking between cases.
        ReceivedFixture f;
        f.scalingRuns = c.scalingRuns;
        f.received.m_bTiffScaling = c.scaling;
        f.received.m_bJpegStreaming = c.streaming;
        f.received.OnFileReceived(ReceivedFixture::Received(c.user, "/r/", c.name));
        EXPECT_EQ(f.calls, c.calls);
        EXPECT_EQ(f.Images(), c.images);
        // Stored files leave through RemoveFile: each expected one is there exactly once.
        for (const auto& file : c.files)
            EXPECT_TRUE(f.history.RemoveFile("cam1", file)) << file;
        // With nothing expected, even the received path itself must not have been stored.
        if (c.files.empty()) {
            EXPECT_FALSE(f.history.RemoveFile("cam1", "/r/" + std::string(c.name)));
        }
    }
}

TEST(ReceivedFilesTest, StreamedJpegIsShownWhenRenamedWithItsXmlFirst)
{
    // img1 has a matching XML file and img2 has none; the ".part" name stands for an upload still
    // in progress.
    const std::string dir = ftptest::MakeTempDir() + "/";
    ftptest::WriteFileBytes(dir + "img1.jpg", "jpeg");
    ftptest::WriteFileBytes(dir + "img2.jpg", "jpeg");
    ftptest::WriteFileBytes(dir + "img1.xml", "<x/>");
    for (const bool streaming : {true, false}) {
        SCOPED_TRACE(streaming);
        ReceivedFixture f;
        f.received.m_bJpegStreaming = streaming;
        f.history.AddFile("cam1", dir + ".img1.part");
        CServerEvent renamed;
        renamed.code = kEventFileRenamed;
        renamed.userName = "CAM1";
        renamed.oldPath = dir + ".img1.part";
        renamed.newPath = dir + "img1.jpg";
        // With streaming on, the XML's pages are expected before the JPEG's, and only the JPEG
        // enters the image history.
        f.received.OnFileRenamed(renamed);
        if (!streaming) {
            EXPECT_TRUE(f.calls.empty());
            EXPECT_EQ(f.Images(), "");
            continue;
        }
        EXPECT_EQ(f.calls, (std::vector<std::string> {"view " + dir + "img1.xml CAM1", "preview " + dir + "img1.xml CAM1",
                                                      "tunnel " + dir + "img1.xml CAM1", "view " + dir + "img1.jpg CAM1",
                                                      "preview " + dir + "img1.jpg CAM1", "tunnel " + dir + "img1.jpg CAM1"}));
        EXPECT_EQ(f.Images(), dir + "img1.jpg;");
        // The partial-upload entry must be gone from the stored files after the rename.
        EXPECT_FALSE(f.history.RemoveFile("cam1", dir + ".img1.part"));

        // Without an XML file only the image goes on; a final name that cannot be read does nothing.
        f.calls.clear();
        renamed.newPath = dir + "img2.jpg";
        f.received.OnFileRenamed(renamed);
        // img2.jpg has no XML file, so only its three page calls are expected.
        EXPECT_EQ(f.calls.size(), 3u);
        renamed.newPath = dir + "gone.jpg";
        f.received.OnFileRenamed(renamed);
        // A rename to a missing file adds no calls.
        EXPECT_EQ(f.calls.size(), 3u);
    }
    // The temporary directory is removed once, after both passes, including the pass that skips
    // ahead with continue.
    ftptest::RemoveTree(dir);
}

TEST(ReceivedFilesTest, HistoryRebuildKeepsWhatRemainingAccountsReceived)
{
    CUser a, b;
    a.m_sName = "a";
    b.m_sName = "b";
    CUserHistoryArray history;
    history.Rebuild({a, b});
    history.AddImage("a", "/x.jpg");
    history.AddImage("b", "/y.jpg");
    a.m_sName = "A";
    // The remaining account is renamed "A", yet the test expects its images kept, so matching
    // ignores case; account "b" is dropped.
    history.Rebuild({a});
    std::vector<std::string> list;
    history.GetUserHistory("a", list);
    EXPECT_EQ(list, std::vector<std::string> {"/x.jpg"});
    // The same list is reused, so the test expects GetUserHistory to replace its contents rather
    // than append.
    history.GetUserHistory("b", list);
    EXPECT_TRUE(list.empty());
}
