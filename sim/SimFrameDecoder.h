#pragma once
// Cuts the byte stream a device receives into telegrams. Bytes before the start byte are
// dropped, as the devices do; a telegram that grows past the limit is thrown away and
// reported once, so garbage can never make the buffer grow without bound.

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

class SimFrameDecoder {
public:
    // start 0: every byte begins a telegram; stop 0: every chunk fed is one telegram.
    SimFrameDecoder(unsigned char start, unsigned char stop, std::size_t limit);

    struct Result {
        std::vector<std::string> telegrams;
        int overlong = 0; // telegrams thrown away for their length
    };
    Result feed(const std::string& bytes);
    void reset();

private:
    unsigned char m_start;
    unsigned char m_stop;
    std::size_t m_limit;
    std::string m_buffer;
    bool m_inside = false;
    bool m_discarding = false;
};

} // namespace sim
