#pragma once
// Reply texts, limits and time-outs of the FTP server in one place. Cameras parse the replies line by
// line, so every text here is part of the wire interface and must stay byte for byte as it is.

#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/AppPaths.h"

#include <cstddef>

#include <sys/socket.h>

namespace ftp {

// Replies of the control connection.
inline constexpr const char* kReplyGreetingPrefix = "220 ";
inline constexpr const char* kReplyTooManyUsers = "421 Too many users are connected, please try again later.";
inline constexpr const char* kReplyGoingOffline = "421 Server is going offline.";
inline constexpr const char* kReplyTimedOut = "426 Connection timed out, aborting transfer.";
inline constexpr const char* kReplyUnknownCommand = "500 Syntax error, command unrecognized.";
inline constexpr const char* kReplyLineTooLong = "500 Command line too long (more than 4096 bytes).";
inline constexpr const char* kReplySyntaxError = "501 Syntax error";
inline constexpr const char* kReplyLoginFirst = "530 Please log in with USER and PASS first.";
inline constexpr const char* kReplyPasswordRequiredFor = "331 Password required for ";
inline constexpr const char* kReplyBadSequence = "503 Bad sequence of commands.";
inline constexpr const char* kReplyBadSequenceRename = "503 Bad sequence of commands!";
inline constexpr const char* kReplyLoginIncorrect = "530 Login or password incorrect!";
inline constexpr const char* kReplyLoggedOn = "230 Logged on";
inline constexpr const char* kReplyCwdOkPrefix = "250 CWD successful. ";
inline constexpr const char* kReplyCwdFailedPrefix = "550 CWD failed. ";
inline constexpr const char* kReplyCwdDenied = ": Permission denied.";
inline constexpr const char* kReplyCwdNotFound = ": directory not found.";
inline constexpr const char* kReplyIsCurrentDirectory = " is current directory.";
inline constexpr const char* kReplyPortOk = "200 Port command successful";
inline constexpr const char* kReplyIllegalPort = "500 Illegal PORT command.";
inline constexpr const char* kReplyPasvFormat = "227 Entering Passive Mode (%s,%d,%d)";
inline constexpr const char* kReplyTypeSetPrefix = "200 Type set to ";
inline constexpr const char* kReplyTypeNotSupported = "504 Command not implemented for that parameter.";
inline constexpr const char* kReplyNotImplemented = "502 Command not implemented.";
inline constexpr const char* kReplyPermissionDenied = "550 Permission denied";
inline constexpr const char* kReplyFileNotFound = "550 File not found";
inline constexpr const char* kReplyDirectoryNotFound = "550 Directory not found";
inline constexpr const char* kReplyFilenameInvalid = "550 Filename invalid";
inline constexpr const char* kReplyFileDeleted = "250 File deleted successfully";
inline constexpr const char* kReplyDeleteFileError = "450 Internal error deleting the file.";
inline constexpr const char* kReplyDirectoryDeleted = "250 Directory deleted successfully";
inline constexpr const char* kReplyDirectoryNotEmpty = "550 Directory not empty.";
inline constexpr const char* kReplyDeleteDirectoryError = "450 Internal error deleting the directory.";
inline constexpr const char* kReplyDirectoryExists = "550 Directory already exists";
inline constexpr const char* kReplyCreateDirDenied = "550 Can't create directory. Permission denied";
inline constexpr const char* kReplyDirectoryCreated = "250 Directory created successfully";
// A folder the system could not make names the reason after this prefix ("...: disk full.").
inline constexpr const char* kReplyCreateDirErrorPrefix = "450 Internal error creating the directory: ";
inline constexpr const char* kReplyFolderNameTooLongFormat =
    "550 Filename invalid: name too long (%zu bytes, at most %zu).";
inline constexpr const char* kReplyFolderNameDots =
    "550 Filename invalid: \".\" and \"..\" are not allowed in a folder path.";
inline constexpr const char* kReplyFolderNameControlFormat =
    "550 Filename invalid: the name holds the control character 0x%02X.";
inline constexpr const char* kReplyRenameFileReady = "350 File exists, ready for destination name.";
inline constexpr const char* kReplyRenameDirReady = "350 Directory exists, ready for destination name.";
inline constexpr const char* kReplyRenameNotFound = "550 file/directory not found";
inline constexpr const char* kReplyRenameFileExists = "550 file exists";
inline constexpr const char* kReplyRenameDirExists = "550 directory exists";
inline constexpr const char* kReplyRenameError = "450 Internal error renaming the file";
inline constexpr const char* kReplyRenamed = "250 file renamed successfully";
inline constexpr const char* kReplyTransferAborted = "426 Connection closed; transfer aborted.";
inline constexpr const char* kReplyAborOk = "226 ABOR command successful";
inline constexpr const char* kReplySyst = "215 UNIX emulated by FTP Server";
inline constexpr const char* kReplyNoop = "200 OK";
inline constexpr const char* kReplyGoodbyeCode = "221 ";
inline constexpr const char* kReplySizePrefix = "213 ";
inline constexpr const char* kReplyPwdPrefix = "257 ";

// Replies of the data connection.
inline constexpr const char* kReplyOpeningList = "150 Opening data channel for directory list.";
inline constexpr const char* kReplyOpeningRetr = "150 Opening data channel for file transfer...";
inline constexpr const char* kReplyOpeningStor = "150 Opening data channel for file transfer.";
inline constexpr const char* kReplyConnectionAccepted = "150 Connection accepted";
inline constexpr const char* kReplyTransferComplete = "226 Transfer complete";
inline constexpr const char* kReplyCantOpenData = "425 Can't open data connection.";
inline constexpr const char* kReplyFailedCreateData = "421 Failed to create data connection.";
inline constexpr const char* kReplyCantCreateSocket = "421 Can't create socket.";
// A refused transfer names its reason after this prefix ("450 can't access file: name too long ...").
inline constexpr const char* kReplyCantAccessFilePrefix = "450 can't access file: ";

// Defaults of the server object.
inline constexpr const char* kDefaultWelcome = "PictureDrop - Norv AG";
inline constexpr const char* kDefaultGoodbye = "Bye";
inline constexpr const char* kProgramName = apppaths::kProgramName;
inline constexpr int kDefaultPort = 21;
inline constexpr int kDefaultTimeoutMinutes = 15;
inline constexpr int kDefaultReceiveBufferKb = 64;
inline constexpr unsigned kDefaultMaxUsers = 25;
// Cameras tend to connect all at once after a power-up; a short queue of pending connections
// leaves some of them without a greeting, so the control listener takes the system's maximum.
inline constexpr int kListenBacklog = 5;
inline constexpr int kControlListenBacklog = SOMAXCONN;

// Limits that keep a hostile client from holding memory or slots.
inline constexpr std::size_t kMaxControlLine = 4096;     // a longer line gets 500 and the connection ends
// Every name and password an account can be given fits in its USER or PASS line.
static_assert(sizeof "USER " - 1 + accountrules::kMaxNameBytes <= kMaxControlLine);
static_assert(sizeof "PASS " - 1 + accountrules::kMaxPasswordBytes <= kMaxControlLine);
inline constexpr std::size_t kControlReadSize = 1024;
inline constexpr std::size_t kMaxUploadBuffer = 262144;  // 256 KB per read of an upload
inline constexpr std::size_t kSendChunk = 4096;          // downloads and listings go in these pieces
// An upload reads on while its reads come back full, up to this much per readiness event; then the
// session's thread polls again, so that its control connection and thread messages are heard and
// the other cameras' threads get their turn however fast one camera sends.
inline constexpr std::size_t kReceiveBytesPerEvent = 1u << 20;
inline constexpr int kMaxLoginFailures = 3;              // the connection ends after this many bad PASS
inline constexpr int kMaxUserCommandsBeforeLogin = 10;   // and after this many USER without a login
inline constexpr int kDefaultLoginFailDelayMs = 1000;    // wait before answering a bad PASS
inline constexpr int kDefaultLoginTimeoutSec = 30;       // unauthenticated sockets are dropped after this
inline constexpr int kDefaultIdleCheckMs = 10000;        // period of the idle check
inline constexpr int kStopWaitMs = 5000;                 // how long Stop waits for one connection to end
inline constexpr int kDiskFullRestartMs = 60000;         // restart after the disk ran full
inline constexpr int kReplySendTimeoutMs = 10000;        // a client that reads no replies is dropped
inline constexpr int kMinActivePort = 1024;              // PORT below this is refused (no FTP bounce)
inline constexpr int kUploadFinishWaitMs = 10000;        // a command for the next transfer waits this long
                                                         // for more bytes of an upload still arriving

// Counter kinds of the server's statistics.
enum CounterKind : int {
    kCounterBytesSent = 0,
    kCounterBytesReceived = 1,
    kCounterTotalConnections = 2,
    kCounterCurrentConnections = 3,
    kCounterFilesSent = 4,
    kCounterFilesReceived = 5,
    kCounterSendFailures = 6,
    kCounterTransferFailures = 7,
    kCounterFilesPerSecond = 8,
    kCounterBytesPerSecond = 9,
    kCounterDiskFull = 10,
};

// Levels of the log file and the trace page.
enum TraceLevel : int {
    kLevelBasic = 0,
    kLevelError = 1,
    kLevelWarning = 2,
    kLevelInfo = 3,
    kLevelTransfer = 4,
    kLevelFtp = 5,
    kLevelReply = 6,
};

}  // namespace ftp
