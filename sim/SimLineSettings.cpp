/*
 * Converts serial line settings between the text "baud,parity,data,stop" and the struct, refusing
 * malformed text.
 */
#include "sim/SimLineSettings.h"

#include "sim/SimProfileFile.h"

#include <cctype>
#include <cstdlib>

namespace sim {

bool SimLineSettings::parse(const std::string& text, SimLineSettings& out)
{
    // The split drops empty fields, so "9600,,N,8,1" still yields four parts.
    const auto parts = splitSkippingEmpty(text, ',');
    if (parts.size() != 4 || parts[1].size() != 1 || parts[2].size() != 1 || parts[3].size() != 1)
        return false;
    char* end = nullptr;
    const long baud = std::strtol(parts[0].c_str(), &end, 10);
    // strtol must consume the whole baud text, and the result must lie in 1..4000000.
    if (!end || *end || baud <= 0 || baud > 4000000)
        return false;
    // The parity letter is accepted in either case and stored upper-case.
    const char parity = static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
    if (std::string("NEOMS").find(parity) == std::string::npos)
        return false;
    if (!std::isdigit(static_cast<unsigned char>(parts[2][0])) || !std::isdigit(static_cast<unsigned char>(parts[3][0])))
        return false;
    // Data and stop bits are single digits, so "9600,N,8,1.5" already fails the size check above.
    out = SimLineSettings{static_cast<int>(baud), parity, parts[2][0] - '0', parts[3][0] - '0'};
    return true;
}

std::string SimLineSettings::text() const
{
    return std::to_string(baud) + "," + parity + "," + std::to_string(dataBits) + "," + std::to_string(stopBits);
}

std::string SimLineSettings::format() const
{
    return std::string(1, parity) + "," + std::to_string(dataBits);
}

} // namespace sim
