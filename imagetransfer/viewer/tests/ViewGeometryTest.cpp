#include "imagetransfer/viewer/ViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CViewGeometry Fitted(int w, int h, int W, int H)
{
    CViewGeometry g;
    g.SetCanvasSize(W, H);
    g.SetImageSize(w, h);
    g.RecomputeView();
    return g;
}

}  // namespace

// Fits worked by hand: which side fills the canvas, the centring and s.
TEST(ViewGeometryTest, FitsAndCentres)
{
    struct Case {
        int w, h, W, H;
        float s;
        int left, top, dw, dh;
    };
    const Case cases[] = {
        {100, 50, 400, 400, 4.0f, 0, 100, 400, 200},   // wide image: full width, centred vertically
        {50, 100, 400, 400, 4.0f, 100, 0, 200, 400},   // tall image: full height, centred horizontally
        {800, 600, 400, 300, 0.5f, 0, 0, 400, 300},    // same aspect, scaled down
        {3, 3, 10, 7, 7.0f / 3, 1, 0, 7, 7},           // small images are scaled up as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.W << "x" << c.H);
        const CViewGeometry g = Fitted(c.w, c.h, c.W, c.H);
        EXPECT_FLOAT_EQ(g.m_fS, c.s);
        EXPECT_EQ(g.m_offset, (CViewPoint{c.left, c.top}));
        EXPECT_EQ(g.m_nDisplayWidth, c.dw);
        EXPECT_EQ(g.m_nDisplayHeight, c.dh);
        EXPECT_FALSE(g.m_horizontal.enabled);
        EXPECT_FALSE(g.m_vertical.enabled);
    }
}

// The zoom steps at their limits: 16/s exactly, no step at S >= 16, never below 1; the wheel's zero.
TEST(ViewGeometryTest, ZoomStepsKeepTheirLimits)
{
    CViewGeometry g = Fitted(100, 100, 1590, 1590);  // s = 15.9
    ASSERT_FLOAT_EQ(g.m_fS, 15.9f);
    EXPECT_TRUE(g.ZoomIn({10, 10}));
    EXPECT_FLOAT_EQ(g.m_fZ, 16.0f / g.m_fS);
    g.RecomputeView();
    EXPECT_FALSE(g.ZoomIn({10, 10}));  // S = 16 now
    EXPECT_FALSE(g.CanStartBand());
    EXPECT_FALSE(g.ZoomToBand({0, 0}, {20, 20}));

    CViewGeometry h = Fitted(100, 100, 100, 100);
    h.m_fZ = 1.5f;
    EXPECT_TRUE(h.ZoomOut({5, 5}));
    EXPECT_FLOAT_EQ(h.m_fZ, 1.0f);  // not 0.75
    EXPECT_FALSE(h.Wheel(0));
    EXPECT_TRUE(h.Wheel(120));
    EXPECT_FLOAT_EQ(h.m_fZ, 2.0f);
    EXPECT_EQ(h.m_anchor, (CViewPoint{50, 50}));
}

// Zooming in keeps the anchor's pixel under the anchor; zooming out returns to the fitted place.
TEST(ViewGeometryTest, ZoomKeepsTheAnchor)
{
    CViewGeometry g = Fitted(100, 100, 400, 400);  // s = 4, offset 0
    CViewPoint before;
    ASSERT_TRUE(g.CanvasToPixel({100, 200}, before));
    g.ZoomIn({100, 200});
    g.RecomputeView();
    EXPECT_EQ(g.m_offset, (CViewPoint{-99, -199}));  // trunc(-99.5) toward zero
    CViewPoint after;
    ASSERT_TRUE(g.CanvasToPixel({100, 200}, after));
    EXPECT_EQ(before, after);
    EXPECT_TRUE(g.m_horizontal.enabled);
    EXPECT_EQ(g.m_horizontal.maximum, 799);
    EXPECT_EQ(g.m_horizontal.page, 400);
    EXPECT_EQ(g.m_horizontal.position, 99);
    g.ZoomOut({100, 200});
    g.RecomputeView();
    EXPECT_EQ(g.m_offset, (CViewPoint{0, 0}));
    EXPECT_EQ(g.ZoomPercent(), 400);
}

// A band of no width zooms by its height; one that ends where it started does nothing; the
// anchor (the band's middle) goes to the canvas centre.
TEST(ViewGeometryTest, BandZoom)
{
    CViewGeometry g = Fitted(100, 100, 400, 400);
    EXPECT_FALSE(g.ZoomToBand({50, 50}, {50, 50}));
    EXPECT_FLOAT_EQ(g.m_fZ, 1.0f);
    EXPECT_TRUE(g.ZoomToBand({100, 100}, {100, 300}));
    EXPECT_FLOAT_EQ(g.m_fZ, 2.0f);  // 400 / 200, width ignored
    g.RecomputeView();
    EXPECT_FALSE(g.m_bRubberBand);
    EXPECT_EQ(g.m_anchor, (CViewPoint{200, 200}));
    CViewPoint centre;
    ASSERT_TRUE(g.CanvasToPixel({200, 200}, centre));
    EXPECT_EQ(centre, (CViewPoint{25, 50}));  // the band's middle (100, 200) was pixel (25, 50)

    CViewGeometry h = Fitted(100, 100, 400, 400);
    EXPECT_TRUE(h.ZoomToBand({0, 0}, {10, 10}));
    EXPECT_FLOAT_EQ(h.m_fZ, 4.0f);  // 40 would pass S = 16
    EXPECT_EQ(h.ClampBandEnd({-5, 900}), (CViewPoint{0, 400}));
}

