#pragma once
// Telegrams, message numbers, time-outs and names of the device functions, in one place.

#include <cstddef>

namespace tools {

// ---- telegrams
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kReplyErr = "ERR";
inline constexpr const char* kReplyBusy = "DEVICE BUSY";
inline constexpr const char* kReadingPrefix = "TT=";  // a reading the device reports before an echo

// ---- page command names, in the order of the handler's table
inline constexpr const char* kCmdTriggerOn1 = "21";
inline constexpr const char* kCmdTriggerOff1 = "22";
inline constexpr const char* kCmdTeachInRoi = "2TEACH_IN_ROI";
inline constexpr const char* kCmdTriggerOnOff = "TRIGGER_ON_OFF";
inline constexpr const char* kCmdEnd = "2END";
inline constexpr const char* kCmdBegin = "2BEGIN";
inline constexpr const char* kCmdTriggerOn = "2TRIGGER_ON";
inline constexpr const char* kCmdTriggerOff = "2TRIGGER_OFF";
inline constexpr const char* kCmdResetCodeProp = "ResetCodeProp";
inline constexpr const char* kCmdConnectToDevice = "CONNECT_TO_DEVICE";
inline constexpr const char* kCmdAutoSetup = "2AS_START_BDO";
inline constexpr const char* kCmdAutoSetupDownload = "2AS_START_BDO_CNF";
inline constexpr const char* kCmdAutoSetupCancel = "2AS_CANCEL";
inline constexpr const char* kCmdCopyDps = "Copy_DPS";
inline constexpr const char* kCmdDeleteImages = "2DEL_IMG";
inline constexpr const char* kCmdCopyImages = "2GET_IMG";
inline constexpr const char* kCmdSetTime = "2SET_TIME";

// ---- camera families (auto-setup, the image-transfer program)
inline constexpr const char* kCameraIds[] = {"17", "12"};
inline constexpr const char* kCameraIdPart = "MPT1";

// ---- the parametrisation bracket: every request time-out while it is open
inline constexpr unsigned kBracketTimeoutMs = 10000;

// ---- message numbers
inline constexpr unsigned kErrRefused = 79;       // "Errors": the device refused
inline constexpr unsigned kErrBusy = 80;          // "Errors": the device is busy
inline constexpr unsigned kErrNoAnswer = 81;      // "Errors": no or an unexpected answer
inline constexpr unsigned kErrNoConnection = 83;  // "Errors": no usable connection
inline constexpr unsigned kErrNotAccepted = 84;   // "Errors": the command was not accepted
inline constexpr unsigned kInfTrigger1On = 118;   // "SetupInfos"
inline constexpr unsigned kInfTrigger1Off = 119;
inline constexpr unsigned kInfTriggerDone = 120;
inline constexpr unsigned kInfBegin = 124;
inline constexpr unsigned kInfEnd = 126;
inline constexpr unsigned kInfNoAnswerIn = 140;   // "The device did not answer within %1 ms."
inline constexpr unsigned kInfNotStored = 141;    // "The settings could not be stored permanently."


// ---- the device-function window and its wizards
inline constexpr const char* kFuncDialog = "DeviceFunctions";
inline constexpr const char* kFuncPopup = "FuncPopup";
inline constexpr const char* kChooseConfigurationDialog = "Choose Configuration";
inline constexpr const char* kSelectMembersDialog = "SelectNetworkMembersQZT";
inline constexpr const char* kConfigurationCommand = "2AA";
inline constexpr int kConfigurationCount = 8;
inline constexpr int kConfigurationPauseMs = 500;
inline constexpr int kNetworkMembers = 24;  // items "01".."24" of the member dialog
inline constexpr const char* kControllerItem = "WQE";
inline constexpr const char* kMemberSeparators = " \t\r\n";
inline constexpr const char* kGatewaySeparator = ";";
inline constexpr int kFuncTimerMs = 100;
// Whole telegrams are assembled from what the link hands on; a frame that grows past this is
// garbage and dropped, never a bigger buffer.
inline constexpr int kMaxAssembledTelegram = 4096;
// Replies kept for the waits since the last send.
inline constexpr std::size_t kMaxKeptReplies = 256;
// An unbounded wait looks again this often (it is a slice of the event loop, not a time-out).
inline constexpr int kWaitSliceMs = 1000;
// After the window was hidden a run may still send these: they put the device back.
inline constexpr const char* kSendAfterCancel[] = {"11", "OCHN00", "OCHN32"};

// Answer codes of the wizards' message buttons.
inline constexpr int kAnswerOk = 6;
inline constexpr int kAnswerCancel = 15;
inline constexpr int kAnswerNext = 8;
inline constexpr int kAnswerYes = 10;
inline constexpr int kAnswerNo = 17;
// Button mask of a message.
inline constexpr int kMaskYesNo = 8;
inline constexpr int kMaskCancel = 4;
inline constexpr int kMaskNext = 2;
inline constexpr int kMaskOk = 1;

// Result bits of the window for its opener.
inline constexpr unsigned kResultUpload = 1;
inline constexpr unsigned kResultDownload = 2;
inline constexpr unsigned kResultProject = 4;

inline constexpr unsigned kInfIdle = 1;             // "SetupInfos"

// ---- the wizards: telegrams
inline constexpr const char* kModeAutosetup = "16";
inline constexpr const char* kModeCPLimits = "1K";
inline constexpr const char* kModeAdjusting = "1J";
inline constexpr const char* kModePercentage = "12";
inline constexpr const char* kCmdReading = "2TT";
inline constexpr const char* kReplyReading = "TT";
inline constexpr const char* kReadingQuality = "CS=";
inline constexpr int kReadingQualityDigits = 3;
inline constexpr int kReadingQualityGood = 20;     // a setup below this quality failed
inline constexpr const char* kControllerId = "C4";  // the network controller: members to choose
inline constexpr const char* kMemberListParam = "OML";
inline constexpr const char* kCmdBackgroundTeachIn = "2BG_TEACH";
inline constexpr const char* kReplyBackgroundTeachInErr = "2BG_TEACH_ERR";
inline constexpr const char* kCmdBackgroundReset = "3DB";
inline constexpr const char* kCmdClearCMC = "3CMC_CLEAR";
inline constexpr const char* kCmdFactoryDefaults = "3DF";  // unless the family has its own
inline constexpr const char* kReplyClearCMC = "3CMC_";
inline constexpr const char* kReplyClearCMCErr = "3ERR_CLEAR";
inline constexpr const char* kVerifyTypeParam = "CVT";
inline constexpr const char* kCmdVerifyType = "3CVT";
inline constexpr const char* kCmdTeachInStart = "2TE";
inline constexpr const char* kCmdTeachInStop = "2TS";
inline constexpr const char* kCmdMatchCodeKeep = "3CVA1";
inline constexpr const char* kCmdMatchCodeDrop = "3CVA0";
inline constexpr const char* kSearchingText = "Searching for Barcode";
inline constexpr const char* kGeometryStart = "21";
inline constexpr const char* kGeometryStartTail = "1111111000";
inline constexpr const char* kGeometryQuery = "2?1";
inline constexpr const char* kGeometryReply = "21";
inline constexpr int kGeometryReplyLength = 7;
inline constexpr const char* kGeometryStop = "22";
inline constexpr const char* kGeometryNotExecuted = "TeachIn not executed";
inline constexpr const char* kProjectResultDialog = "Project Result";
inline constexpr const char* kProjectResultList = "ID_RES_LIST";
// ---- the wizards: pauses the device needs
inline constexpr int kModeSwitchPauseMs = 300;
inline constexpr int kAutosetupSettlePauseMs = 2000;
inline constexpr int kGeometryQueryPauseMs = 500;

// ---- the wizards: "SetupInfos"
inline constexpr unsigned kInfAutosetupIntro = 2;
inline constexpr unsigned kInfAutosetupGoOn = 3;
inline constexpr unsigned kInfAutosetupRunning = 4;
inline constexpr unsigned kInfAutosetupReading = 5;
inline constexpr unsigned kInfAutosetupFailed = 6;
inline constexpr unsigned kInfAutosetupDone = 7;
inline constexpr unsigned kInfCPLimits = 8;
inline constexpr unsigned kInfAdjusting = 9;
inline constexpr unsigned kInfBackgroundRunning = 10;
inline constexpr unsigned kInfBackgroundDone = 11;
inline constexpr unsigned kInfBackgroundRefused = 12;
inline constexpr unsigned kInfBackgroundFailed = 13;
inline constexpr unsigned kInfMatchCodeRead = 18;
inline constexpr unsigned kInfMatchCodeKeep = 19;
inline constexpr unsigned kInfVerifyType = 20;
inline constexpr unsigned kInfNotRead = 54;  // "%1 could not be read from the device."
inline constexpr unsigned kInfGeometryPrepare = 59;
inline constexpr unsigned kInfGeometryRunning = 60;
inline constexpr unsigned kInfGeometryCollect = 61;
inline constexpr unsigned kInfGeometryOk = 62;
inline constexpr unsigned kInfGeometryStop = 63;
inline constexpr unsigned kInfGeometryStart = 64;
inline constexpr unsigned kInfGeometryNoGateway = 65;
inline constexpr unsigned kInfGeometryMembers = 66;
inline constexpr unsigned kInfGeometryListTitle = 67;
inline constexpr unsigned kInfGeometryTitle = 68;
inline constexpr unsigned kInfGeometryNoMembers = 190;  // the controller's member list names none
inline constexpr unsigned kInfGeometryNotController = 210;  // the device type as %1
inline constexpr unsigned kInfPercentage = 76;
inline constexpr unsigned kInfAdjustingMembers = 84;
inline constexpr unsigned kInfReadingMembers = 85;
inline constexpr unsigned kInfDeviceBusy = 93;
inline constexpr unsigned kInfClearDone = 94;
inline constexpr unsigned kInfClearRefused = 95;
inline constexpr unsigned kInfClearFailed = 96;
inline constexpr unsigned kInfDefaultsFailed = 99;
inline constexpr unsigned kInfDefaultsDone = 100;
inline constexpr unsigned kErrNoVerifyType = 483;   // "Errors": no "CVT" to teach a match code in
inline constexpr unsigned kErrNoResultDialog = 484; // "Errors": the result dialog or its list is missing
inline constexpr unsigned kErrCallbacksFull = 482;  // "Errors": the window cannot take in replies

// ---- the network wizards: telegrams, texts
inline constexpr const char* kCmdControllerChannel = "OCHN32";  // the controller's own channel
inline constexpr const char* kModeNetwork = "1S";
inline constexpr const char* kCmdDetectMembers = "O?AD";
inline constexpr const char* kReplyDetectMembers = "OAD";
inline constexpr const char* kCmdStoreMembers = "3OML";
inline constexpr const char* kCmdNodeReport = "O?ND";
inline constexpr const char* kLastNodeReport = "Node 63";
inline constexpr const char* kDetectStartText = "...";
inline constexpr unsigned kInfDetectRunning = 14;    // "SetupInfos"
inline constexpr unsigned kInfDetectFailed = 15;
inline constexpr unsigned kInfDetectQuestion = 16;
inline constexpr unsigned kInfDetectStore = 17;
inline constexpr unsigned kInfOldMembers = 70;
inline constexpr unsigned kInfNewMembers = 71;
inline constexpr unsigned kInfAnalysing = 81;

// ---- the copy wizards
inline constexpr const char* kModeExternalMemory = "18";
inline constexpr const char* kCmdCopyToExternal = "8EXT_W";
inline constexpr const char* kCmdCopyFromExternal = "8EXT_R";
inline constexpr const char* kCopySucceeded = "Copying of parameters succeeded";
inline constexpr unsigned kInfCopyFailed = 56;       // "SetupInfos"
inline constexpr unsigned kInfCopyingToExternal = 57;
inline constexpr unsigned kInfCopyingFromExternal = 58;

// ---- the image and clock commands
inline constexpr int kImageTransferStartMs = 10000;
inline constexpr const char* kFallbackTimeText = "00:00:00 01.01.1970";
inline constexpr unsigned kInfTimeSent = 137;        // "SetupInfos": %1 the time sent
inline constexpr unsigned kInfCopyingImages = 138;   // "SetupInfos"

// ---- the trigger cycle and the ROI teach-in
inline constexpr const char* kLtiParam = "LTI";
inline constexpr const char* kLtiForCycle = "1";
inline constexpr unsigned long kCycleProbeTimeoutMs = 1000;  // set only to learn the current one
inline constexpr unsigned long kCycleTimeoutFactor = 3;
inline constexpr int kCyclePauseMs = 1500;
inline constexpr int kRestoreRetryPauseMs = 500;
inline constexpr int kRestoreAttempts = 10;
inline constexpr int kTeachInPauseMs = 5000;
inline constexpr const char* kTeachInDevice = "MPT175";
inline constexpr const char* kTeachInPrepareText = "Preparing for ROI Teach-in";
inline constexpr const char* kTeachInFinishText = "Finishing ROI Teach-in";
inline constexpr const char* kTeachInNoRead = "NOREAD";
inline constexpr const char* kTeachInNoCode = "_0";
inline constexpr const char* kTeachInValues = ",";
inline constexpr const char* kRoiPage = "Edit ROI settings";
inline constexpr const char* kRoiPageControl = "RI0N";
inline constexpr unsigned kErrCycleRefused = 82;     // "Errors": the device refused the teach-in or mode
inline constexpr unsigned kErrNotTeachInDevice = 85; // "Errors": only the MPT175 teaches its ROI in
inline constexpr unsigned kInfRoiRunning = 121;      // "SetupInfos"
inline constexpr unsigned kInfRoiTaught = 122;
inline constexpr unsigned kInfRoiNotTaught = 123;

// ---- the commands on the PC side
inline constexpr int kDpsSets = 4;
inline constexpr int kDpsRows = 22;
inline constexpr const char* kDpsSetSeparator = "_";
inline constexpr const char* kDpsPage = "Edit DPS";
inline constexpr const char* kDpsPageControl = "DPbH";
inline constexpr const char* kDpsTitle = "DPS";
inline constexpr int kButtonsYesNo = 0x4200;
inline constexpr const char* kCodeFileSuffix = "_code";
inline constexpr int kTargetProfile = 1;  // a command file read into the profile values
inline constexpr int kTargetCurrent = 0;  // ... into the defaults and current values
inline constexpr unsigned kWarnDpsUnsaved = 90;      // "Warnings": %1 from, %2 to
inline constexpr unsigned kWarnDpsCopying = 91;      // "Warnings": %1 from, %2 to
inline constexpr unsigned kErrFileNotRead = 6;       // "Errors"
inline constexpr unsigned kErrMissingElement = 481;  // "Errors": %1 the dialog, %2 its element
inline constexpr unsigned kErrDpsSets = 563;         // "Errors": %1 the argument

// ---- the network initialisation and its node table
inline constexpr const char* kNodeTableDialog = "InitQZT";
inline constexpr const char* kNodeTable = "ID_TABLE";
inline constexpr const char* kNodeEdit = "ID_NODE";
inline constexpr const char* kSerialEdit = "ID_SNR";
inline constexpr const char* kNodeRowSeparator = "|";
inline constexpr int kFirstNode = 1;
inline constexpr int kLastNode = 24;
inline constexpr int kSerialLength = 8;
inline constexpr const char* kColourValid = "black";
inline constexpr const char* kColourInvalid = "red";
inline constexpr const char* kColourField = "white";
inline constexpr const char* kNtiSelectorDialog = "IDD_FILESELECTOR";
inline constexpr int kNtiSelectorOpen = 0;
inline constexpr int kNtiSelectorSave = 1;
inline constexpr const char* kNtiFilter = "NTI files(*.nti)|*.nti|All files(*.*)|*";
inline constexpr int kMaxSkippedText = 2000;  // the rows named after a load, at most
inline constexpr const char* kCmdAssignNode = "OSNN";
inline constexpr const char* kAssignSerialMark = "S";
inline constexpr const char* kReplyAssignNode = "OSN";
inline constexpr const char* kReplyNodeExists = "N_EXISTING";
inline constexpr const char* kReplySerialUnknown = "S_NOT_EXISTING";
inline constexpr const char* kAssignUnknownError = "Unknown error occured setting Node ";
inline constexpr unsigned kInfInitStart = 26;        // "SetupInfos"
inline constexpr unsigned kInfInitRefused = 27;
inline constexpr unsigned kInfInitWithErrors = 28;
inline constexpr unsigned kInfInitDone = 29;         // %1 a line break
inline constexpr unsigned kInfAssigning = 37;
inline constexpr unsigned kInfNodeExists = 38;       // %1 the node
inline constexpr unsigned kInfSerialUnknown = 39;    // %1 the serial number
inline constexpr unsigned kInfInitEnding = 40;
inline constexpr unsigned kInfNtiOpenTitle = 41;
inline constexpr unsigned kInfNtiNoSection = 42;
inline constexpr unsigned kInfNtiSaveTitle = 43;
inline constexpr unsigned kErrFileNotWritten = 51;   // "Errors": followed by the file
inline constexpr unsigned kErrNtiUnreadable = 606;   // "Errors": %1 the file
inline constexpr unsigned kErrNtiRowsSkipped = 607;  // "Errors": %1 the file, the rows follow

// ---- the terminal
inline constexpr const char* kTerminalDialog = "Terminal";
// Where the command field stands in the two layouts (the extended one leaves room for the start
// character's list on its left).
inline constexpr int kTerminalExtendedRect[4] = {108, 17, 330, 25};
inline constexpr int kTerminalNormalRect[4] = {53, 17, 440, 25};
inline constexpr const char* kTerminalDefaultStart = "STX";
inline constexpr const char* kTerminalDefaultStop = "ETX";
inline constexpr const char* kTerminalDevFuncButton = "ID_DEV_FUNC";
// The run's result with which the terminal hands over to the device-function window.
inline constexpr int kTerminalResultDeviceFunctions = 8;
inline constexpr unsigned kWarnTerminalColumns = 38;    // "Warnings": the list's column titles
inline constexpr unsigned kWarnConfigurationTitle = 46; // "Warnings": title of the configuration choice
inline constexpr unsigned kInfDisplayStopped = 77;      // "SetupInfos": list line, display stopped
inline constexpr unsigned kInfResumeButton = 78;        // "SetupInfos": the button resumes
inline constexpr unsigned kInfStopButton = 79;          // "SetupInfos": the button stops
inline constexpr unsigned kInfDisplayResumed = 80;      // "SetupInfos": list line, display resumed

// ---- the macro player
inline constexpr const char* kMacroDialog = "MacroDialog";
inline constexpr const char* kMacroToggle = "MACROPLAYER";  // the frame's menu toggle
inline constexpr const char* kMacroTitle = "Macro Player";
inline constexpr const char* kMacroSelectorTitle = "Open macro file";
inline constexpr const char* kMacroFilter = "Macro files(*.mac)|*.mac|All files(*.*)|*";
inline constexpr const char* kMacroPathSetting = "MacroPath";
// The program that edits macros, started by its exact path with the file as its one argument;
// empty: the desktop's opener.
inline constexpr const char* kMacroEditorSetting = "MacroEditor";
inline constexpr const char* kDesktopOpener = "xdg-open";
inline constexpr int kMacroPassMs = 10;  // a wait's pass, and the pause after every line
inline constexpr unsigned kErrMacroLinesTooLong = 505;  // "Errors": %1 the line numbers
inline constexpr unsigned kErrMacroLineNotSent = 660;  // "Errors": %1 the line number
// The editor's start errors, fixed texts.
inline constexpr const char* kEditorOutOfMemory = "System is out of Memory";
inline constexpr const char* kEditorNotFound = "'%1' is not found !";
inline constexpr const char* kEditorFailed = "Problem with executing of %1";

}  // namespace tools
