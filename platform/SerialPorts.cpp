#include "platform/SerialPorts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

std::vector<std::string> SerialPortNames()
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // Every tty is listed there; only those with a device link are real ports (the 32 legacy
    // ttyS entries without hardware have a serial8250 device with no port: their type file says 0).
    for (const fs::directory_entry& entry : fs::directory_iterator("/sys/class/tty", error)) {
        const fs::path tty = entry.path();
        if (!fs::exists(tty / "device", error))
            continue;
        const std::string name = tty.filename().string();
        if (name.rfind("ttyS", 0) == 0) {
            std::error_code typeError;
            if (fs::exists(tty / "type", typeError)) {
                std::FILE* file = std::fopen((tty / "type").c_str(), "r");
                int type = 0;
                if (file) {
                    if (std::fscanf(file, "%d", &type) != 1)
                        type = 0;
                    std::fclose(file);
                }
                if (type == 0)
                    continue;
            }
        }
        names.push_back("/dev/" + name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
