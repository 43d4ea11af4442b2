#pragma once
// Telegrams, message numbers, time-outs and names of the device functions, in one place.

namespace tools {

// ---- telegrams
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kReplyErr = "ERR";
inline constexpr const char* kReplyBusy = "DEVICE BUSY";
inline constexpr const char* kReadingPrefix = "TT=";  // a reading the device reports before an echo
inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;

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


}  // namespace tools
