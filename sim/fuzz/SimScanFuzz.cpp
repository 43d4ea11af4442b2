// Datagrams on the scan port.
#include "sim/SimScanResponder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::SimScanResponder responder{sim::SimNetConfig{}};
    const auto reply = responder.answer(std::string(reinterpret_cast<const char*>(data), size));
    if (reply && reply->size() > 16 + 1000)
        __builtin_trap(); // a reply must fit one datagram of the scan
    return 0;
}
