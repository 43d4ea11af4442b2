#pragma once
// The crash report: when a fatal signal hits, a symbolic backtrace goes into a private per-user file
// "<time>_Errorlog.txt" (0600), once per process run. No memory image is written; core dumps stay
// with the system's own handling.

#include <string>

class CMiniDump {
public:
    // Installs the handlers for the fatal signals. The folder takes the report (with its trailing
    // separator); the owner name appears in it.
    static void Install(const std::string& folder, const std::string& ownerName);
    // Names the owner of the calling thread ("CConnectThread"); a crash on that thread names it.
    static void SetName(const char* name);
    // Writes the report for a signal; false when one was written before or the file cannot be made.
    // Uses only async-signal-safe calls.
    static bool WriteReport(int signalNumber);
    // Describes a signal the way the report does ("an Access Violation").
    static const char* Describe(int signalNumber);
    // The file a report written now would get (for tests).
    static std::string ReportPathForNow();
};
