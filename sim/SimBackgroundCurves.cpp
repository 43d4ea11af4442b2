/*
 * Builds the reply blocks for the background analysis telegrams. curveBlock samples a height
 * function into hex pairs, and pointBlock formats two points. answer picks the curve by telegram
 * and advances m_nPhase on each profile request, so the point telegrams follow the bump of the
 * last profile sent.
 */
#include "sim/SimBackgroundCurves.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

constexpr int kFirst = -35;
constexpr int kLast = 35;
// Lies inside kFirst..kLast, so every curve block has exactly one "xx" among its 71 samples.
constexpr int kNoValueAt = 30;  // one sample without value
constexpr int kPhases = 12;

int bumpCentre(int phase)
{
    // Example: phase 0 puts the bump at x = -18 and phase 11 at 15; phase 12 wraps back to -18.
    return -18 + 3 * (phase % kPhases);
}

// Heights in tenths of the device's unit divided by 10 (one hex pair: 0..255).
int profileHeight(int x, int phase)
{
    const double d = (x - bumpCentre(phase)) / 6.0;
    return static_cast<int>(200 - 80 * std::exp(-d * d));
}

int backgroundHeight(int x, int)
{
    return 200 + x / 7;
}

std::string threeDigits(int v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", v);
    return text;
}

}  // namespace

std::string SimBackgroundCurves::curveBlock(int first, int last, int (*height)(int x, int phase), int phase)
{
    char head[32];
    // Example: first -35 and last 35 give ":-035;0035;", the sign taking one of the four places.
    std::snprintf(head, sizeof head, ":%04d;%04d;", first, last);
    std::string block = head;
    for (int x = first; x <= last; ++x) {
        if (x == kNoValueAt) {
            block += "xx";
            continue;
        }
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", height(x, phase) & 0xFF);
        block += pair;
    }
    return block;
}

std::string SimBackgroundCurves::pointBlock(const int (&x)[2], const int (&y)[2])
{
    std::string block = ":002";
    for (int i = 0; i < 2; ++i)
        block += " " + threeDigits(x[i]) + " " + threeDigits(y[i]);
    return block;
}

std::string SimBackgroundCurves::answer(const std::string& telegram)
{
    if (telegram == "2PR_DIAGN")
        return telegram + curveBlock(kFirst, kLast, profileHeight, m_nPhase++);
    if (telegram == "2BG_CORR" || telegram == "2BG_OBJ")
        return telegram + curveBlock(kFirst, kLast, backgroundHeight, m_nPhase);
    if (telegram == "2PL_DIAGN" || telegram == "2PL_OBJ_DIAGN") {
        // Uses the phase of the last profile sent, or phase 0 before any profile. Example: after
        // one 2PR_DIAGN the centre is -18, so the points lie at -23 and -13.
        const int centre = bumpCentre(m_nPhase > 0 ? m_nPhase - 1 : 0);
        const int x[2] = {centre - 5, centre + 5};
        // Object recognition reports the points nearer the background.
        const int y[2] = {telegram == "2PL_DIAGN" ? 150 : 180, telegram == "2PL_DIAGN" ? 150 : 180};
        return telegram + pointBlock(x, y);
    }
    return {};
}

}  // namespace sim
