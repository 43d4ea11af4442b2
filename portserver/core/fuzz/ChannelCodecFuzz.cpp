// Packets of the direct channel come from the other process, requests and answers alike.
#include "portserver/core/ChannelCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fanlink::channel;
    const std::span<const std::uint8_t> packet(data, size);
    // Whatever is read must be written back as the very same packet.
    if (const auto request = decodeRequest(packet)) {
        const fanlink::Bytes again = encodeRequest(*request);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    if (const auto reply = decodeReply(packet)) {
        const fanlink::Bytes again = encodeReply(*reply);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    return 0;
}
