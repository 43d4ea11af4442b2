// File, folder, path and text helpers.

#include "FileTestSupport.h"
#include "imagetransfer/base/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <pthread.h>
#include <thread>

using namespace basetest;
namespace fs = std::filesystem;

TEST(FileUtilsTest, Formatting)
{
    // 1536 / 1024 gives 1.5 KB. ~0ull is 2^64 - 1, which in units of 1024^6 rounds up to 16.0 EB.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0.0 Byte"}, {1023, "1023.0 Byte"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"},
        {~0ull, "16.0 EB"}};
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(FormatByteSize(bytes), text) << bytes;
    // 59999 ms stays in seconds and rounds to 60.00 s; minutes only begin at 60000.
    const std::pair<std::uint32_t, const char*> durations[] = {
        {0, "0 ms"}, {999, "999 ms"}, {1000, "1.00 s"}, {59999, "60.00 s"}, {60000, "1.00 min"},
        {3600000, "1.00 h"}, {86400000, "1.00 d"}};
    for (const auto& [ms, text] : durations)
        EXPECT_EQ(FormatDuration(ms), text) << ms;
    std::string name = "a:b*c?.jpg";
    RemoveInvalidFileNameChars(name);
    EXPECT_EQ(name, "abc.jpg");
    std::string text = "secret text";
    // A second scramble restores the text, so the scramble must be its own inverse.
    ScrambleText(text);
    EXPECT_NE(text, "secret text");
    ScrambleText(text);
    EXPECT_EQ(text, "secret text");
}

TEST(FileUtilsTest, PathParts)
{
    EXPECT_EQ(GetFolderPath("C:\\data\\x.jpg"), "C:\\data\\");
    EXPECT_EQ(GetFolderPath("/data/img/x.jpg"), "/data/img/");
    EXPECT_EQ(GetDrive("C:\\data"), "C:");
    EXPECT_EQ(GetDrive("/data"), "");
    EXPECT_EQ(GetFileNameWithExt("/a/b.c.jpg"), "b.c.jpg");
    EXPECT_EQ(GetFileTitle("/a/b.c.jpg"), "b.c");
    EXPECT_EQ(GetFileExtension("/a/b.c.jpg"), ".jpg");
    EXPECT_EQ(GetFileExtension("/a.b/c"), "");
}

TEST(FileUtilsTest, PointInQuadrangleEdges)
{
    // The cases show that the left and top edges (x = 0, y = 0) count as inside, while the right
    // and bottom edges (x = 10, y = 10) do not.
    const CQuadPoint square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{5, 5, true}, {0, 5, true}, {5, 0, true}, {10, 5, false}, {5, 10, false}, {-1, 5, false}, {11, 11, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPointInQuadrangle(square, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(FileUtilsTest, FindingImagesXmlAndHourFolders)
{
    const std::string dir = MakeTempDir();
    for (const char* name : {"~x.jpg", "y.JPG", "z.tiff", "w.png", "v.jpeg"})
        WriteFileBytes(dir + "/" + name, "i");
    fs::create_directories(dir + "/sub");
    WriteFileBytes(dir + "/sub/u.bmp", "i");
    std::vector<std::string> images;
    FindImageFiles(dir, images, 0);
    std::sort(images.begin(), images.end());
    // With 0, the "~" file, the png and jpeg files and the subfolder's bmp are all left out, and
    // the uppercase .JPG still matches.
    EXPECT_EQ(images, (std::vector<std::string> {dir + "/y.JPG", dir + "/z.tiff"}));
    FindImageFiles(dir, images, 1);
    EXPECT_EQ(images.size(), 5u);

    WriteFileBytes(dir + "/a.xml", "x");
    std::string xml;
    // The "_2" comes off the title "a_2" and the extension becomes .xml, which leads to a.xml.
    EXPECT_TRUE(FindXmlFile(dir + "/a_2.bmp", xml));
    EXPECT_EQ(xml, dir + "/a.xml");
    WriteFileBytes(dir + "/CAM_00.xml", "x");
    EXPECT_FALSE(FindXmlFile(dir + "/CAM_0012.jpg", xml));  // only "_2"/"_3" come off a title
    EXPECT_FALSE(FindXmlFile(dir + "/a_4.jpg", xml));
    fs::create_directories(dir + "/cam/img/2009/12/02/10");
    fs::create_directories(dir + "/cam/img/diag");
    WriteFileBytes(dir + "/cam/img/diag/p.xml", "x");
    // An image in a year/month/day/hour folder below cam/img finds its XML in cam/img/diag under
    // the same title; q.jpg fails because diag holds no q.xml.
    EXPECT_TRUE(FindXmlFile(dir + "/cam/img/2009/12/02/10/p.jpg", xml));
    EXPECT_EQ(xml, dir + "/cam/img/diag/p.xml");
    EXPECT_FALSE(FindXmlFile(dir + "/cam/img/2009/12/02/10/q.jpg", xml));

    std::vector<std::string> hours;
    // Only the hour folder comes back; diag, one level below img, is not listed.
    FindSubfolders(dir + "/cam/img", hours, 3);
    EXPECT_EQ(hours, std::vector<std::string> {dir + "/cam/img/2009/12/02/10"});
    std::vector<std::string> none;
    FindSubfolders(dir + "/sub", none, 0);
    EXPECT_TRUE(none.empty());

    const std::string copy = GetTempCopyPath("/somewhere/pic.jpg");
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy.find("/~pic."), std::string::npos);
    // Copy names start with "~" and differ between calls for the same source.
    EXPECT_NE(GetTempCopyPath("/somewhere/pic.jpg"), copy);  // never the same fixed name
    fs::remove(copy);
    // A name the server accepts at the file system's limit still gets a copy, of a short name.
    std::string longTitle(31, 'a');
    for (int i = 0; i < 100; ++i)
        longTitle += "\xC3\xA9";  // e acute: the cut falls inside the first one and moves before it
    const std::string longCopy = GetTempCopyPath("/somewhere/" + longTitle + ".jpg");
    ASSERT_FALSE(longCopy.empty());
    EXPECT_EQ(GetFileNameWithExt(longCopy).rfind("~" + std::string(31, 'a') + ".", 0), 0u) << longCopy;
    EXPECT_EQ(GetFileExtension(longCopy), ".jpg");
    fs::remove(longCopy);
    RemoveTree(dir);
}

TEST(FileUtilsTest, ProgramFolderAndThreadName)
{
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The program folder carries a trailing slash, so callers can append a file name directly.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::is_directory(folder));
    std::string name;
    std::thread worker([&] {
        SetThreadName("ConnectThread");
        // Linux thread names hold at most 15 bytes plus the NUL, and pthread_getname_np needs a
        // 16-byte buffer; "ConnectThread" at 13 characters fits whole.
        char text[16] = {};
        pthread_getname_np(pthread_self(), text, sizeof text);
        name = text;
    });
    worker.join();
    EXPECT_EQ(name, "ConnectThread");
}
