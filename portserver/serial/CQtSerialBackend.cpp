/*
 * Turns a client's port name into a device path, then into one canonical path, and opens devices
 * through CQtSerialDevice. devicePath rewrites "COM<n>" to /dev/ttyS<n-1> and puts bare names
 * under /dev. canonicalName follows links with std::filesystem::canonical and returns an empty
 * string unless the result is a character device, so every spelling of one device compares equal.
 */
#include "portserver/serial/CQtSerialBackend.h"

#include "portserver/serial/CQtSerialDevice.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fanlink {

namespace {

constexpr int kMaxComNumber = 256;

// "COM1" .. "COM256" in any letter case, or nullopt.
std::optional<int> comNumber(const std::string& name)
{
    // OR-ing with 0x20 folds an ASCII capital to lower case, so "COM", "com" and "Com" all pass;
    // fewer than four characters leaves no room for a digit.
    if (name.size() < 4 || (name[0] | 0x20) != 'c' || (name[1] | 0x20) != 'o' || (name[2] | 0x20) != 'm')
        return std::nullopt;
    int number = 0;
    const char* first = name.data() + 3;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(first, last, number);
    // from_chars must consume the whole rest: "COM1x" stops at 'x' and fails, while "COM0" and
    // "COM257" fall outside 1..256.
    if (ec != std::errc() || end != last || number < 1 || number > kMaxComNumber)
        return std::nullopt;
    return number;
}

bool isCharacterDevice(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

std::string CQtSerialBackend::devicePath(const std::string& portName)
{
    if (const auto number = comNumber(portName))
        return "/dev/ttyS" + std::to_string(*number - 1);
    if (!portName.empty() && portName.front() != '/')
        return "/dev/" + portName;
    return portName;
}

std::string CQtSerialBackend::canonicalName(const std::string& portName) const
{
    if (portName.empty())
        return {};
    std::error_code error;
    const auto resolved = std::filesystem::canonical(devicePath(portName), error);
    // Only terminals can be serial ports; anything else is no device of ours.
    if (error || !isCharacterDevice(resolved.string()))
        return {};
    return resolved.string();
}

std::unique_ptr<SerialDevice> CQtSerialBackend::open(const std::string& canonicalName, int& error)
{
    return CQtSerialDevice::open(canonicalName, error);
}

}  // namespace fanlink
