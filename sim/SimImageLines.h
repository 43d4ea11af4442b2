#pragma once
// Binary image lines as a device sends a picture: grey-scale lines and run-length lines,
// each framed by four start and four end bytes.

#include <string>
#include <vector>

namespace sim {

struct SimPictureSettings {
    int lines = 1;   // PIN
    int kind = 1;    // PIF: 1 grey, 2 run-length, 3 both (all grey lines first)
    int first = 0;   // PIA: first column
    int last = 63;   // PIB: last column
};

class SimImageLines {
public:
    static std::vector<std::string> picture(const SimPictureSettings& settings);
    static std::string greyLine(int row, int first, int last);
    static std::string runLengthLine(int row, int first, int last);
    // A line of `data` with its start bytes, length, header, trailer and end bytes.
    static std::string frame(const std::string& data);

    static constexpr int kHeaderBytes = 20;   // start bytes, length, 12 further header bytes
    static constexpr int kTrailerBytes = 8;   // 4 bytes, then the end bytes
    static constexpr int kMaxLines = 4096;
};

} // namespace sim
