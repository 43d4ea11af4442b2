#pragma once
// What the test-pattern analyser takes and gives: a grey image, one result per chart found, and the
// target that receives the results while the analysis runs. The chart itself is described in
// README.md; its geometry is in ChartLayout.h.

#include <array>
#include <cstddef>
#include <cstdint>

// An 8-bit grey image the caller owns. Row y starts at m_pFirstRow + y * m_nStride; the stride may be
// negative (bottom-up bitmaps). The analyser reads only the first m_nWidth bytes of each of m_nHeight
// rows, and nothing when |stride| is shorter than the width.
class CImageGrey {
public:
    const std::uint8_t* m_pFirstRow = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::ptrdiff_t m_nStride = 0;
};

struct CGridcheckPoint {
    int x = 0;
    int y = 0;
};

class CGridcheckResult {
public:
    static constexpr int kGroups = 11;       // bar groups per direction
    static constexpr int kFocusTextSize = 12;  // 11 characters and the terminator

    int m_nStatus = 0;  // 1: analysed; 0: found, but part of it lies outside the image
    unsigned m_nCentreX = 0, m_nCentreY = 0;
    unsigned m_nExtentX = 0, m_nExtentY = 0;  // half the chart's bounding box
    int m_nRotation = 0;                      // degrees, 0..359, clockwise in the image
    std::array<CGridcheckPoint, 4> m_corners{};  // chart's top-left, top-right, bottom-right, bottom-left
    int m_nIllumination = 0;
    double m_fContrast = 0;
    double m_fNoiseWhite = 0, m_fNoiseBlack = 0;
    int m_nResolutionH = 0, m_nResolutionV = 0;  // pixels per inch along the top and the left edge
    char m_szFocusH[kFocusTextSize] = "F";
    char m_szFocusV[kFocusTextSize] = "F";
    std::array<double, kGroups> m_edgeContrastH{}, m_edgeContrastV{};
    double m_fHfNoiseWhiteH = 0, m_fHfNoiseWhiteV = 0;
    double m_fHfNoiseBlackH = 0, m_fHfNoiseBlackV = 0;
};

// Receives the results. NotifyResult is the analyser's entry; it hands each result on to
// OnGridcheckResult, which the user of the analyser overrides.
class CGridcheckEventTarget {
public:
    virtual ~CGridcheckEventTarget() = default;
    virtual void NotifyResult(const CGridcheckResult& result) { OnGridcheckResult(result); }
    virtual void OnGridcheckResult(const CGridcheckResult&) {}
};
