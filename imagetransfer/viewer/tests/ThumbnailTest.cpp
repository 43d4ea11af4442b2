/*
 * Checks MakeThumbnail, which scales an image file into a white square without enlarging it and
 * centres it there. It can draw a diagnostic overlay read from the XML file beside the image. A
 * grey JPEG is decoded at an eighth, and that result is compared with a reference that Python's
 * PIL writes from the same file. The drawn rectangle of each result is found as the bounding box
 * of its non-white pixels.
 */
#include "ImageTestSupport.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/NearestScale.h"
#include "imagetransfer/viewer/Thumbnail.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The bounding box of the non-white pixels.
QRect DrawnArea(const QImage& image)
{
    // A null QRect united with a pixel rectangle yields that rectangle, so the first non-white
    // pixel starts the box.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(ThumbnailTest, PlacedWithoutEnlarging)
{
    const std::string dir = basetest::MakeTempDir();
    // Example: 1000 x 500 scales by 0.2 to 200 x 100 and is centred at y 50. 150 x 100 fits
    // already, so it stays that size at (25, 50). 100 x 400 halves to 50 x 200 at x 75.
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
    basetest::WriteFileBytes(dir + "/broken.jpg", "not a jpeg");
    // The broken file's square holds no non-white pixel.
    EXPECT_TRUE(DrawnArea(MakeThumbnail(dir + "/broken.jpg", 100, nullptr, nullptr)).isEmpty());
    basetest::RemoveTree(dir);
}

TEST(ThumbnailTest, OverlayOfTheXmlFile)
{
    const std::string dir = basetest::MakeTempDir();
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    ASSERT_TRUE(image.save(QString::fromStdString(dir + "/T.bmp")));
    // The XML is named like the image with .xml, and it holds one image entry with eight CodeDMx
    // numbers.
    basetest::WriteFileBytes(dir + "/T.xml", "<camera name=\"c\" device=\"d\"><image><trayindex>1</trayindex>"
                                            "<CodeDMx>100 50 300 50 300 150 100 150</CodeDMx></image></camera>");
    CDiagOverlay overlay;
    diagxml::CXmlFile xml;
    const QImage with = MakeThumbnail(dir + "/T.bmp", 200, &overlay, &xml);
    const QImage without = MakeThumbnail(dir + "/T.bmp", 200, nullptr, nullptr);
    int green = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            green += with.pixel(x, y) == qRgb(0, 255, 0);
    // The thumbnail with the overlay must hold more than 50 pure green pixels and differ from the
    // one without it.
    EXPECT_GT(green, 50);
    EXPECT_NE(with, without);
    basetest::RemoveTree(dir);
}

// A grey JPEG is decoded at an eighth, pixel for pixel what PIL's draft gives of the same file, and
// the thumbnail takes its pixels nearest-neighbour from it into the rectangle of the full size. A
// colour JPEG still comes through the ordinary decoder, placed the same way.
TEST(ThumbnailTest, GreyJpegAtAnEighthAsPilDraftsIt)
{
    const std::string dir = basetest::MakeTempDir();
    int code = -1;
    // The script writes a 2592 x 1944 grey noise JPEG, lets PIL draft it as greyscale for a
    // 200-pixel size, and saves the result as g8.png. It also writes a 1000 x 500 colour JPEG.
    const std::string script =
        "import sys; from PIL import Image; d = sys.argv[1]\n"
        "Image.effect_noise((2592, 1944), 40).save(d + '/g.jpg', quality=90)\n"
        "im = Image.open(d + '/g.jpg'); im.draft('L', (200, 200)); im.load(); im.save(d + '/g8.png')\n"
        "Image.effect_noise((1000, 500), 40).convert('RGB').save(d + '/c.jpg', quality=90)\n";
    basetest::WriteFileBytes(dir + "/make.py", script);
    const std::string output = imagetest::RunCommand(std::string(SYSTEM_PYTHON) + " " + imagetest::Quote(dir + "/make.py") + " " +
                                                         imagetest::Quote(dir),
                                                     &code);
    // A non-zero exit code fails the test and shows the script's output.
    ASSERT_EQ(code, 0) << output;
    CDecodeLimits limits;
    // The fit size is 200: 2592 / 8 = 324 and 1944 / 8 = 243, which is the size asserted below.
    limits.jpegFitSquare = 200;
    const CDecodedImage reduced = DecodeImageFile(dir + "/g.jpg", limits);
    ASSERT_TRUE(reduced.IsValid()) << reduced.error;
    // fullSize keeps the file's own dimensions while the image holds the reduced one.
    EXPECT_EQ(reduced.fullSize, QSize(2592, 1944));
    const QImage pil = QImage(QString::fromStdString(dir + "/g8.png")).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(reduced.image.size(), QSize(324, 243));
    EXPECT_TRUE(reduced.image.convertToFormat(QImage::Format_Grayscale8) == pil);

    const QImage thumbnail = MakeThumbnail(dir + "/g.jpg", 200, nullptr, nullptr);
    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    // 2592 x 1944 fitted into 200 gives 200 x 150, centred at y = (200 - 150) / 2 = 25. The
    // expected square is that PIL image drawn nearest-neighbour onto white.
    DrawImageNearest(expected, pil, 0, 25, 200, 150);
    EXPECT_TRUE(thumbnail == expected);
    // The 1000 x 500 colour JPEG lands where the BMP of the same size did, at 200 x 100 from y 50.
    EXPECT_EQ(DrawnArea(MakeThumbnail(dir + "/c.jpg", 200, nullptr, nullptr)), QRect(0, 50, 200, 100));
    basetest::RemoveTree(dir);
}

}  // namespace