TEST(ViewGeometryTest, ArithmeticEdges)
{
    EXPECT_EQ(TruncToInt32(-1.8), -1);
    EXPECT_EQ(TruncToInt32(1.8), 1);
    EXPECT_EQ(TruncToInt32(1e30), 2147483647);
    EXPECT_EQ(TruncToInt32(-1e30), -2147483647 - 1);
    EXPECT_EQ(TruncToInt32(std::nan("")), 0);

    EXPECT_EQ(CViewGeometry::Distance({0, 0}, {3, 3}), 4u);
    EXPECT_EQ(CViewGeometry::Distance({0, 0}, {3, 4}), 5u);
    EXPECT_EQ(CViewGeometry::Distance({-2147483647 - 1, 0}, {2147483647, 0}), 4294967295u);

    const auto mark = CViewGeometry::MarkCorners(10, 20, 4, 2, 0, {100, 0});
    EXPECT_EQ(mark[0], (CViewPoint{106, 18}));
    EXPECT_EQ(mark[2], (CViewPoint{114, 22}));
    const auto turned = CViewGeometry::MarkCorners(10, 20, 4, 2, 180, {0, 0});
    EXPECT_EQ(turned[0], (CViewPoint{14, 21}));  // sin 180 is not quite 0: trunc(1.99...) = 1
}

// A zero-sized canvas is a view without an image, and a huge zoom stays finite and clamped.
TEST(ViewGeometryTest, ZeroCanvasAndHugeZoomStayFinite)
{
    CViewGeometry g = Fitted(100, 100, 0, 0);
    EXPECT_FALSE(g.IsDrawable());
    EXPECT_EQ(g.m_nDisplayWidth, 0);
    EXPECT_FLOAT_EQ(g.m_fS, 1.0f);
    CViewPoint p;
    g.m_fS = 0;
    EXPECT_FALSE(g.CanvasToPixel({1, 1}, p));

    CViewGeometry h = Fitted(8192, 16384, 400, 400);
    h.m_fZ = 1e30f;
    h.m_anchor = {200, 200};
    h.RecomputeView();
    EXPECT_EQ(h.m_nDisplayWidth, 2147483647);
    EXPECT_TRUE(h.m_horizontal.enabled);
    h.CanvasToPixel({200, 200}, p);  // clamped, no overflow trap under UBSan
}

// The scroll requests: a line is 1 % of the range, bounded; the thumb sets it; only the end redraws.
TEST(ViewGeometryTest, ScrollRequests)
{
    CViewGeometry g = Fitted(100, 100, 400, 400);
    g.ZoomIn({0, 0});
    g.RecomputeView();  // 800 x 800, offset 0
    struct Step {
        ScrollRequest request;
        int thumb;
        int position;
        bool redraw;
    };
    const Step steps[] = {
        {ScrollRequest::LineDown, 0, 7, false},    // 799 / 100
        {ScrollRequest::LineUp, 0, 0, false},
        {ScrollRequest::LineUp, 0, 0, false},      // at least the minimum
        {ScrollRequest::PageDown, 0, 400, false},
        {ScrollRequest::PageDown, 0, 799, false},  // at most the maximum
        {ScrollRequest::ThumbTrack, 123, 123, false},
        {ScrollRequest::Top, 0, 0, false},
        {ScrollRequest::Bottom, 0, 799, false},
        {ScrollRequest::EndScroll, 0, 799, true},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(g.Scroll(true, s.request, s.thumb), s.redraw);
        EXPECT_EQ(g.m_horizontal.position, s.position);
        EXPECT_EQ(g.m_offset.x, -s.position);
    }
    EXPECT_EQ(g.m_offset.y, 0);
}

// With a crop applied, pixels are full-image pixels and lie on the image only inside the crop.
TEST(ViewGeometryTest, CropShiftsPixels)
{
    CViewGeometry g = Fitted(100, 50, 100, 50);
    g.m_bCropApplied = true;
    g.m_crop[0] = 10, g.m_crop[1] = 20, g.m_crop[2] = 110, g.m_crop[3] = 70;
    CViewPoint p;
    EXPECT_TRUE(g.CanvasToPixel({0, 0}, p));
    EXPECT_EQ(p, (CViewPoint{10, 20}));
    EXPECT_FALSE(g.CanvasToPixel({100, 10}, p));
    EXPECT_EQ(p.x, 110);
}
