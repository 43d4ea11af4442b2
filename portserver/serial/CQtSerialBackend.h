#pragma once
// Serial ports of this machine by device path. "COM<n>" names of older clients map to
// /dev/ttyS<n-1>; a bare name is looked for under /dev. Every spelling of a device (a symbolic
// link such as /dev/serial/by-id/...) resolves to one canonical path.

#include "portserver/core/SerialBackend.h"

namespace fanlink {

class CQtSerialBackend final : public SerialBackend {
public:
    std::string canonicalName(const std::string& portName) const override;
    std::unique_ptr<SerialDevice> open(const std::string& canonicalName, int& error) override;

    // The device path a client's name stands for, before links are resolved.
    static std::string devicePath(const std::string& portName);
};

}  // namespace fanlink
