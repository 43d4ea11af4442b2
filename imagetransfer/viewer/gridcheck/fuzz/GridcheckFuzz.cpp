// Fuzz target: the analyser on any picture. The first bytes give the width, height and how much
// longer (or, when odd, bottom-up) the stride is; the rest fill the rows. The analyser may find
// charts or not, but it reads only inside the rows and never reports more than its limit.

#include "imagetransfer/viewer/gridcheck/DecoGridcheck.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class Counter : public CGridcheckEventTarget {
public:
    void OnGridcheckResult(const CGridcheckResult& r) override
    {
        ++count;
        if (r.m_szFocusH[CGridcheckResult::kFocusTextSize - 1] != 0 || r.m_nRotation < 0 || r.m_nRotation > 359)
            __builtin_trap();
    }
    int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const int width = 1 + data[0] % 200, height = 1 + data[1] % 200;
    const int extra = data[2] % 8;
    const bool bottomUp = data[3] & 1;
    const std::size_t stride = static_cast<std::size_t>(width + extra);
    // Exactly the rows, so that the sanitizer sees any read past them.
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = data[4 + i % (size - 4)];
    CImageGrey image;
    image.m_nWidth = width;
    image.m_nHeight = height;
    image.m_nStride = bottomUp ? -static_cast<std::ptrdiff_t>(stride) : static_cast<std::ptrdiff_t>(stride);
    image.m_pFirstRow = bottomUp ? rows.data() + stride * static_cast<std::size_t>(height - 1) : rows.data();
    Counter counter;
    CDecoGridcheck deco;
    deco.SetEventTarget(&counter);
    deco.SetImage(image);
    if (deco.ProcessImage() != counter.count || counter.count > CDecoGridcheck::kMaxCharts)
        __builtin_trap();
    return 0;
}
