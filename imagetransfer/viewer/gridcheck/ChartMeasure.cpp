/*
 * Finds a chart's frame in one dark component, turns its corners so the orientation mark comes
 * first, and measures the chart by sampling through a bilinear map from chart inches to pixels.
 * The calls must come in that order: FrameCorners accepts or rejects the component, OrientByMark
 * tries the four cyclic turns of the corners, and MeasureChart reads every region through a
 * ChartMapping built on the turned corners, with q[0] as the top-left. MeasureChart always fills
 * position, extent and rotation, and adds the measurements only for a component clear of the image
 * border.
 */
#include "imagetransfer/viewer/gridcheck/ChartMeasure.h"

#include "imagetransfer/viewer/gridcheck/ChartLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace gridcheck {

namespace {

// How far a frame may be from a square: its sides within 15 % of their mean (the two resolutions of
// a line camera differ by a few percent), its diagonals within 15 % of each other.
constexpr double kSquareTolerance = 0.15;
constexpr double kSmallestFrame = 20;  // pixels per side
// A frame of 0.2 in on 3 in covers a quarter of its square; blur and noise move that a little.
constexpr double kLeastFrameShare = 0.12, kMostFrameShare = 0.45;
constexpr double kShortestMeasuredEdge = 30;  // pixels; shorter edges give no resolution
constexpr double kFocusContrast = 15;         // percent

PointF ToF(CGridcheckPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

double Distance(PointF a, PointF b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Shoelace area; the absolute value makes either winding positive. The unit square
// (0,0),(1,0),(1,1),(0,1) sums 0 + 1 + 1 + 0 = 2, giving 1.
double Area(const Quad& q)
{
    double twice = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const PointF a = q[i], b = q[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// A mean side under 20 pixels fails, then each side must lie within 15 % of the mean and the
// diagonals within 15 % of the longer one. A 100 by 60 rectangle has mean side 80; its sides are
// 20 off, over the 12 allowed, so it fails.
bool NearSquare(const Quad& q)
{
    double sides[4], mean = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        sides[i] = Distance(q[i], q[(i + 1) % 4]);
        mean += sides[i] / 4;
    }
    if (mean < kSmallestFrame)
        return false;
    for (double side : sides)
        if (std::abs(side - mean) > kSquareTolerance * mean)
            return false;
    const double d0 = Distance(q[0], q[2]), d1 = Distance(q[1], q[3]);
    return std::abs(d0 - d1) <= kSquareTolerance * std::max(d0, d1);
}

struct Stats {
    double mean = 0, deviation = 0, hfH = 0, hfV = 0;
};

// Mean, deviation and neighbour differences over the pixels under a patch (inset so that blur at
// its edges doesn't count), one sample per pixel.
Stats PatchStats(const GreyView& image, const ChartMapping& map, const ChartRect& r, double pixelsPerInch)
{
    const double inset = 0.06;
    // The sample count per side follows the inset width in u and is reused along v; a patch 0.62
    // in wide at 300 pixels per inch gives (0.62 − 0.12) × 300 = 150.
    const int n = std::clamp(static_cast<int>((r.u1 - r.u0 - 2 * inset) * pixelsPerInch), 3, 4096);
    double sum = 0, squares = 0, hfH = 0, hfV = 0;
    int count = 0, countH = 0, countV = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double u = r.u0 + inset + (r.u1 - r.u0 - 2 * inset) * (i + 0.5) / n;
            const double v = r.v0 + inset + (r.v1 - r.v0 - 2 * inset) * (j + 0.5) / n;
            const PointF p = map.Map(u, v);
            // Each sample reads the nearest pixel; samples off the image are skipped, and a
            // neighbour difference counts only when that neighbour exists.
            const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
            if (!image.Contains(x, y))
                continue;
            const double value = image.At(x, y);
            sum += value;
            squares += value * value;
            ++count;
            if (image.Contains(x + 1, y)) {
                const double d = image.At(x + 1, y) - value;
                hfH += d * d;
                ++countH;
            }
            if (image.Contains(x, y + 1)) {
                const double d = image.At(x, y + 1) - value;
                hfV += d * d;
                ++countV;
            }
        }
    Stats s;
    if (count == 0)
        return s;
    s.mean = sum / count;
    s.deviation = std::sqrt(std::max(0.0, squares / count - s.mean * s.mean));
    s.hfH = countH ? hfH / countH : 0;
    s.hfV = countV ? hfV / countV : 0;
    return s;
}

// The profile across one group, averaged along the bars; acrossU: the bars are vertical.
double GroupContrast(const GreyView& image, const ChartMapping& map, bool acrossU, int group, double white,
                     double black)
{
    const double width = kModuleMils[static_cast<unsigned>(group)] / 1000.0;
    const double start = GroupStart(acrossU ? kVerticalBarsStart : kHorizontalBarsStart, group);
    const double along0 = acrossU ? kVerticalBarsTop : kHorizontalBarsLeft;
    const double along1 = acrossU ? kVerticalBarsBottom : kHorizontalBarsRight;
    constexpr int kLines = 15, kSamples = 8;
    const auto profile = [&](double across) {
        double sum = 0;
        for (int l = 0; l < kLines; ++l) {
            // The 15 lines spread from 0.2 to 0.8 of the bars' length, which keeps the bar ends
            // out of the average.
            const double along = along0 + (along1 - along0) * (0.2 + 0.6 * l / (kLines - 1));
            const PointF p = acrossU ? map.Map(across, along) : map.Map(along, across);
            sum += image.Sample(p.x, p.y);
        }
        return sum / kLines;
    };
    // Bars at intervals 0, 2, 4 of the group, spaces at 1 and 3.
    double barMinima = 0, spaceMaxima = 0;
    for (int k = 0; k < 5; ++k) {
        const bool bar = k % 2 == 0;
        double extreme = bar ? 1e9 : -1e9;
        for (int s = 0; s < kSamples; ++s) {
            // Eight samples across each module; a bar keeps its darkest, a space its lightest.
            const double value = profile(start + width * (k + (s + 0.5) / kSamples));
            extreme = bar ? std::min(extreme, value) : std::max(extreme, value);
        }
        (bar ? barMinima : spaceMaxima) += extreme;
    }
    if (white - black <= 0)
        return 0;
    // Mean space maximum minus mean bar minimum, as a percentage of white − black, never below
    // zero. With white 200, black 20, spaces at 180 and bars at 40: (180 − 40) / 180 × 100 ≈ 77.8.
    return std::max(0.0, (spaceMaxima / 2 - barMinima / 3) / (white - black) * 100);
}

// Each group reaching kFocusContrast overwrites the text with its module size, so the last such
// group in index order wins and "F" stays when none does; snprintf keeps the text within the
// buffer and terminated.
void FocusText(const std::array<double, CGridcheckResult::kGroups>& contrast, char (&text)[CGridcheckResult::kFocusTextSize])
{
    std::snprintf(text, sizeof text, "F");
    for (std::size_t g = 0; g < contrast.size(); ++g)
        if (contrast[g] >= kFocusContrast)
            std::snprintf(text, sizeof text, "%.1f", kModuleMils[g]);
}

// Sums nine bilinear samples at the quarter points of the rectangle in each direction; a lower sum
// is darker.
double Darkness(const GreyView& image, const ChartMapping& map, const ChartRect& r)
{
    double sum = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const PointF p = map.Map(r.u0 + (r.u1 - r.u0) * (i + 1) / 4, r.v0 + (r.v1 - r.v0) * (j + 1) / 4);
            sum += image.Sample(p.x, p.y);
        }
    return sum;
}

}  // namespace

// (0, 0) maps to m_c[0], (kChartSize, 0) to m_c[1], (kChartSize, kChartSize) to m_c[2] and (0,
// kChartSize) to m_c[3]; the chart's centre maps to the mean of the four.
PointF ChartMapping::Map(double u, double v) const
{
    const double s = u / kChartSize, t = v / kChartSize;
    const double w0 = (1 - s) * (1 - t), w1 = s * (1 - t), w2 = s * t, w3 = (1 - s) * t;
    return {w0 * m_c[0].x + w1 * m_c[1].x + w2 * m_c[2].x + w3 * m_c[3].x,
            w0 * m_c[0].y + w1 * m_c[1].y + w2 * m_c[2].y + w3 * m_c[3].y};
}

std::optional<Quad> FrameCorners(const GreyView& image, const Component& c, int threshold)
{
    // With y growing downward, the least x + y is the top-left, the greatest x − y the top-right,
    // the greatest x + y the bottom-right and the least x − y the bottom-left, so both quads run
    // clockwise on screen.
    const Quad diagonal{ToF(c.minSum), ToF(c.maxDiff), ToF(c.maxSum), ToF(c.minDiff)};
    const Quad axes{ToF(c.top), ToF(c.right), ToF(c.bottom), ToF(c.left)};
    // The true corners span the largest quadrilateral; which extremes find them depends on the turn.
    const Quad& q = Area(diagonal) >= Area(axes) ? diagonal : axes;
    if (!NearSquare(q))
        return std::nullopt;
    // Dark pixels over the quad's area must fall in [0.12, 0.45]; a filled blob comes out near 1.
    // The max with 1 keeps a zero-area quad from dividing by zero.
    const double share = static_cast<double>(c.count) / std::max(1.0, Area(q));
    if (share < kLeastFrameShare || share > kMostFrameShare)
        return std::nullopt;
    const PointF centre{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
    if (image.Sample(centre.x, centre.y) <= threshold)
        return std::nullopt;
    return q;
}

// Tries the four cyclic starts k = 0..3 and keeps the one whose mark region is darkest; on a tie
// the smaller k stays because the test is strict.
Quad OrientByMark(const GreyView& image, const Quad& corners)
{
    int best = 0;
    double darkest = 1e18;
    for (int k = 0; k < 4; ++k) {
        Quad turned;
        for (std::size_t i = 0; i < 4; ++i)
            turned[i] = corners[(i + static_cast<std::size_t>(k)) % 4];
        const double darkness = Darkness(image, ChartMapping(turned), kOrientationMark);
        if (darkness < darkest) {
            darkest = darkness;
            best = k;
        }
    }
    Quad turned;
    for (std::size_t i = 0; i < 4; ++i)
        turned[i] = corners[(i + static_cast<std::size_t>(best)) % 4];
    return turned;
}

CGridcheckResult MeasureChart(const GreyView& image, const Component& c, const Quad& q)
{
    CGridcheckResult r;
    for (std::size_t i = 0; i < 4; ++i)
        r.m_corners[i] = {static_cast<int>(std::lround(q[i].x)), static_cast<int>(std::lround(q[i].y))};
    // The centre is the mean of the four corners; the extent is half the component's bounding box,
    // so a span of 347 pixels gives 173.
    r.m_nCentreX = static_cast<unsigned>(std::lround((q[0].x + q[1].x + q[2].x + q[3].x) / 4));
    r.m_nCentreY = static_cast<unsigned>(std::lround((q[0].y + q[1].y + q[2].y + q[3].y) / 4));
    r.m_nExtentX = static_cast<unsigned>((c.maxX - c.minX + 1) / 2);
    r.m_nExtentY = static_cast<unsigned>((c.maxY - c.minY + 1) / 2);
    // Angle of the top edge from q[0] to q[1]; with y downward a positive angle is a clockwise
    // turn. Normalising: −12.3 rounds to −12, and (−12 % 360 + 360) % 360 = 348.
    const double angle = std::atan2(q[1].y - q[0].y, q[1].x - q[0].x) * 180 / std::numbers::pi;
    r.m_nRotation = (static_cast<int>(std::lround(angle)) % 360 + 360) % 360;

    // A chart that touches the border is found but not measured: its regions may lie outside.
    const bool inside = c.minX > 0 && c.minY > 0 && c.maxX < image.Width() - 1 && c.maxY < image.Height() - 1;
    if (!inside)
        return r;
    r.m_nStatus = 1;

    // Edge length over kChartSize gives pixels per inch along the top and the left; edges under 30
    // pixels report 0.
    const double top = Distance(q[0], q[1]), left = Distance(q[0], q[3]);
    const double h = top / kChartSize, v = left / kChartSize;
    r.m_nResolutionH = top < kShortestMeasuredEdge ? 0 : static_cast<int>(std::lround(h));
    r.m_nResolutionV = left < kShortestMeasuredEdge ? 0 : static_cast<int>(std::lround(v));

    const ChartMapping map(q);
    // The denser axis sets the sample count, so patches get about one sample per pixel along it.
    const double density = std::max(h, v);
    const Stats white = PatchStats(image, map, kWhitePatch, density);
    const Stats black = PatchStats(image, map, kBlackPatch, density);
    r.m_nIllumination = static_cast<int>(std::lround(white.mean));
    r.m_fNoiseWhite = white.deviation;
    r.m_fNoiseBlack = black.deviation;
    // A percentage of white: white 200 and black 20 give 90; a white mean of 0 gives 0.
    r.m_fContrast = white.mean > 0 ? (white.mean - black.mean) / white.mean * 100 : 0;
    r.m_fHfNoiseWhiteH = white.hfH;
    r.m_fHfNoiseWhiteV = white.hfV;
    r.m_fHfNoiseBlackH = black.hfH;
    r.m_fHfNoiseBlackV = black.hfV;
    for (int g = 0; g < CGridcheckResult::kGroups; ++g) {
        // H profiles vertical bars across u, V horizontal bars across v.
        r.m_edgeContrastH[static_cast<unsigned>(g)] = GroupContrast(image, map, true, g, white.mean, black.mean);
        r.m_edgeContrastV[static_cast<unsigned>(g)] = GroupContrast(image, map, false, g, white.mean, black.mean);
    }
    FocusText(r.m_edgeContrastH, r.m_szFocusH);
    FocusText(r.m_edgeContrastV, r.m_szFocusV);
    return r;
}

}  // namespace gridcheck
