#pragma once
// The test-pattern analyser: finds every chart in an 8-bit grey image and reports one result per
// chart to its event target, on the calling thread, while ProcessImage runs. Every pass is linear
// in the image and holds nothing the size of the image, so it runs on the window thread.

#include "imagetransfer/viewer/gridcheck/GridcheckResult.h"

class CDecoGridcheck {
public:
    // The largest image taken, in pixels (a 64-megapixel camera frame).
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;
    // At most this many frames are measured in one image.
    static constexpr int kMaxCharts = 16;

    void SetEventTarget(CGridcheckEventTarget* target) { m_pTarget = target; }
    void SetImage(const CImageGrey& image) { m_image = image; }
    // The number of charts reported; 0 also for an image it cannot read (no pixels, a stride shorter
    // than the width, over the size limit).
    int ProcessImage();

private:
    CGridcheckEventTarget* m_pTarget = nullptr;
    CImageGrey m_image;
};
