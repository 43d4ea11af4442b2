#pragma once
// Names, texts, limits and message numbers of the page framework.

namespace pages {

inline constexpr const char* kParentDialog = "ParentDialog";
inline constexpr const char* kAllDialogs = "AllDialogs";
inline constexpr const char* kAutoSetupFinish = "AutoSetup_Finish";
inline constexpr const char* kExtrasPage = "Edit Extras";
inline constexpr const char* kInvalidDescription = "Fatal error !\nInvalid device description found!";

inline constexpr const char* kTabContainer = "ID_TAB";
inline constexpr const char* kCloseButton = "CLOSE_BUTTON";
inline constexpr const char* kBackButton = "BACK_BUTTON";
inline constexpr const char* kCloseBitmap = "PI_CLOSEBUTTON";
inline constexpr const char* kBackBitmap = "PI_BACKBUTTON";
inline constexpr int kTabIndent = 32;  // room for the two buttons left of the tabs
inline constexpr int kTabButtonSize = 13;
inline constexpr int kCloseButtonX = 6;
inline constexpr int kBackButtonX = 20;
inline constexpr int kTabButtonY = 7;
inline constexpr int kFlatButtonType = 2;
inline constexpr int kFlatButtonStyle = 17;

inline constexpr const char* kCtrlPopup = "CTRL_POPUP";
inline constexpr const char* kViewPopup = "VIEW_POPUP";
inline constexpr const char* kTreePopup = "TREE_POPUP";
inline constexpr const char* kQuickInfoItem = "ID_QUICK_INFO";
inline constexpr const char* kInfoItem = "ID_ID";
inline constexpr const char* kInfoFont = "systemfont";
inline constexpr const char* kNoPopupId = "OML";
inline constexpr const char* kNoName = "NONAME";
inline constexpr int kNoNameSuffix = 6;  // "NONAME" identifiers end in a six-character placeholder
inline constexpr int kInfoTextMax = 30;

inline constexpr const char* kLastShown = "LastShownDialogs";
inline constexpr const char* kDefaultShown =
    "Edit Reading Conf;Edit Device Conf;Edit Code Conf;Edit Host Conf;Edit Data Conf;Edit Ethernet Conf";
inline constexpr int kHistorySize = 100;

inline constexpr const char* kColourEnabled = "black";
inline constexpr const char* kColourDisabled = "grey";
inline constexpr int kRuleTimerMs = 200;

// One value written to the device at once: the mode telegrams and their tries.
inline constexpr int kSyncTries = 2;
inline constexpr unsigned long kSyncProbeTimeout = 1000;  // set only to learn the previous one
inline constexpr int kConnected = 2;

// The page commands: the handler's own boxes (texts as the users know them, typo included).
inline constexpr const char* kCommandNotFound = "Interface for Command <";
inline constexpr const char* kCommandNotFoundEnd =
    "> not found!\nTo use this Command, please open the Terminal and tipe it manually!";
inline constexpr const char* kCommandFailed = "Command <";
inline constexpr const char* kCommandFailedEnd = "> could not be executed.";
inline constexpr unsigned kErrNoConnection = 83;
// The device's identity on the extras page: the refusal and the labels of its four lines.
inline constexpr unsigned kErrNoIdentity = 84;
inline constexpr unsigned kInfoDeviceType = 133;
inline constexpr unsigned kInfoLocationName = 134;
inline constexpr unsigned kInfoFirmwareVersion = 135;
inline constexpr unsigned kInfoSerialNumber = 136;

// Auto-setup: telegrams, replies and texts of the result dialog.
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kStorePermanent = "3EEW";
inline constexpr const char* kAutoSetupStateRequest = "2AS_STATE";
inline constexpr const char* kAutoSetupCancel = "2AS_CANCEL";
inline constexpr const char* kAutoSetupRestore = "2AS_RESTORE";
inline constexpr const char* kAutoSetupStateWord = "STATE";
inline constexpr int kAutoSetupStateIndex = 9;  // "2AS_STATE" + the state digit
inline constexpr int kAutoSetupSuccess = 1;
inline constexpr int kAutoSetupNoResult = 2;
inline constexpr int kAutoSetupRunning = 3;
inline constexpr unsigned kInfAutoSetupSuccess = 127;   // "SetupInfos"
inline constexpr unsigned kInfAutoSetupNoResult = 128;
inline constexpr unsigned kInfScanSingle = 130;
inline constexpr unsigned kInfScanRepeated = 131;
inline constexpr unsigned kInfScanContinuous = 132;
inline constexpr unsigned kInfNotStored = 141;
inline constexpr unsigned kErrMissingChild = 481;        // "Errors": "The dialog %1 lacks its element %2."

// The configuration groups "A1".."A8" that the distance and dynamics pages show as rows.
inline constexpr int kConfigurationRows = 8;

// The reading configuration: the frame rates of the MPT12x cameras and the warning they show while a
// code is too small for the conveyor speed.
inline constexpr const char* kFrequencyFamily = "MPT12x";
inline constexpr const char* kIlluminationGroup = "IP";
inline constexpr const char* k1DFrequency = "1D_FREQUENCY";
inline constexpr const char* k2DFrequency = "2D_FREQUENCY";
inline constexpr const char* k1DGroup = "Edit1DParameter";
inline constexpr const char* k2DGroup = "Edit2DParameter";
inline constexpr const char* kWarningBitmap = "BMP Warning";
inline constexpr const char* kWarningText = "ID_WARNING_VEL";
inline constexpr const char* kSpeedSourceSet = "0";  // "IPA": the speed is the one set, not measured
inline constexpr const char* kColourNormal = "black";
inline constexpr const char* kColourWarning = "red";
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kCentimetresPerInch = 2.54;
inline constexpr double kLinesPerCode = 280.0;  // image lines the smallest code needs, per mm of resolution
// The camera models with the lens option.
inline constexpr const char* kLensModels[] = {"MPT172-3L", "MPT170-3L", "MPT174-3L"};

// The quick start page: heading, logos, the step containers and the calibration.
inline constexpr const char* kQuickstartHeading = "Quickstart_Label";
inline constexpr const char* kLensHeading = " Lenzora\n      ";  // then the resource's own text
inline constexpr const char* kCameraLogo = "MPT_LOGO";
inline constexpr const char* kLensLogo = "MPT_172_3L_LOGO";
inline constexpr const char* kCalibrationStep = "Calibration_CONT";
inline constexpr const char* kAdjustStep = "Adjust_CONT";
inline constexpr const char* kAutoSetupStep = "AutoSetup_CONT";
inline constexpr const char* kStepTitleSuffix = "_TITLE";
inline constexpr int kStepGap = 10;
inline constexpr const char* kAssistantButton = "TB_ASSISTANT";
inline constexpr int kAssistantDelayMs = 200;
inline constexpr unsigned kErrCommandRefused = 84;  // "Errors": the device did not accept the command
// What the device measured, read back in this order.
inline constexpr const char* kCalibrationResults[] = {"OJM", "OJH", "OJW", "LKX", "LKY", "LKB"};

}  // namespace pages
