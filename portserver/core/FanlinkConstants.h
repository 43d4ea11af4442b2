#pragma once
// Names, limits and time-outs of the port server, in one place.

#include <chrono>

namespace fanlink {

using namespace std::chrono_literals;

// An owner whose client has not called for longer than this loses its port to the next caller.
constexpr std::chrono::milliseconds kIdleTakeOver = 15000ms;

// The server ends this long after its last connection object is released...
constexpr std::chrono::milliseconds kLifetimeAfterLastRelease = 5000ms;
// ...after a last pause in which late calls still reach it.
constexpr std::chrono::milliseconds kShutdownPause = 1000ms;

// Driver buffer size the port is opened with.
constexpr int kPortBufferBytes = 4096;
// A write that the line has not taken after this time (plus the time its bytes need on the
// wire) fails rather than holding the port's queue for ever.
constexpr std::chrono::milliseconds kWriteGrace = 5000ms;

// D-Bus names. The factory hands out one object per client connection under kConnectionPathPrefix.
constexpr const char* kServiceName = "com.norv.Fanlink";
constexpr const char* kFactoryPath = "/com/norv/Fanlink";
constexpr const char* kFactoryInterface = "com.norv.Fanlink.Factory";
constexpr const char* kConnectionPathPrefix = "/com/norv/Fanlink/Connection";
constexpr const char* kConnectionInterface = "com.norv.Fanlink.Connection";
// Port errors travel as D-Bus errors named kErrorPrefix + number, e.g. "com.norv.Fanlink.Error.E2001".
constexpr const char* kErrorPrefix = "com.norv.Fanlink.Error.E";
constexpr const char* kErrorInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr const char* kErrorAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kInvalidArgsText = "Invalid argument";

}  // namespace fanlink
