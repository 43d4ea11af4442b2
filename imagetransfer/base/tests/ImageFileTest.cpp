// The image-file descriptor: path parts, file information and the file-received record.

#include "FileTestSupport.h"
#include "imagetransfer/base/ImageFile.h"

#include <sys/stat.h>

using namespace basetest;

// Checks how CImageFile splits a path into folder, name and extension, reads size and time only
// for regular files, and builds itself from a file-received server event. ReadFileInfo returns 0
// for a path that is not a readable regular file but still fills the three parts, leaves m_bValid
// at 0 and m_nIndex at -1, and GetFullPath joins the parts back into the input. The extension
// starts at the last dot only, so "archive.tar.tif" gives the name "archive.tar" and ".tif", and a
// name without a dot gets an empty extension.
TEST(ImageFileTest, PartsOfMissingFilesAreKept)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    // Both slash and backslash end the folder part, so a drive-letter path splits like a POSIX
    // one, and the folder keeps its trailing separator.
    const Case cases[] = {
        {"/x/y.jpg", "/x/", "y", ".jpg"},
        {"C:\\x\\y.jpg", "C:\\x\\", "y", ".jpg"},
        {"/x/archive.tar.tif", "/x/", "archive.tar", ".tif"},
        {"/x/noext", "/x/", "noext", ""},
    };
    for (const Case& c : cases) {
        CImageFile file;
        EXPECT_EQ(file.ReadFileInfo(c.path), 0) << c.path;
        EXPECT_EQ(file.m_sFolder, c.folder);
        EXPECT_EQ(file.m_sName, c.name);
        EXPECT_EQ(file.m_sExtension, c.extension);
        EXPECT_EQ(file.m_bValid, 0u);
        EXPECT_EQ(file.m_nIndex, -1);
        EXPECT_EQ(file.GetFullPath(), c.path);
    }
}

// Size and time as Python's os.stat sees them; a FIFO or a folder is no file (and is never waited on).
TEST(ImageFileTest, ReadsRegularFilesOnly)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/img.bmp";
    WriteFileBytes(path, std::string(12345, 'x'));
    CImageFile file;
    ASSERT_EQ(file.ReadFileInfo(path), 1);
    EXPECT_EQ(file.m_bValid, 1u);
    const ProcessResult stat =
        RunPython("import os,sys; s=os.stat(sys.argv[1]); print(s.st_size, int(s.st_mtime))", {path});
    // Python prints the size and the whole-second modification time from its own stat call, so the
    // values CImageFile stored must match that line byte for byte.
    EXPECT_EQ(stat.output, std::to_string(file.m_nSize) + " " + std::to_string(file.m_nTime) + "\n");
    EXPECT_EQ(file.m_nSize, 12345u);

    const std::string fifo = dir + "/pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO has an image extension and the folder is the temp directory itself; each must come
    // back as 0 with m_bValid unset.
    for (const std::string& other : {fifo, dir}) {
        CImageFile odd;
        EXPECT_EQ(odd.ReadFileInfo(other), 0) << other;
        EXPECT_EQ(odd.m_bValid, 0u);
    }
    RemoveTree(dir);
}

TEST(ImageFileTest, FromFileReceived)
{
    CServerEvent event;
    event.code = kEventFileReceived;
    event.folder = "/home/cam1/2026/";
    event.fileName = "a.tif";
    event.userName = "cam1";
    event.size = std::uint64_t{5} << 32;  // above 4 GiB: not cut to 32 bits
    event.calendarTime = 1'800'000'000;
    // The event sets only folder, name, user, size and time, so the camera name and device stay
    // empty and the full path is the folder plus the file name.
    const CImageFile file = CImageFile::FromFileReceived(event);
    EXPECT_EQ(file.GetFullPath(), "/home/cam1/2026/a.tif");
    EXPECT_EQ(file.m_sName, "a");
    EXPECT_EQ(file.m_sExtension, ".tif");
    EXPECT_EQ(file.m_sUser, "cam1");
    EXPECT_EQ(file.m_nSize, std::uint64_t{5} << 32);
    EXPECT_EQ(file.m_nTime, 1'800'000'000);
    EXPECT_EQ(file.m_bValid, 1u);
    EXPECT_TRUE(file.m_sCameraName.empty() && file.m_sCameraDevice.empty());
}
