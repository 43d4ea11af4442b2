#pragma once
// The alignment check's widget names, telegrams, limits and message numbers in one place.

#include <array>

namespace tools::alignment {

inline constexpr const char* kDialog = "AlignmentCheck";
inline constexpr int kResultOK = 6;

// ---- widgets
inline constexpr const char* kPo1 = "Fmepo1";
inline constexpr const char* kPo2 = "Fmepo2";
inline constexpr const char* kAlpha = "Fmealpha1";
inline constexpr const char* kBeta = "Fmebeta1";
inline constexpr const char* kGamma = "Fmegamma1";
inline constexpr const char* kMeasuredX = "Fmecx";
inline constexpr const char* kMeasuredY = "Fmecy";
inline constexpr const char* kMeasuredZ = "Fmecz";
inline constexpr const char* kMeasuredDistance = "Fmecd";
inline constexpr const char* kMeasuredPo = "Fmepo";
inline constexpr const char* kCopyPosition = "ID_Downwards";
inline constexpr const char* kCopyAngles = "ID_Left";
inline constexpr const char* kPoButton1 = "PBPO1";
// Mounting parameters with a length, then those with an angle, then the inputs, in binding order.
inline constexpr std::array kUnitFields{"OPV", "OPX", "OPY", "OPZ"};
inline constexpr std::array kAngleParameters{"OPW", "OPD", "OPG"};
inline constexpr std::array kInputFields{"Fmexs", "Fmeys", "Fmezs", "Fmex1", "Fmey1", "Fmez1", "Fmex2", "Fmey2", "Fmez2"};
inline constexpr std::array kDeviceButtons{"PBMeasure", "PBPO1", "PBPO2", "PBLaserOn"};
inline constexpr std::array kCalculationButtons{"PBBerechnung", "PBShowDeviation", "PBShowScanplane"};

// Lengths are millimetres; inches shown with two decimals.
inline constexpr double kInchScaling = 25.4;
inline constexpr int kInchDecimals = 2;

// ---- geometry
// Scan angles in tenths of a degree the device can report: -30.0 to 30.0 degrees.
inline constexpr double kPoLimit = 300.0;
// A deviation of the opening angle beyond this many degrees is reported.
inline constexpr double kDeviationLimit = 2.0;
inline constexpr int kReductionPasses = 5;
inline constexpr int kLargestDivisor = 1000;

// ---- telegrams
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeLaserOn = "12";
inline constexpr const char* kModeParameters = "13";
inline constexpr const char* kReadingTelegram = "2TT";
inline constexpr const char* kFocusTelegram = "3A1F";
// The groups saved at opening and sent back at closing, with what is forced in between.
inline constexpr const char* kBusTypeGroup = "BT";
inline constexpr const char* kAssignmentGroup = "AD";
inline constexpr const char* kFirstConfigurationGroup = "A1";
inline constexpr const char* kFocusLimitsGroup = "AF";
inline constexpr const char* kForceBusType = "3BT2";
inline constexpr const char* kForceAssignment = "3ADS1";
inline constexpr std::array kForceFocusLimits{"3AFL0400", "3AFU2200", "3AFA-27", "3AFB+27", "3AFC-20", "3AFD+20"};
// The focus values a reading steps through until a code is read well.
inline constexpr std::array kFocusSteps{550, 650, 790, 950, 1100, 1320, 1550, 1850, 2050};
inline constexpr int kFocusDigits = 4;
// A reading counts when its quality "CS=" is above this.
inline constexpr int kGoodQuality = 80;
inline constexpr const char* kTagPo = "PO=";
inline constexpr const char* kTagQuality = "CS=";
inline constexpr std::array kMeasurementTags{"CD=", "PO=", "J1=", "J2=", "J3="};

// ---- messages
inline constexpr unsigned kErrAngleRange = 64;     // Errors: a scan angle outside -30.0..30.0
inline constexpr unsigned kErrTryAgain = 65;       // Errors: no code found, try again?
inline constexpr unsigned kErrLaserOnPoint = 66;   // Errors: laser on, aim at the point
inline constexpr unsigned kErrPointAngle = 67;     // Errors: %1 the angle read
inline constexpr unsigned kErrLaserOn = 68;        // Errors: laser on until the box closes
inline constexpr unsigned kErrNoCode = 69;         // Errors: the measurement found no code
inline constexpr unsigned kErrDeviation = 70;      // Errors: %1 the deviation
inline constexpr unsigned kErrPlane = 71;          // Errors: the plane equation follows
inline constexpr unsigned kErrDeviationLarge = 72; // Errors: %1 the deviation beyond the limit
inline constexpr unsigned kErrDegenerate = 561;    // Errors: points coincide or on one line
inline constexpr unsigned kErrNotRestored = 562;   // Errors: %1 the groups kept forced
inline constexpr unsigned kAssistSearching = 75;   // AssistInfos: searching for a code
inline constexpr int kButtonsYesNo = 0x4200;
inline constexpr int kAnswerYes = 10;

}  // namespace tools::alignment
