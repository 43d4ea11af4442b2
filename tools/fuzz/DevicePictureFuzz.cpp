// The picture decoders on arbitrary line contents: the first two bytes choose the window, the rest
// is written into a run-length line and a grey line as a device would. Every decoded byte must lie
// inside its row (the address sanitizer watches the reads of the line buffers).
#include "tools/DevicePicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int left = data[0] * 4;
    const int right = left + 1 + data[1] * 4;
    CRLCImage runs(left, right, 1);
    CGreyImage grey(data[1] + 1, 1);
    for (CImage* picture : {static_cast<CImage*>(&runs), static_cast<CImage*>(&grey)}) {
        CImageLine* line = picture->Line(0);
        std::memcpy(line->Buffer(), data + 2, std::min<std::size_t>(size - 2, static_cast<std::size_t>(line->Size())));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(picture->Width()), 0x77);
        picture->Decode(row.data());
    }
    return 0;
}
