#pragma once
// Framing bytes, modes, limits, time-outs, message numbers and fixed texts of the device links,
// in one place.

#include <cstdint>

namespace devlink {

// ---- framing and bus bytes
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kRs = 0x1E;

// ---- modes and states of a connection
inline constexpr std::uint8_t kModeSynchron = 1;
inline constexpr std::uint8_t kModeAsyncFramed = 2;
inline constexpr std::uint8_t kModeAsyncAll = 4;
inline constexpr std::uint8_t kStateDisabled = 0;
inline constexpr std::uint8_t kStateEnabled = 1;

// ---- connection types and client types
inline constexpr int kConnectionNone = 0;
inline constexpr int kConnectionSerial = 1;
inline constexpr int kConnectionTcpIp = 2;
inline constexpr int kClientMain = 0;
inline constexpr int kClientAssistant = 1;

// ---- time (milliseconds)
inline constexpr int kLookupMs = 250;             // receive poll
inline constexpr int kInterCharacterMs = 250;     // a reply under way ends after this much silence
inline constexpr int kProbeMs = 100;              // a late character after the request time-out
inline constexpr int kPollReadMs = 0;             // serial poll and drain: only what has arrived
inline constexpr int kFramedReadMs = 10;          // serial framed and unframed reads: wait per call
inline constexpr int kWatchdogPeriodMs = 5000;    // keeps this client's last access at the server fresh
inline constexpr int kWatchdogStopMs = 5000;      // longest wait for the watchdog thread to end
inline constexpr int kSendWaitMs = 1000;          // TCP: one wait for the socket to take more bytes
inline constexpr int kPingWaitMs = 1000;
// A serial port opened just now: a device or a converter powered by the port starts when DTR and
// RTS rise, and a request sent before it is ready is lost.
inline constexpr int kSerialSettleMs = 100;
inline constexpr int kMaxTimerPeriodMs = 0x7FFFFFFF;

// Bus exchange: how long and how often a device is polled before the select is given up.
inline constexpr int kNetworkPollAttempts = 20;
inline constexpr int kNetworkPollBudgetMs = 60000;

// ---- limits
inline constexpr int kMaxAsyncLine = 80;          // serial mode 4: a text is handed on at this length
inline constexpr int kMaxFramedTelegram = 1000;   // a framed read that reaches this is an overflow
inline constexpr int kMaxUnframedRead = 10000;    // serial unframed read: characters per call
inline constexpr int kTcpReceiveBuffer = 8192;
inline constexpr int kTcpSocketBuffer = 65000;
inline constexpr int kNetworkHeader = 4;          // bus reply: characters before the data
inline constexpr int kPingTtl = 255;

// ---- message numbers (texts in "txts.ngw")
inline constexpr unsigned kErrorReadTimeout = 20;
inline constexpr unsigned kWarningNotOwner = 73;
inline constexpr unsigned kWarningPortNotOpen = 74;
inline constexpr unsigned kWarningNoServer = 75;

// ---- fixed texts
inline constexpr const char* kPortNone = "NONE";
inline constexpr const char* kDumpFile = "ser_dump.txt";
inline constexpr const char* kDumpHeader = "Communication PC<->Device";
inline constexpr const char* kDumpReceived = "<<";
inline constexpr const char* kDumpSent = ">>";
inline constexpr const char* kDumpError = "Error: ";
inline constexpr const char* kDumpOverflow = "Telegram too long, discarded";
inline constexpr const char* kComErrorPrefix = "COM Error: ";
inline constexpr const char* kNoSessionBus = "the session bus is not reachable";  // when the bus gives no reason
inline constexpr const char* kComObjectMissing = "Fatal Error: COM Object missing !";
inline constexpr const char* kWatchdogFailed = "Starting watchdog thread for COM potr connection failed";
inline constexpr const char* kNetworkNoAnswer = "Device on the bus did not get ready";
inline constexpr const char* kTcpCreateFailed = "Create TCP/IP failed";
inline constexpr const char* kTcpSockOptFailed = "Set socket option failed";
inline constexpr const char* kTcpSendError = "Error at Send";
inline constexpr const char* kTcpTooLittle = "Too little bytes sent";
inline constexpr const char* kTcpReceiveError = "Receive error";
inline constexpr const char* kTcpCloseFailed = "Close socket failed";
inline constexpr const char* kTcpBadAddress = "Invalid IP address";
inline constexpr const char* kTcpUnknownError = "Unknown winsock error: ";

}  // namespace devlink
