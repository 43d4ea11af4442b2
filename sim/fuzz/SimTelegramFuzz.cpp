// Bytes on a device link: framing, then the device's protocol engine.
#include "sim/SimConstants.h"
#include "sim/SimDevice.h"
#include "sim/SimFrameDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {
sim::SimDevice& device()
{
    static std::unique_ptr<sim::SimDevice> d = [] {
        sim::SimDeviceConfig config;
        config.profilePath = DXP_SOURCE_DIR "/sim/tests/fixtures/Demo.prf";
        config.defaultsPath = DXP_SOURCE_DIR "/sim/tests/fixtures/3PRF1";
        std::string error;
        return sim::SimDevice::create(config, error);
    }();
    return *d;
}

// The controller: the same bytes also switch its gateway and reach the devices behind it.
sim::SimDevice& controller()
{
    static std::unique_ptr<sim::SimDevice> d = [] {
        sim::SimDeviceConfig config;
        std::string error;
        sim::SimDeviceConfig::forFamily("KWR755", DXP_SOURCE_DIR "/data", config, error);
        return sim::SimDevice::create(config, error);
    }();
    return *d;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sim::SimFrameDecoder decoder(sim::kStx, sim::kEtx, sim::kMaxTelegram);
    const auto result = decoder.feed(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& telegram : result.telegrams) {
        device().handle("13");
        device().handle(telegram);
        controller().handle(telegram);
    }
    return 0;
}
