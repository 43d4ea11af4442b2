#pragma once
// CPing: whether a host answers one ICMP echo request within a second. Uses an unprivileged ICMP
// datagram socket where the system allows it, else a raw ICMP socket (which needs the right to
// open one). Failures are results for the caller to show; the class shows nothing itself.

#include "kit/GwString.h"

class CPing {
public:
    enum class Result {
        Answered,
        NoAnswer,        // sent, but no matching echo reply within the wait
        UnknownHost,     // neither a dotted address nor a name that resolves
        NoSocket,        // the system allows neither kind of ICMP socket to this process
        SendFailed,
    };

    CPing() = default;

    // Host name or dotted IPv4 address; true when it answered within 1000 ms.
    bool Execute(const GwString& host);
    // The same with the reason of a failure.
    Result Ping(const GwString& host);
    // Why the last Execute or Ping failed, as text for the caller's message.
    GwString LastError() const { return m_sLastError; }

    static const char* ResultText(Result result);

private:
    Result m_eLast = Result::Answered;
    GwString m_sLastError;
};
