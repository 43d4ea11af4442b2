#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/Thumbnail.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The bounding box of the non-white pixels.
QRect DrawnArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(ThumbnailTest, PlacedWithoutEnlarging)
{
    const std::string dir = ftptest::MakeTempDir();
    struct {
        int w, h;
        QRect drawn;
    } const cases[] = {
        {1000, 500, QRect(0, 50, 200, 100)},
        {150, 100, QRect(25, 50, 150, 100)},
        {100, 400, QRect(75, 0, 50, 200)},
    };
    for (const auto& c : cases) {
        QImage image(c.w, c.h, QImage::Format_RGB32);
        image.fill(qRgb(10, 20, 30));
        const std::string path = dir + "/i.bmp";
        ASSERT_TRUE(image.save(QString::fromStdString(path)));
        const QImage thumbnail = MakeThumbnail(path, 200, nullptr, nullptr);
        ASSERT_EQ(thumbnail.size(), QSize(200, 200));
        EXPECT_EQ(DrawnArea(thumbnail), c.drawn) << c.w << "x" << c.h;
    }
    // An unreadable file gives a white square.
    ftptest::WriteFileBytes(dir + "/broken.jpg", "not a jpeg");
    EXPECT_TRUE(DrawnArea(MakeThumbnail(dir + "/broken.jpg", 100, nullptr, nullptr)).isEmpty());
    ftptest::RemoveTree(dir);
}

TEST(ThumbnailTest, OverlayOfTheXmlFile)
{
    const std::string dir = ftptest::MakeTempDir();
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    ASSERT_TRUE(image.save(QString::fromStdString(dir + "/T.bmp")));
    ftptest::WriteFileBytes(dir + "/T.xml", "<camera name=\"c\" device=\"d\"><image><trayindex>1</trayindex>"
                                            "<CodeDMx>100 50 300 50 300 150 100 150</CodeDMx></image></camera>");
    CDiagOverlay overlay;
    diagxml::CXmlFile xml;
    const QImage with = MakeThumbnail(dir + "/T.bmp", 200, &overlay, &xml);
    const QImage without = MakeThumbnail(dir + "/T.bmp", 200, nullptr, nullptr);
    int green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            green += with.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_GT(green, 50);
    EXPECT_NE(with, without);
    ftptest::RemoveTree(dir);
}

}  // namespace
