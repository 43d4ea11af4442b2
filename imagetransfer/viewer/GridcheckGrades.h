#pragma once
// How the test-pattern dialog judges and words one chart result, and the text report of all kept
// results. No window code: the dialog shows what these give, the tests read them directly.

#include "imagetransfer/viewer/gridcheck/GridcheckResult.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace gridgrade {

// Grades: 0 not graded, then the traffic-light steps.
enum Grade : int { kNotGraded = 0, kRed = 1, kAmber = 2, kGreen = 3 };

// The dialog's 21 value texts, in this order.
enum Text : int {
    kDistortion, kIllumination, kContrast, kNoiseWhite, kNoiseBlack, kPosition, kRotation,
    kResolutionH, kFocus10H, kFocus83H, kFocus67H, kModule10H, kModule83H, kModule67H,
    kResolutionV, kFocus10V, kFocus83V, kFocus67V, kModule10V, kModule83V, kModule67V,
    kTextCount
};
using Texts = std::array<std::string, kTextCount>;

// A deviation above this many degrees from a quarter turn blocks the resolution values.
inline constexpr int kMostDeviation = 15;
inline constexpr const char* kNoValue = "-";

struct Grading {
    int deviation = 0;  // from the nearest multiple of 90 degrees
    int distortionGrade = kNotGraded;
    int illuminationGrade = kNotGraded;
    int overall = kRed;
    std::string rotationMessage;  // shown in both direction groups; empty: hidden
    std::uint32_t outlineArgb = 0;
};

// Texts all "-".
Texts EmptyTexts();

// Grades r and writes its texts over `texts`. With the rotation too far off, the resolution, focus
// and module-width texts keep what they held.
Grading GradeResult(const CGridcheckResult& r, Texts& texts);

// The outline colour of an overall grade: red, yellow or green.
std::uint32_t OutlineColour(int overall);

struct ReportHeader {
    std::string imagePath;
    int width = 0, height = 0;
    std::tm time{};
};

// The report's bytes: lines ending in CR LF, numbers "%.2f", one block per result of status 1.
std::string GridcheckReportText(const ReportHeader& header, const std::vector<CGridcheckResult>& results);
// Writes the report through a temporary file; false when it can't be written.
bool WriteGridcheckReport(const std::string& path, const ReportHeader& header,
                          const std::vector<CGridcheckResult>& results);

}  // namespace gridgrade
