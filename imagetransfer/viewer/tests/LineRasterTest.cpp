// CLineRaster against the painter it stands in for: every line must set exactly the pixels that
// QPainter::drawLine sets with a one-pixel, flat-capped, aliased pen under the same clip rectangle.

#include "imagetransfer/viewer/LineRaster.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <random>
#include <string>

namespace {

// A QGuiApplication is created once for the whole suite, and only if none exists yet. The argc,
// argv and application objects are static because the application keeps referring to argc and argv
// for as long as it lives.
class LineRasterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "raster";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }

    // The number of pixels where the two drawings of the line differ.
    static int Differing(const QSize& size, const QLineF& line, const QRect& clip)
    {
        // Both images start black in the same format, so any pixel that only one of the two
        // drawers sets counts as a difference.
        QImage painted(size, QImage::Format_RGB32);
        painted.fill(Qt::black);
        {
            // The painter lives in its own scope, so its painting is ended and flushed into the
            // image before the pixels are compared.
            QPainter painter(&painted);
            painter.setClipRect(clip);
            QPen pen(QColor(255, 0, 0));
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(line);
        }
        QImage direct(size, QImage::Format_RGB32);
        direct.fill(Qt::black);
        // CLineRaster takes inclusive bounds, and QRect::right() and bottom() are inclusive.
        // Example: the clip QRect(-5, -5, 100, 30) meets the 64 x 48 image in left 0, top 0, right
        // 63, bottom 24. When the clip lies wholly outside the image, nothing is drawn here, and
        // the painter is expected to draw nothing too.
        const QRect inside = clip & direct.rect();
        if (!inside.isEmpty()) {
            // The stride is passed in pixels: bytesPerLine / 4, since each Format_RGB32 pixel is
            // one 32-bit word.
            const CLineRaster raster(reinterpret_cast<std::uint32_t*>(direct.bits()), static_cast<int>(direct.bytesPerLine() / 4),
                                     direct.width(), direct.height(), inside.left(), inside.top(), inside.right(),
                                     inside.bottom());
            // The colour is the pen's opaque red in the 0xAARRGGBB layout that QImage::pixel
            // returns for RGB32.
            raster.DrawLine(line.x1(), line.y1(), line.x2(), line.y2(), 0xFFFF0000u);
        }
        int differing = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                differing += painted.pixel(x, y) != direct.pixel(x, y);
        return differing;
    }
};

TEST_F(LineRasterTest, EdgeCasesMatchThePainter)
{
    const QSize size(64, 48);
    const QRect all(0, 0, 64, 48);
    struct {
        const char* what;
        QLineF line;
        QRect clip;
    } const cases[] = {
        {"horizontal on pixel centres", {2.5, 3.5, 40.5, 3.5}, all},
        {"vertical on pixel edges", {10, 2, 10, 40}, all},
        {"right to left", {50.25, 20.75, 3.5, 22.1}, all},
        {"bottom to top, falling x", {40.3, 45.9, 12.7, 1.2}, all},
        {"exact diagonal", {0, 0, 47, 47}, all},
        {"shorter than a pixel", {20.2, 20.2, 20.7, 20.4}, all},
        {"half a pixel apart", {30.5, 10.5, 31, 10.5}, all},
        {"starts far outside", {-5000.3, -3000.7, 30.2, 20.9}, all},
        {"ends far outside", {30.2, 20.9, 90000.5, 70000.25}, all},
        {"crosses the image", {-20, 60, 90, -15}, all},
        {"wholly outside", {-20, -5, 90, -3}, all},
        {"along the last column", {63.5, -10, 63.5, 60}, all},
        {"clip smaller than the image", {-10, 5, 70, 40}, QRect(8, 6, 30, 20)},
        {"clip reaching outside", {-10, 45, 70, 2}, QRect(-5, -5, 100, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Differing(size, c.line, c.clip), 0) << c.what;
}

// Seeded lines of every slope, length and position, and lines long enough that the slope needs the
// wide division (more than 512 pixels along the major axis).
TEST_F(LineRasterTest, SeededLinesMatchThePainter)
{
    // A fixed seed makes every run draw the same lines, so a reported failure can be repeated.
    std::mt19937 random(20261213);
    const auto draw = [&](const QSize& size, int count) {
        // Endpoints may lie up to 40 pixels beyond each edge, so many lines start or end outside
        // the image and must be clipped.
        std::uniform_real_distribution<double> x(-40, size.width() + 40), y(-40, size.height() + 40), shift(-6, 6);
        std::uniform_int_distribution<int> margin(-10, 10);
        int failing = 0;
        for (int i = 0; i < count; ++i) {
            const double x1 = x(random), y1 = y(random);
            // Every third line is short, moving at most 6 pixels on each axis. The others join two
            // independent random points.
            const QLineF line = i % 3 == 0 ? QLineF(x1, y1, x1 + shift(random), y1 + shift(random))
                                           : QLineF(x1, y1, x(random), y(random));
            // Lines with equal endpoints are left out.
            if (line.p1() == line.p2())
                continue;
            // Each clip edge moves by up to 10 pixels, so the clip may lie inside the image or
            // reach past it.
            const QRect clip(margin(random), margin(random), size.width() + margin(random), size.height() + margin(random));
            const int differing = Differing(size, line, clip);
            // Every failing line is counted, but only the first five are reported in detail, so
            // the log stays readable.
            if (differing != 0 && ++failing <= 5)
                ADD_FAILURE() << differing << " pixels differ for " << line.x1() << " " << line.y1() << " " << line.x2()
                              << " " << line.y2();
        }
        return failing;
    };
    EXPECT_EQ(draw(QSize(96, 72), 1500), 0);
    // At 1300 x 24, x spans up to 1380 pixels while y spans at most 104. The lines are mostly
    // shallow and often longer than 512 pixels along x. The 24 x 1100 image does the same along y.
    EXPECT_EQ(draw(QSize(1300, 24), 150), 0);
    EXPECT_EQ(draw(QSize(24, 1100), 150), 0);
}

}  // namespace
