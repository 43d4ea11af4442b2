// Drawing areas in scrolled containers: where the area may lie, what its expose callbacks paint,
// and bitmaps on the printed page.

#include "KitFixture.h"

#include "kit/GwBitmap.h"
#include "kit/GwCore.h"
#include "kit/GwPrinterDCEx.h"

#include <QImage>

namespace {

// Fills an RGB32 image of the given size with one colour and wraps it as a bitmap. The tests rely
// on every pixel having that colour.
GwBitmap solidBitmap(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return GwBitmap(GwBitmapHandle(image), 1, GwString());
}

// The painted bitmap is a global because the expose callback gets no bitmap argument. It must be
// set before the dialog is shown.
GwBitmap g_painted;
int g_exposed = 0;

int paintIt(GwCore* w, GwEvent*, const GwUD&)
{
    ++g_exposed;
    w->draw_bitmap(g_painted, 0, 0);
    return 1;
}

// Loads dialog D, whose 400x300 drawing area sits in a 200x100 scrolled container. That lets the
// area move by up to 200 in each direction.
class GwDrawingAreaTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(gw_def_mgr()->use_text("drawing", R"(<gwresource>
  <dialog name="D" w="220" h="160">
    <scrolledcontainer name="S" x="0" y="0" w="200" h="100">
      <drawingarea name="A" x="0" y="0" w="400" h="300"/>
    </scrolledcontainer>
  </dialog>
</gwresource>)"));
        m_dialog = gw_def_mgr()->load("D");
        ASSERT_NE(m_dialog, nullptr);
        m_area = m_dialog->child("A");
        ASSERT_TRUE(m_area->is_a(GwKind::DrawingArea));
    }
    std::pair<int, int> position() const
    {
        int x = 0;
        int y = 0;
        m_area->position(&x, &y);
        return {x, y};
    }

    GwCore* m_dialog = nullptr;
    GwCore* m_area = nullptr;
};

}  // namespace

TEST_F(GwDrawingAreaTest, ThePositionStaysWithinTheScrollRange)
{
    struct Case {
        int x, y;
        std::pair<int, int> kept;
    };
    // (-50,-60) is in range and kept. (20,30) is positive and clamped to (0,0). (-900,-900) is
    // clamped to -(400-200) and -(300-100), which is (-200,-200).
    for (const Case& c : {Case{-50, -60, {-50, -60}}, Case{20, 30, {0, 0}}, Case{-900, -900, {-200, -200}}}) {
        m_area->move(c.x, c.y);
        EXPECT_EQ(position(), c.kept) << c.x << "," << c.y;
    }
    // Shrinking the area pulls it back; an area smaller than its container sits at the corner.
    m_area->resize(250, 120);
    // Starting from (-200,-200) with a 250x120 area, the limits become -(250-200) = -50 and
    // -(120-100) = -20.
    EXPECT_EQ(position(), (std::pair{-50, -20}));
    m_area->resize(50, 50);
    EXPECT_EQ(position(), (std::pair{0, 0}));
}

TEST_F(GwDrawingAreaTest, ExposeCallbacksPaintTheAreaAndDrawingElsewhereDoesNothing)
{
    g_painted = solidBitmap(400, 300, qRgb(10, 200, 30));
    g_exposed = 0;
    m_area->add_callback(GwCB_EXPOSE, paintIt);
    // Drawing outside an expose callback fails and paints nothing.
    EXPECT_FALSE(m_area->draw_bitmap(g_painted, 0, 0)) << "outside an expose";
    EXPECT_FALSE(m_area->draw_rectangle(0, 0, 5, 5, 0xFF0000, 2, true));
    m_dialog->show();
    // Grabbing the widget renders it, which runs the expose callback. The pixel at (5,5) must
    // therefore carry the bitmap's colour.
    const QImage shot = m_area->widget()->grab().toImage();
    EXPECT_GT(g_exposed, 0);
    EXPECT_EQ(shot.pixel(5, 5), qRgb(10, 200, 30));
    m_area->set_cross_cursor(true);
    EXPECT_EQ(m_area->widget()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(GwDrawingAreaTest, BitmapsReadOutScaledAndCentredOnThePage)
{
    const GwBitmap bitmap = solidBitmap(40, 20, qRgb(1, 2, 3));
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(bitmap.pixel_rgb(39, 19, &r, &g, &b));
    EXPECT_EQ((std::vector{r, g, b}), (std::vector{1, 2, 3}));
    // x = 40 is one past the last column, so the read fails.
    EXPECT_FALSE(bitmap.pixel_rgb(40, 0, &r, &g, &b));
    EXPECT_EQ(bitmap.scaled(80, 10).width(), 80);
    // A zero width gives an empty bitmap.
    EXPECT_TRUE(bitmap.scaled(0, 10).isEmpty());

    GwTest::set_print_page(100, 50, 100);  // 393 x 196 dots
    GwPrinterDCEx printer;
    ASSERT_TRUE(printer.start_doc("pictures"));
    printer.start_page();
    printer.draw_bitmap(0, 0, bitmap);
    // Although it is set after the draw, centring still applies to this page's image. It does not
    // carry over to the next page.
    printer.set_center(4, 1);
    printer.end_page();
    printer.start_page();
    printer.draw_bitmap(7, 9, bitmap);
    printer.end_page();
    printer.end_doc();
    const auto& pages = GwTest::printed_pages();
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].images.size(), 1u);
    // Centring uses integer division: (page width in dots − 40) / 2.
    EXPECT_EQ(pages[0].images[0].x, (printer.width_resolution() - 40) / 2);
    EXPECT_EQ(pages[0].images[0].y, (printer.height_resolution() - 20) / 2);
    ASSERT_EQ(pages[1].images.size(), 1u);
    EXPECT_EQ(pages[1].images[0].x, 7) << "centring is the page's own";
    EXPECT_EQ(pages[1].images[0].width, 40);
}
