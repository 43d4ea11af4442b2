#pragma once
// Names, message numbers, limits and timings of the main program in one place.

namespace app {

// ---- files and dialogs
inline constexpr const char* kMainResourceFile = "dxpmain.cgw";
inline constexpr const char* kDllResourceFile = "dxpdll.cgw";
inline constexpr const char* kMessageFile = "txts.ngw";
inline constexpr const char* kIniFile = "dxpmain.ini";
inline constexpr const char* kMainDialog = "AF";
inline constexpr const char* kBitmapFolder = "bitmaps";
inline constexpr const char* kAssistantProgram = "DXPAssistant";

// ---- start-up
// The argument vector holds this many entries, the program path included; more are ignored.
inline constexpr int kMaxArguments = 128;
inline constexpr const char* kVersionText = "V 5.2";
inline constexpr const char* kSplashTextPrefix = "DXP Setup Version ";
// The version line of the splash: its start, height and the angle it runs at.
inline constexpr int kSplashTextX = 670;
inline constexpr int kSplashTextY = 490;
inline constexpr int kSplashTextAngle = 90;
inline constexpr int kSplashTextHeight = 19;

// ---- exit codes
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoKit = 1;
inline constexpr int kExitNoMainWindow = 2;
inline constexpr int kExitUnexpectedError = 3;

// ---- main frame
inline constexpr int kFirstTimerMs = 2000;    // the splash goes at the first tick
inline constexpr int kTitleTimerMs = 1000;    // later ticks rebuild the title
inline constexpr int kPlacementLimit = 2000;  // a stored placement at or beyond it is ignored
inline constexpr int kDefaultTreeWidth = 200;
inline constexpr int kWelcomeOffsetX = 30;
inline constexpr int kWelcomeOffsetY = 70;
inline constexpr int kStatusBarMargin = 30;
inline constexpr int kDeviceViewX = 10;
inline constexpr int kDeviceViewY = 10;
inline constexpr int kRecentEntries = 10;

// ---- answers of the kit's boxes and dialogs
inline constexpr int kAnswerOk = 6;
inline constexpr int kAnswerYes = 10;
inline constexpr int kAnswerCancel = 15;
inline constexpr int kAnswerNo = 17;
inline constexpr int kButtonsYesNo = 0x4200;
inline constexpr int kButtonsYesNoCancel = 0x14200;

// ---- message numbers (section "Errors", "Warnings", "SetupInfos")
inline constexpr unsigned kErrFileNotWritten = 4;
inline constexpr unsigned kErrFileMissing = 5;
inline constexpr unsigned kErrDefaultsUnreadable = 6;
inline constexpr unsigned kErrNoScriptHeader = 11;
inline constexpr unsigned kErrScriptNotRead = 13;
inline constexpr unsigned kErrNoDialogFile = 31;
inline constexpr unsigned kErrNoDeviceDescriptions = 32;
inline constexpr unsigned kErrScriptTypeTitle = 41;
inline constexpr unsigned kErrCannotOpen = 74;
inline constexpr unsigned kWarnFactoryDefaults = 12;
inline constexpr unsigned kWarnLoadingDevice = 16;
inline constexpr unsigned kWarnScriptLoaded = 19;
inline constexpr unsigned kWarnNoTargetSection = 20;
inline constexpr unsigned kWarnOtherDevice1 = 21;
inline constexpr unsigned kWarnOtherDevice2 = 22;
inline constexpr unsigned kWarnOtherDevice3 = 23;
inline constexpr unsigned kWarnNoType1 = 24;
inline constexpr unsigned kWarnNoType2 = 25;
inline constexpr unsigned kWarnSaveQuestion1 = 51;
// The second line of the save question: the script by name, with its project when there is one;
// without a script, a new one.
inline constexpr unsigned kWarnSaveToScript = 105;
inline constexpr unsigned kWarnSaveToProjectScript = 106;
inline constexpr unsigned kWarnSaveToNewScript = 107;
inline constexpr unsigned kWarnAssistantOtherDevice = 108;
// A script of another device type that the user chose not to open; the assistant's settings for
// another family than the document's when no device has said which it is.
inline constexpr unsigned kWarnOtherTypeDeclined = 111;
inline constexpr unsigned kWarnAssistantOtherDocument = 112;
// "SetupInfos": a one-field entry without a field; operating data without their dialog.
inline constexpr unsigned kInfoNoCurrentField = 150;
inline constexpr unsigned kInfoNoOperatingDataDialog = 151;
// "SetupInfos": Download and Upload while no device type is chosen (after File > Close).
inline constexpr unsigned kInfoNothingToDownload = 200;
inline constexpr unsigned kInfoNoDeviceToUpload = 201;
inline constexpr unsigned kInfoChooseMemberToUpload = 202;
inline constexpr unsigned kWarnAssistantLoading = 67;
inline constexpr unsigned kWarnAssistantFailed = 68;
inline constexpr unsigned kWarnUnknownType = 87;
inline constexpr unsigned kInfoNoParameterMode = 83;
// ---- connection dialogs
inline constexpr const char* kInterfaceDialog = "InterfaceOptions";
inline constexpr const char* kCanThroughDialog = "NetworkChannelSelect";
inline constexpr const char* kDetectDialog = "Auto Detect";
inline constexpr const char* kCanThroughParameter = "CHNCANTHROUGH";
inline constexpr const char* kNoCanChannel = "00";
inline constexpr const char* kPortParameter = "COMID";
inline constexpr const char* kAutoBaudTitle = "AutoBaud Detect";
inline constexpr const char* kNetworkDetectTitle = "Network Detect";

// ---- transfers with the device
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kModeOperatingData = "14";
inline constexpr const char* kQueryOperatingData = "4?";
inline constexpr const char* kProjectTransferStart = "O3";
inline constexpr const char* kProjectTransferEnd = "O1";
inline constexpr const char* kDownloadModeDialog = "Download Mode";
inline constexpr int kAnswerPermanent = 10;
inline constexpr int kAnswerTemporary = 17;
inline constexpr unsigned kWarnInterfaceChanged = 5;
inline constexpr unsigned kWarnSerialOnly = 86;
inline constexpr unsigned kErrDetectFound = 18;
inline constexpr unsigned kErrDetectUpload = 19;
inline constexpr unsigned kErrNotDownloaded = 86;
inline constexpr unsigned kInfoNotWritten = 53;
inline constexpr unsigned kInfoNotRead = 54;
// Messages of the main program that no other number covers (shown on stderr and in a box).
inline constexpr unsigned kMsgUploadFailed = 560;
// The image-transfer program started from the device functions.
inline constexpr const char* kPictureDropSetting = "PictureDropProgram";
inline constexpr const char* kPictureDropName = "picturedrop";
inline constexpr const char* kPictureDropInBuildTree = "../imagetransfer/app/picturedrop";
inline constexpr unsigned kErrPictureDropStart = 480;  // "Errors": "... %1 could not be started."
// The device-function window's questions afterwards ("SetupInfos").
inline constexpr const char* kDeviceFunctionsTitle = "Device Functions";
inline constexpr unsigned kInfFunctionsUpload1 = 21;
inline constexpr unsigned kInfFunctionsUpload2 = 22;
inline constexpr unsigned kInfFunctionsDownload1 = 23;
inline constexpr unsigned kInfFunctionsDownload2 = 24;
inline constexpr unsigned kInfFunctionsProjectUpload = 73;
inline constexpr unsigned kInfFunctionsProjectDetect = 74;

// ---- About, the settings editor and the sibling programs
inline constexpr const char* kAboutDialog = "About";
inline constexpr const char* kEditInitFileDialog = "EditInitFile";
inline constexpr int kAboutStartDelayMs = 500;  // the link's program starts once the wait cursor shows
inline constexpr unsigned kErrSettingsUnreadable = 540;  // "Errors": the settings file %1 cannot be read
inline constexpr unsigned kErrProfileBroken = 620;  // "Errors": "%1" the profile; its messages follow
inline constexpr unsigned kErrProfileMoreLines = 621;  // "Errors": "%1" the messages not listed
inline constexpr unsigned kErrSettingsRefused = 650;  // "Errors": "%1" the ini file, "%2" the longest time-out
inline constexpr const char* kAssistantSetting = "AssistantProgram";
inline constexpr const char* kAssistantOutputFile = "~ASSITMP.SCL";
inline constexpr const char* kAssistantOutputOption = "/OUTPUT";
inline constexpr const char* kAssistantIniOption = "/INI";
inline constexpr int kProgramPollMs = 500;  // the longest look of the waits for the assistant and a tool
inline constexpr unsigned kWarnAssistantNotStarted = 64;  // the system's error number follows
inline constexpr unsigned kWarnAssistantNoResult = 65;
inline constexpr unsigned kInfoAssistantRunning = 55;
inline constexpr const char* kToolNotStarted = "Tool cannot be started ! Error: ";
inline constexpr const char* kToolsMenu = "ID_TOOLS";
inline constexpr const char* kToolItemPrefix = "TOOL";
inline constexpr const char* kToolSeparator = "$";
inline constexpr int kToolEntries = 10;
inline constexpr const char* kPictureDropErrorTitle = "ShellExecute Error";
inline constexpr const char* kPictureDropNotFound = "PictureDrop is not found !";
inline constexpr const char* kPictureDropOutOfMemory = "System is out of Memory";
inline constexpr const char* kPictureDropFailed = "Problem with executing of PictureDrop";
// The parameter export: a text file of telegrams.
inline constexpr const char* kExportFilter = "Text files (*.txt) |*.txt|All files(*.*)|*";
inline constexpr unsigned kInfoExportTitle = 97;
inline constexpr unsigned kInfoExportWritten = 98;
inline constexpr char kTelegramStart = 0x02;
inline constexpr char kTelegramStop = 0x03;

}  // namespace app
