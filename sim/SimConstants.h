#pragma once
// Reply texts, limits and time-outs of the simulated devices, kept in one place so that
// the telegrams the tests compare against are spelled exactly once.

#include <chrono>
#include <cstddef>

namespace sim {

// Replies
inline constexpr const char* kReplyErr = "ERR";
inline constexpr const char* kReplyGroupErr = "3ERR";
inline constexpr const char* kReplyBusy = "DEVICE BUSY";
inline constexpr const char* kReplyBusyAfterInvalid = "DEVICE_BUSY";
inline constexpr const char* kReplyNoExternalMemory = "8?PS_102";
inline constexpr const char* kReplyExternalMemory = "8?PS_100";
// What the device says, unasked, when it warns in the middle of a transfer.
inline constexpr const char* kMidTransferSystemMessage = "0042SYS-WARNING TEMPERATURE [7]";

// Telegrams the device knows by their whole text
inline constexpr const char* kSyncTelegram = "11";
inline constexpr const char* kInvalidTestTelegram = "TST_IVLD";
inline constexpr const char* kStorePermanent = "3EEW";
inline constexpr const char* kAutoSetupStart = "2AS_START_BDO";
inline constexpr const char* kAutoSetupStartConfigured = "2AS_START_BDO_CNF";
inline constexpr const char* kAutoSetupRestore = "2AS_RESTORE";
inline constexpr const char* kAutoSetupState = "2AS_STATE";
inline constexpr const char* kAutoSetupFinished = "2AS_STATE1";
inline constexpr const char* kCalibrationFocusWrite = "3OJF";  // arms the measurement at the next "11"
inline constexpr const char* kFactoryDefaults = "3DF";
inline constexpr const char* kTerminalDefaultsOn = "3DFTMPON";
inline constexpr const char* kTerminalDefaultsOff = "3DFTMPOFF";
inline constexpr const char* kAskExternalMemory = "8?PS";
inline constexpr const char* kExternalWrite = "8EXT_W";
inline constexpr const char* kExternalRead = "8EXT_R";
inline constexpr const char* kOpenChannel = "OCHN";
inline constexpr const char* kOwnChannel = "32";
inline constexpr const char* kClosedChannel = "00";
inline constexpr int kReportedNodes = 63;  // the controller's node report covers the whole bus
inline constexpr const char* kRoiTeachIn = "2TEACH_IN_ROI";
inline constexpr const char* kAssignNode = "OSNN";
inline constexpr const char* kSerialHead = "SNR000";  // a member's serial: this and its channel
inline constexpr std::size_t kSerialLength = 8;
inline constexpr const char* kRoiSearching = "ROI_1 SEARCH";  // the camera's message while it searches
// A scripted reply that lets the device give its own answer to that arrival.
inline constexpr const char* kOwnAnswer = "=";
inline constexpr const char* kPictureTriggered = "231";
inline constexpr const char* kPictureImmediate = "230";

// Modes
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParameters = "13";
inline constexpr const char* kModeOperatingData = "14";
inline constexpr const char* kModeExternalMemory = "18";
inline constexpr const char* kControllerOperation = "O1";   // the controller's own mode telegrams
inline constexpr const char* kControllerParameters = "O3";

// Framing and bus bytes
inline constexpr unsigned char kStx = 0x02;
inline constexpr unsigned char kEtx = 0x03;
inline constexpr unsigned char kEot = 0x04;
inline constexpr unsigned char kAck = 0x06;
inline constexpr unsigned char kDc1 = 0x11;
inline constexpr unsigned char kRs = 0x1E;

// Limits
inline constexpr std::size_t kMaxTelegram = 4096;       // longer telegrams are refused, never buffered on
inline constexpr std::size_t kMaxProfileLine = 4096;    // profile and command-file lines
inline constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxUdpDatagram = 5000;
inline constexpr std::size_t kUdpHeader = 16;
inline constexpr std::size_t kMaxUdpPayload = 1000;
inline constexpr std::size_t kMaxImageWidth = 2048;
inline constexpr int kMaxChannels = 100;
inline constexpr int kMaxPendingOutputs = 10000;
inline constexpr std::size_t kMaxReceivedLog = 10000;  // requests kept for receivedTelegrams()

// Time
using Millis = std::chrono::milliseconds;
inline constexpr Millis kUnframedPause{100};   // an unframed client takes one recv as one reply
inline constexpr Millis kSplitPause{150};      // between the halves of a split reply
inline constexpr Millis kImageLinePause{2};

// Ports
inline constexpr int kScanPort = 30718;
inline constexpr int kDefaultTcpPort = 2111;

} // namespace sim
