#pragma once
// The Ethernet scan and IP configuration: telegram layout, commands, times and the settings that
// point the scan elsewhere (tests, networks where broadcasts are filtered).

#include <cstddef>
#include <cstdint>

namespace enetscan {

inline constexpr int kPort = 30718;                  // the devices' port, both ways
inline constexpr std::size_t kHeader = 16;
inline constexpr std::size_t kMaxPayload = 1000;     // one telegram carries at most this document
inline constexpr std::size_t kMaxReceived = 5000;    // larger datagrams are not ours and are dropped
inline constexpr int kMaxInterfaces = 10;

inline constexpr std::uint8_t kCmdScan = 16;
inline constexpr std::uint8_t kCmdSetIp = 17;
inline constexpr std::uint8_t kReplyOffset = 128;    // a reply's code is its command's plus this
inline constexpr std::uint8_t kReplyScan = kCmdScan + kReplyOffset;
inline constexpr std::uint8_t kReplySetIp = kCmdSetIp + kReplyOffset;
inline constexpr std::uint8_t kOwnEcho = 1;          // verdict: our own broadcast came back

inline constexpr int kCollectMs = 2750;              // how long a scan collects replies
inline constexpr int kReceiveSliceMs = 100;          // each wait for a datagram
inline constexpr int kConfigGraceMs = 10000;         // added to the device's IP-config duration
inline constexpr long long kMaxConfigDurationMs = 60000; // a device asking more is capped

// Messages ("Warnings").
inline constexpr unsigned kMsgConfigSent = 88;
inline constexpr unsigned kMsgScanFailed = 89;
inline constexpr unsigned kMsgPortUnusable = 92;
inline constexpr unsigned kMsgConfigUnconfirmed = 93;
inline constexpr const char* kConfigFailedText = "IP-Config failed due to following error: ";

// Settings ("Settings" key of the settings store).
inline constexpr const char* kSettingTargets = "ScanTargets";   // unicast addresses; empty: broadcast
inline constexpr const char* kSettingPort = "ScanPort";
inline constexpr const char* kSettingLocalPort = "ScanLocalPort"; // 0: any free port

} // namespace enetscan
