#pragma once
// Telegrams, widget names, ranges and message numbers of the background analysis, in one place.

namespace tools::background {

// ---- the dialog and the entries that open it (their user data picks the window)
inline constexpr const char* kDialog = "BackgroundAnalysis";
inline constexpr const char* kEntryTwoHeads = "BackgroundAnalysisX";
inline constexpr const char* kEntryController = "BackgroundAnalysisKWR755";
inline constexpr const char* kModeOperation = "11";

// ---- telegrams
inline constexpr const char* kProfile = "2PR_DIAGN";
inline constexpr const char* kBackgroundAutofocus = "2BG_CORR";
inline constexpr const char* kBackgroundObject = "2BG_OBJ";
inline constexpr const char* kPointsAutofocus = "2PL_DIAGN";
inline constexpr const char* kPointsObject = "2PL_OBJ_DIAGN";

// ---- timing: one refresh a second; a close waits for the next tick
inline constexpr int kRefreshMs = 1000;
inline constexpr int kCloseMs = 1;
inline constexpr int kCurveBuffer = 200;  // samples a curve keeps

// ---- ranges: X across the scan, Y the distance (tenths of the device's unit)
inline constexpr double kRangeX = 35.0;
inline constexpr double kRangeY = 2600.0;
inline constexpr double kNarrowRangeX = 20.0;
inline constexpr double kNarrowRangeY = 2000.0;
// Ticks after a reset: every 5 across (21), every 500 in depth (7); after a zoom that left fewer
// than 3 on an axis: every 1 across (101), every 100 in depth (31).
inline constexpr double kResetStepX = 5.0;
inline constexpr int kResetTicksX = 21;
inline constexpr double kResetStepY = 500.0;
inline constexpr int kResetTicksY = 7;
inline constexpr double kZoomStepX = 1.0;
inline constexpr int kZoomTicksX = 101;
inline constexpr double kZoomStepY = 100.0;
inline constexpr int kZoomTicksY = 31;
inline constexpr int kMinTicks = 3;
inline constexpr int kMinBandPixels = 2;  // a smaller rubber band is a click, not a zoom

// ---- Warnings: the start/stop button's texts
inline constexpr unsigned kWarnStart = 77;
inline constexpr unsigned kWarnStop = 78;

// ---- children of the dialog
inline constexpr const char* kGraphArea = "BG_GRAPH";
inline constexpr const char* kGraph = "ID_GRAPH";
inline constexpr const char* kXAxis = "ID_X_AXIS";
inline constexpr const char* kYAxis = "ID_Y_AXIS";
inline constexpr const char* kBand = "RECT";
inline constexpr const char* kGrid = "GRID";
inline constexpr const char* kStartStop = "ID_STRT_STOP";
inline constexpr const char* kHeadA = "ID_SCAN_A_ACTIVE";
inline constexpr const char* kHeadB = "ID_SCAN_B_ACTIVE";
inline constexpr const char* kAutofocus = "ID_AUTOFOCUS";

}  // namespace tools::background
