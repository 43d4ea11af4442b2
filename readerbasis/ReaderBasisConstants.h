#pragma once
// Message numbers, parameter names and limits of the model layer, in one place.

#include "core/CoreConstants.h"

namespace readerbasis {

inline constexpr const char* kSectionAssistInfos = core::kSectionAssistInfos;

// "AssistInfos" messages.
inline constexpr unsigned kMsgSavingSettings = 4;
inline constexpr unsigned kMsgRestoringSettings = 5;
inline constexpr unsigned kMsgLoadingDefaults = 6;
inline constexpr unsigned kMsgNoTemporaryFile = 9;
inline constexpr unsigned kMsgSettingsNotUploaded = 10;
inline constexpr unsigned kMsgSettingsNotSaved = 11;
inline constexpr unsigned kMsgSettingsNotDownloaded = 13;
inline constexpr unsigned kMsgWrongScriptType = 14;
inline constexpr unsigned kMsgWritingFile = 18;
inline constexpr unsigned kMsgUpdating = 30;
inline constexpr unsigned kMsgFactoryReset = 31;
inline constexpr unsigned kMsgFactoryResetFailed = 32;
inline constexpr unsigned kMsgUnknownModel = 2;          // no plug-in knows the identifier
inline constexpr unsigned kMsgConnecting = 3;
inline constexpr unsigned kMsgLoadingFile = 7;
inline constexpr unsigned kMsgModelNotCreated = 8;
inline constexpr unsigned kMsgFileNotLoaded = 12;  // also: the kept settings not read back
inline constexpr unsigned kMsgDownloading = 16;
inline constexpr unsigned kMsgValueRefused = 46;
inline constexpr unsigned kMsgStaticValueRefused = 47;
inline constexpr unsigned kMsgUnknownCodeType = 48;
inline constexpr unsigned kMsgLengthKindMissing = 49;
inline constexpr unsigned kMsgIntervalLowOutside = 50;
inline constexpr unsigned kMsgIntervalHighOutside = 51;
inline constexpr unsigned kMsgFixedLengthOutside = 52;
inline constexpr unsigned kMsgIntervalReversed = 53;
inline constexpr unsigned kMsgOddLength = 54;
inline constexpr unsigned kMsgValueNotSent = 59;
inline constexpr unsigned kMsgNoDeviceAnswers = 90;
inline constexpr unsigned kMsgSettingsKept = 91;
inline constexpr unsigned kMsgOfflineNotDownloaded = 92;
inline constexpr unsigned kMsgNotRestored = 93;

// "Errors" and "Warnings" messages of the script files.
inline constexpr unsigned kErrScriptNotWritten = 4;
inline constexpr unsigned kErrDescriptionMissing = 5;
inline constexpr unsigned kErrDefaultsNotRead = 6;
inline constexpr unsigned kErrNoScriptFile = 11;
inline constexpr unsigned kWarnNoTypeSection = 20;
inline constexpr unsigned kWarnNoType1 = 24;
inline constexpr unsigned kWarnNoType2 = 25;

// Script files.
inline constexpr const char* kScriptSection = "[Norv AG, Script DXP Language]";
inline constexpr const char* kTypeSection = "DXP_Type_Target";
inline constexpr const char* kTypeKey = "Type=";
inline constexpr int kScriptLineMax = 1024;  // characters of a header line looked at; the rest is skipped

// The dialog that asks how a download is stored, and its answers.
inline constexpr const char* kDownloadModeDialog = "Download Mode";
inline constexpr const char* kDefaultsOffChild = "ID_DFTMPOFF";
inline constexpr int kAnswerPermanent = 10;
inline constexpr int kAnswerCancel = 15;
// Download modes as the device interface takes them.
inline constexpr int kModeCancelled = 0;
inline constexpr int kModeTemporary = 1;
inline constexpr int kModePermanent = 2;
inline constexpr int kModeDefaultsOff = 2;  // added to either when the terminal defaults go off
// The one device whose download can switch its terminal defaults off.
inline constexpr const char* kDefaultsOffDeviceId = "18";

// Device modes and commands.
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kModeOperatingData = "14";
inline constexpr const char* kQueryParameters = "3?";
inline constexpr const char* kQueryOperatingData = "4?";
inline constexpr const char* kFactoryDefaultsCommand = "3DF";
inline constexpr const char* kIdentityParameter = "IDt";

// The host-communication parameters a factory reset must not change, in the order they are
// written back.
inline constexpr const char* kEssentialCommParameters[] = {"ETI", "ETG", "ETM", "ETP", "ETA", "ETE", "FTI"};

// The private folder of the kept device settings, below the temporary folder.
inline constexpr const char* kSettingsFilePrefix = "ASS";
inline constexpr const char* kSettingsFileSuffix = ".tmp";

// "AssistInfos" of the read situation, the device procedures and the network scan.
inline constexpr unsigned kMsgAutoSetupRunning = 22;
inline constexpr unsigned kMsgAutoSetupFailed = 23;
inline constexpr unsigned kMsgNoCode = 24;
inline constexpr unsigned kMsgReadingFieldMissing = 25;
inline constexpr unsigned kMsgUnknownCodeId = 27;
inline constexpr unsigned kMsgNoReadingAfterSetup = 29;
inline constexpr unsigned kMsgNoReadDirection = 33;
inline constexpr unsigned kMsgSituationIncomplete = 34;
inline constexpr unsigned kMsgSpeedOutside = 35;
inline constexpr unsigned kMsgModuleWidthOutside = 36;
inline constexpr unsigned kMsgDistancesOutside = 37;
inline constexpr unsigned kMsgFrequencyTooLow = 38;
inline constexpr unsigned kMsgTooFewScans = 39;
inline constexpr unsigned kMsgEnoughScans = 40;
inline constexpr unsigned kMsgSearchFailed = 56;
inline constexpr unsigned kMsgSearchingCode = 75;
inline constexpr unsigned kMsgTeachingBackground = 78;
inline constexpr unsigned kMsgTeachInFailed = 79;
inline constexpr unsigned kMsgAssigningIp = 84;
inline constexpr unsigned kMsgScanningNetwork = 85;

// The read situation: a value the host left out is the smallest positive normal double, not 0.
inline constexpr double kMissingValue = 2.2250738585072014e-308;
inline constexpr double kSpeedMin = 0.01;  // m/s
inline constexpr double kSpeedMax = 10;
inline constexpr const char* kSpeedMinText = "0.01";
inline constexpr const char* kSpeedMaxText = "10";
// Frequency and ratio before a failed computation sets them.
inline constexpr long kFrequencyUnset = -2147483648L;
inline constexpr double kRatioUnset = 2.2250738585072014e-308;
inline constexpr double kTwelvePi = 37.699111848;  // 12 x 3.141592654
inline constexpr double kHalfDegreeInRadians = 0.008726646261111111;

// Configuration lists and the parameters the base writes.
inline constexpr const char* kFocusList = "LKF";
inline constexpr const char* kScanFrequencyParameter = "LKS";
inline constexpr const char* kDistConfCountParameter = "ADA";
inline constexpr long kScanFrequencyPerCharacter = 50;   // "LKS" holds one character c: 50 c - 2250 Hz
inline constexpr long kScanFrequencyOffset = 2250;

// Device procedures.
inline constexpr const char* kModeAutoSetup = "16";
inline constexpr const char* kReadCommand = "2TT";
inline constexpr const char* kBackgroundTeachCommand = "2BG_TEACH";
inline constexpr const char* kAdjustmentQuery = "J?AD";
inline constexpr const char* kAdjustmentMarker = "JAD";
inline constexpr const char* kReplyErr = "ERR";
inline constexpr int kPauseAfterAutoSetupMs = 2000;
inline constexpr int kPauseBeforeReadingMs = 200;
inline constexpr int kFindCodeLowerLimit = 75;

}  // namespace readerbasis
