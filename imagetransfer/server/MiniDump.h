#pragma once
// The crash report: when a fatal signal hits, a report goes into a private per-user file
// "<time>_Errorlog.txt" (0600), once per process run: what happened where, the system, the faulting
// address, the registers, the code bytes at the instruction pointer, a symbolic backtrace and the
// loaded modules. No memory image is written (stack bytes can hold passwords); core dumps stay with
// the system's own handling.

#include <csignal>
#include <string>

class CMiniDump {
public:
    // Called after the report, still inside the signal handler: must use async-signal-safe calls only.
    using AfterReport = void (*)(int signalNumber);

    // Installs the handlers for the fatal signals and captures what the report says about the system
    // (nothing in the handler may allocate). The folder takes the report (with its trailing
    // separator); the owner name appears in it.
    static void Install(const std::string& folder, const std::string& ownerName);
    static void SetAfterReport(AfterReport hook);
    // Names the owner of the calling thread ("CConnectThread"); a crash on that thread names it.
    static void SetName(const char* name);
    // Writes the report for a signal; false when one was written before or the file cannot be made.
    // Uses only async-signal-safe calls. info and context come from the handler and may be null.
    static bool WriteReport(int signalNumber, const siginfo_t* info = nullptr, const void* context = nullptr);
    // Describes a signal the way the report does ("an Access Violation").
    static const char* Describe(int signalNumber);
    // "SIGSEGV" and so on; async-signal-safe.
    static const char* SignalName(int signalNumber);
    // Appends one ERROR line in the daily log's layout with write(): the time, the source and
    // "Unhandled exception occured: 0x%X (<signal name>)". Async-signal-safe.
    static void WriteUnhandledLogLine(int fd, const char* source, int signalNumber);
    // The file a report written now would get (for tests).
    static std::string ReportPathForNow();
};
