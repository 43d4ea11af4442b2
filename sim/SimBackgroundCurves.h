#pragma once
// The diagnostic curves a simulated device measures while it runs: a profile whose bump moves a
// little with every request, a flat background, and two detected points at the bump's edges.
// Replies are the telegram followed by its block, as the background analysis reads them.

#include <string>

namespace sim {

class SimBackgroundCurves {
public:
    // The reply to a curve or point telegram; empty for any other telegram.
    std::string answer(const std::string& telegram);

    // Curve block: ":" N1 (4) ";" N2 (4) ";" then two hex digits per sample, "xx" for none.
    static std::string curveBlock(int first, int last, int (*height)(int x, int phase), int phase);
    // Point block: ":" count (3) then " X(3) Y(3)" per point.
    static std::string pointBlock(const int (&x)[2], const int (&y)[2]);

private:
    int m_nPhase = 0;  // moves the profile's bump
};

}  // namespace sim
