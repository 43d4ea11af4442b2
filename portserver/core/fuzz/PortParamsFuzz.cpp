// The parameter text of OpenStr comes from any client.
#include "portserver/core/PortParams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto settings = fanlink::parsePortParams(std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever is read must be one of the published values.
    if (settings) {
        const int parity = settings->parity;
        const bool parityKnown = parity == 0 || parity == 1 || parity == 2 || parity == 4 || parity == 5;
        const bool stopKnown = settings->stopBits == fanlink::dxpStopBits_1 || settings->stopBits == fanlink::dxpStopBits_2;
        if (!parityKnown || !stopKnown || settings->byteSize < 0 || settings->byteSize > 9)
            std::abort();
    }
    return 0;
}
