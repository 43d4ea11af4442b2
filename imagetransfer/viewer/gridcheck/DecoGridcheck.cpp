/*
 * Checks the image, thresholds it with Otsu, then tries each dark component large enough to be a
 * frame: FrameCorners accepts or rejects it, OrientByMark turns the corners and MeasureChart
 * measures, and each result goes to the event target, at most kMaxCharts in all.
 */
#include "imagetransfer/viewer/gridcheck/DecoGridcheck.h"

#include "imagetransfer/viewer/gridcheck/ChartMeasure.h"
#include "imagetransfer/viewer/gridcheck/DarkComponents.h"

#include <cstdlib>

using namespace gridcheck;

namespace {

// A component smaller than this can't be a frame the edge rule would measure.
constexpr std::int64_t kLeastFramePixels = 200;

bool Readable(const CImageGrey& image)
{
    if (!image.m_pFirstRow || image.m_nWidth <= 0 || image.m_nHeight <= 0)
        return false;
    // The product is taken in long long so that large sides cannot overflow int.
    if (static_cast<long long>(image.m_nWidth) * image.m_nHeight > CDecoGridcheck::kMaxPixels)
        return false;
    return std::llabs(static_cast<long long>(image.m_nStride)) >= image.m_nWidth;
}

}  // namespace

int CDecoGridcheck::ProcessImage()
{
    if (!Readable(m_image))
        return 0;
    const GreyView view(m_image);
    const int threshold = OtsuThreshold(view);
    int reported = 0;
    for (const Component& component : FindDarkComponents(view, threshold)) {
        if (reported >= kMaxCharts)
            break;
        if (component.count < kLeastFramePixels)
            continue;
        const auto corners = FrameCorners(view, component, threshold);
        if (!corners)
            continue;
        const CGridcheckResult result = MeasureChart(view, component, OrientByMark(view, *corners));
        // Counted even without a target, so the return is the number of charts measured.
        ++reported;
        if (m_pTarget)
            m_pTarget->NotifyResult(result);
    }
    return reported;
}
