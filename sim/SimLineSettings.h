#pragma once
// Serial line settings as the program writes them: "9600,N,8,1".

#include <string>

namespace sim {

struct SimLineSettings {
    int baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;

    static bool parse(const std::string& text, SimLineSettings& out);
    std::string text() const;
    // Parity and data bits, "N,8": the part a pseudo-terminal cannot carry.
    std::string format() const;
    bool operator==(const SimLineSettings&) const = default;
};

} // namespace sim
