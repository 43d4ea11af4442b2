#pragma once
// Limits, time-outs, result codes and trace texts of the pull client, in one place.

#include <cstdint>

namespace ftpclient {

inline constexpr int kMaxFilesPerCycle = 20;
// A file time at or below this fetches the files of a cycle back to back.
inline constexpr int kFileTimeImmediateMs = 30;

// Time-outs of the session, the control connection and one file.
inline constexpr long kConnectTimeoutMs = 5000;
inline constexpr long kControlReplyTimeoutSec = 5;
inline constexpr int kOpenFileLimitMs = 2000;      // RETR until the first byte
inline constexpr int kReceiveStallLimitMs = 1000;  // no byte for this long during a transfer
inline constexpr int kStopWaitMs = 5000;

// A listing larger than this is not a camera's image folder; it is refused rather than buffered.
inline constexpr std::size_t kMaxListingBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxListingLine = 2048;
inline constexpr std::size_t kMaxRemoteNameLength = 255;

// Last-error values besides libcurl's own codes.
inline constexpr int kErrorOther = 1;
inline constexpr int kErrorFolder = 53;
inline constexpr int kErrorTimeout = 12002;

// Trace levels (log and trace level are equal for the client).
inline constexpr int kLevelError = 1;
inline constexpr int kLevelWarning = 2;
inline constexpr int kLevelInfo = 3;
inline constexpr int kLevelTransfer = 4;

inline constexpr const char* kTraceThreadStarted = "FTP Client Thread started.";
inline constexpr const char* kTraceThreadStopped = "FTP Client Thread stopped.";
inline constexpr const char* kTraceLoggedIn = "FTP Client logged in.";
inline constexpr const char* kTraceLoggedOut = "FTP Client logged out.";
// Only the camera refusing the login reads "Cannot login to server!"; a camera that was never
// reached says so, with the address and port it was looked for at.
inline constexpr const char* kTraceLoginFailed = "Cannot login to server!";
inline constexpr const char* kTraceLoginFailedReasonFormat = "Cannot login to server! %s.";
inline constexpr const char* kTraceUnusableAddressFormat = "Cannot connect to server: the address %s is not usable.";
inline constexpr const char* kTraceNoPingAnswerFormat = "Cannot reach server %s: it does not answer the ping.";
inline constexpr const char* kTraceConnectRefusedFormat = "Cannot connect to server %s:%d: connection refused.";
inline constexpr const char* kTraceUnreachableFormat = "Cannot connect to server %s:%d: host unreachable.";
inline constexpr const char* kTraceConnectTimedOutFormat = "Cannot connect to server %s:%d: no answer in time.";
// The start every one of these traces shares, for whoever looks for a failed cycle start.
inline constexpr const char* kTraceConnectFailedStart = "Cannot connect to server ";
// A failure that came again at every try, said once it changes, ends or the client stops.
inline constexpr const char* kTraceFailureRunFormat = "%s (failed %d times in a row)";
inline constexpr const char* kTraceListFormat = "LIST %d";
inline constexpr const char* kTraceRetrFormat =
    "RETR %s [Size: %s, Time: %u ms (Connect) / %u ms (Transfer) / %u ms (Close), Rate: %.2f Mbit/s]";
inline constexpr const char* kTraceDownloadFailedFormat = "Failed to download %s.";
inline constexpr const char* kTraceDeleFormat = "DELE %s";
inline constexpr const char* kTraceRemoveFailedFormat = "Failed to remove %s on server.";
inline constexpr const char* kTraceUnsafeNameFormat = "Skipped a file with an unusable name: %s";

}  // namespace ftpclient
