#pragma once
// Result codes of the port server and the texts its clients show for them.
// kOk and kShort are successes (a short read is not a failure); kInvalidArgument is a plain
// argument error without a text of its own; the numbered port errors carry their texts.

namespace fanlink {

constexpr int kOk = 0;
constexpr int kShort = 1;
constexpr int kInvalidArgument = -1;

enum PortError : int {
    kErrNotAssigned = 2000,
    kErrNoAccess = 2001,
    kErrOpenDevice = 2002,
    kErrGetState = 2003,
    kErrSetState = 2004,
    kErrBufferSize = 2005,
    kErrEventMask = 2006,
    kErrClientType = 2007,
    kErrWrite = 2008,
    kErrTimeout = 2009,
    kErrRead = 2010,
    kErrPurge = 2011,
};

constexpr int kFirstPortError = kErrNotAssigned;
constexpr int kLastPortError = kErrPurge;

// COM-style result value of a code, as clients that speak HRESULTs expect it:
// 0 and 1 stay, port errors become 0x80040000 + number, a plain argument error E_INVALIDARG.
constexpr unsigned kFacilityItfBase = 0x80040000u;
constexpr unsigned kResultInvalidArg = 0x80070057u;
constexpr unsigned kResultAccessDenied = 0x80070005u;
constexpr unsigned kResultFail = 0x80004005u;

bool isPortError(int code);
bool isSuccess(int code);
// The text of a port error; "Unknown Error" for a number outside the table.
const char* portErrorText(int code);
unsigned resultValue(int code);

}  // namespace fanlink
