#pragma once
// The test chart's geometry in inches, from the outer top-left corner of its frame, u to the right
// and v downwards (README.md shows it). data/tools/make_test_chart.py draws the same numbers.

#include <array>

namespace gridcheck {

struct ChartRect {
    double u0, v0, u1, v1;
};

inline constexpr double kChartSize = 3.0;
inline constexpr double kFrameWidth = 0.2;
inline constexpr ChartRect kOrientationMark{0.35, 0.35, 0.60, 0.60};
inline constexpr ChartRect kWhitePatch{0.80, 0.35, 1.40, 0.95};
inline constexpr ChartRect kBlackPatch{1.60, 0.35, 2.20, 0.95};
// Vertical bars (measured across u): groups start at kVerticalBarsStart, bars span v.
inline constexpr double kVerticalBarsStart = 0.35;
inline constexpr double kVerticalBarsTop = 1.15, kVerticalBarsBottom = 1.55;
// Horizontal bars (measured across v): groups start at kHorizontalBarsStart, bars span u.
inline constexpr double kHorizontalBarsStart = 1.15;
inline constexpr double kHorizontalBarsLeft = 1.75, kHorizontalBarsRight = 2.15;
inline constexpr double kGroupGap = 0.04;
// Each group: three bars of one width with a space of the same width between them.
inline constexpr std::array<double, 11> kModuleMils{20, 18, 16, 14, 12, 11, 10, 8.3, 6.7, 5.0, 3.3};

// Where group g starts along its field, in inches.
inline double GroupStart(double fieldStart, int g)
{
    double at = fieldStart;
    for (int k = 0; k < g; ++k)
        at += 5 * kModuleMils[static_cast<unsigned>(k)] / 1000.0 + kGroupGap;
    return at;
}

}  // namespace gridcheck
