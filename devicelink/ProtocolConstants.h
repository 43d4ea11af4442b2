#pragma once
// Telegrams, reply codes, message numbers, limits and time-outs of the device protocol, in one
// place. Telegrams are written without framing; the connection adds the start and stop bytes.

#include <array>
#include <string_view>

namespace protocol {

// ---- telegrams
inline constexpr const char* kModeOperation = "11";
inline constexpr const char* kModeParametrization = "13";
inline constexpr const char* kModeOperatingData = "14";
inline constexpr const char* kModeExternalMemory = "18";
inline constexpr const char* kInvalidTelegram = "TST_IVLD";
inline constexpr const char* kQueryParameters = "3?";
inline constexpr const char* kQueryOperatingData = "4?";
inline constexpr const char* kGroupIdentity = "AQ";
inline constexpr const char* kGroupCameraIdentity = "ID";
inline constexpr const char* kGroupList = "AP";
inline constexpr const char* kGroupHostSettings = "HS";
inline constexpr const char* kOpenChannel = "OCHN";
inline constexpr const char* kOwnChannel = "00";
inline constexpr const char* kClosedChannel = "32";
inline constexpr const char* kDefaultTmpOn = "3DFTMPON";
inline constexpr const char* kDefaultTmpOff = "3DFTMPOFF";
inline constexpr const char* kStorePermanent = "3EEW";
inline constexpr const char* kAskExternalMemory = "8?PS";
inline constexpr const char* kNoExternalMemory = "8?PS_102";
inline constexpr const char* kExternalWrite = "8EXT_W";
inline constexpr const char* kParamStorage = "PAS";
// A write telegram begins with this; the extra lines that do not are never sent.
inline constexpr const char* kWriteTelegramPrefix = "3";

// ---- replies
inline constexpr const char* kReplyErr = "ERR";
inline constexpr const char* kReplyGroupErr = "3ERR";
inline constexpr const char* kReplyBusy = "DEVICE_BUSY";
inline constexpr char kAck = 0x06;
inline constexpr const char* kSystemMessageMark = "SYS-";

// ---- device type codes and IDs
inline constexpr const char* kCameraLineCode = "12";
inline constexpr const char* kCameraAreaCode = "17";
inline constexpr const char* kControllerId = "C4";
inline constexpr const char* kUnknownId = "00";
inline constexpr const char* kProfileDeviceId = "18";  // the one family that wants "3DFTMPON" after identification
inline constexpr std::array<const char*, 3> kThreeLineCameras = {"MPT172-3L", "MPT174-3L", "MPT170-3L"};

// ---- status display children of the main frame
inline constexpr const char* kChildOffline = "OFFLINE";
inline constexpr const char* kChildNoConnect = "NOCONNECT";
inline constexpr const char* kChildConnect = "CONNECT";
inline constexpr const char* kChildReceive = "ID_REC_SIGN";
inline constexpr const char* kChildSend = "ID_SND_SIGN";
inline constexpr const char* kChildGeneralState = "ID_GENERAL_STATE";

// ---- limits
inline constexpr int kMaxExtraReplies = 5;  // further replies read while waiting for a match
// System messages read past while a group's reply is awaited; a device that sends more is out of step.
inline constexpr int kMaxSystemMessagesPerReply = 3;
inline constexpr int kMaxSameReplies = 100;  // bound for loops over a device that keeps talking
inline constexpr int kSyncPauseMs = 100;
inline constexpr int kSysMsgShowMs = 10000;
inline constexpr int kImageLineFraming = 12;  // 4 start bytes, 4 length bytes, 4 end bytes
inline constexpr unsigned char kImageStart = 0x02;
inline constexpr unsigned char kImageEnd = 0x03;
inline constexpr unsigned long kStoreTimeoutMs = 50000;
inline constexpr long long kSysMsgLogMaxBytes = 256 * 1024;
// The log's file name, and the prefix of the private temporary folder it falls back to.
inline constexpr const char* kSysMsgLogName = "SYS_MSG.LOG";
inline constexpr const char* kSysMsgLogFallbackPrefix = "dxpsetup";
inline constexpr int kValidBitIndex = 4;   // in the reply to the group list "3?AP"
inline constexpr int kGroupListStart = 8;  // the comma-separated groups of that reply

// ---- message numbers (sections "Errors" and "Warnings")
namespace err {
inline constexpr unsigned kFillUpA = 14, kFillUpB = 17, kFillUpC = 54, kFillUpD = 55;
inline constexpr unsigned kWrongDeviceA = 21, kWrongDeviceB = 22, kWrongDeviceC = 23, kWrongDeviceD = 26;
inline constexpr unsigned kValidBit = 24;
inline constexpr unsigned kNotStored = 73;
}  // namespace err
namespace warn {
inline constexpr unsigned kDownloading = 7, kUploading = 9, kValuesRefused = 11;
inline constexpr unsigned kExtraKnownA = 30, kExtraKnownB = 31, kExtraKnownC = 32;
inline constexpr unsigned kExtraErrA = 33, kExtraErrB = 34;
inline constexpr unsigned kExtraLine = 35, kExtraLineNoList = 36, kExtraGroups = 37;
inline constexpr unsigned kStoring = 43, kExternalStoring = 56;
inline constexpr unsigned kOldSwA = 58, kOldSwB = 59, kOldSwC = 60;
inline constexpr unsigned kGatewayOpen = 62, kGatewayClose = 63;
inline constexpr unsigned kOffendingParam = 72, kTransferBroken = 83;
inline constexpr unsigned kExtrasNotSent = 110;
}  // namespace warn

// The answer of a notice that applies to every following notice of its kind.
inline constexpr int kAnswerForAll = 17;

}  // namespace protocol
