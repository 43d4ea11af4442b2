#pragma once
// CRS232Connection: the serial link. It never opens a port itself: every connection asks the port
// server (Fanlink, on the session bus) for a connection object and does all port work through it.
// The server lends the port to one client at a time; a watchdog thread calls it every 5 s so that
// this client's port is never taken over for being idle. On top of the link: the addressed
// exchange with one device of a serial bus line.

#include "devicelink/CDevConnection.h"

#include <memory>
#include <thread>

class QDBusConnection;

namespace fanlink {
class CFanlinkClient;
struct CFanlinkStatus;
struct FrameRules;
}  // namespace fanlink

class QByteArray;

// A failed call into the port server, as the server or the bus reported it. Thrown by the calls
// below and caught inside the connection.
struct CComError {
    unsigned result = 0;
    GwString text;
    int portError = 0;  // the server's own error number (2000..2011), else 0
};

class CRS232Connection : public CDevConnection {
public:
    // On the session bus.
    CRS232Connection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send);
    CRS232Connection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send,
                     const QDBusConnection& bus);

    bool Construct() override;
    bool TryReRead() override;
    int ConnectionType() const override;
    bool Reset() override;
    // "<port>:<baud>,<parity>,<data bits>,<stop bits>"; true when the port is open and ours.
    bool Initialise(const GwString& parameters) override;
    // After the port was opened (not after an Initialise that found it open as asked): a pause.
    void SettleAfterOpen() override;
    int AsyncReceive() override;
    GwString Read() override;
    GwString ReadFramed() override;
    // Not supported on the serial link: 0.
    int ReadBinary(std::uint8_t* buffer, int count) override;
    void Write(const GwString& text) override;
    void WriteFramed(const GwString& text) override;
    GwString WriteReadFramed(const GwString& text) override;

    // Bus exchange with the device at the two-character address: polls it until it is ready (a
    // bounded number of times), then sends the data; false when it never got ready.
    bool WriteNetwork(const GwString& address, const GwString& data);
    // Polls the device and returns its reply without the header and the closing byte.
    GwString ReadNetwork(const GwString& address);

    const GwString& PortName() const { return m_sPortName; }
    const GwString& PortParameters() const { return m_sPortParams; }
    bool WatchdogRunning() const { return m_pWatchdog != nullptr; }

protected:
    ~CRS232Connection() override;

    void OutputCOMError(const CComError& error);
    bool StartWatchDogThread();
    void StopWatchDogThread();

private:
    struct Watchdog;
    static void WatchDogThread(std::shared_ptr<fanlink::CFanlinkClient> server, std::shared_ptr<Watchdog> watchdog);

    // How the server answered an owner-only call (purge, read, write).
    enum class Access { Granted, NoPort, NotOwner };

    // Calls into the server; each throws CComError on failure.
    void Check(const fanlink::CFanlinkStatus& status) const;
    // As Check, but the server's refusal of an owner-only call is an answer, not an error.
    Access CheckOwnerOnly(const fanlink::CFanlinkStatus& status) const;
    bool ServerIsOpen() const;
    bool ServerIsPortOwner() const;
    // What arrived within the wait, at most count characters.
    GwString ServerRead(int timeoutMs, int count) const;
    // Appends to the fetched characters what has arrived at the server, without waiting.
    Access FetchArrived();

    // The next character (those already fetched first), -1 when none came within the wait.
    int ReadChar(int timeoutMs);
    // Hands on what has arrived; the number of characters taken, -1 when the link cannot be read.
    int ReceiveAvailable();
    // Hands on the telegrams among characters taken from the port, as polling would have.
    void ReceiveTaken(const GwString& taken);
    // Reset and write in one call into the server; what it purged is handed on first.
    void PurgeAndWrite(const GwString& text);
    // After the server's purge and write: hands on the characters taken before it (fetched, then
    // arrived), then the text sent. False when no read may follow: the server refused (reported
    // here) or the connection is going. Throws CComError when the write failed.
    bool HandOnWritten(const GwString& text, const GwString& fetched, const fanlink::CFanlinkStatus& status,
                       const QByteArray& arrived);

    // A request and its reply in one exchange with the server (purge, write, framed read).
    enum class Exchanged { NotCarried, Done, ReadSeparately };
    Exchanged ExchangeFramed(const GwString& text, GwString& reply);
    // The answer of one framed read in the server; givenUp: the wait for it was ended here.
    struct FramedAnswer;
    FramedAnswer ReadFramedInServer(int waitMs, bool started);
    fanlink::FrameRules FrameRulesFor(int waitMs, bool started) const;
    // The framed read's rounds until the telegram is complete or the time-out is final; first:
    // the answer of a read the server has already made, taken as the first round's.
    GwString CollectFramed(const RequestScope& scope, bool started, FramedAnswer* first);

    // One character of a framed read by its rules; the read's state is m_sBuffer and started.
    enum class FrameStep { More, Complete, Overflow };
    FrameStep TakeFramedChar(int c, bool& started);
    // Takes the characters already fetched by the framed read's rules; heard: one of them counted.
    FrameStep TakeFetched(bool& started, bool& heard);
    // Waits for the server's answer while the events go on; false when the request was ended.
    bool WaitForServer();
    // A character taken in the poll or the drain; true when this tick ends here.
    bool ReceiveChar(int c);
    // The access check of reads and writes; reports Warnings 73 unless silent.
    bool MayAccess(bool silent);
    void ReportNotOwner();

    std::unique_ptr<QDBusConnection> m_pBus;
    GwString m_sPortName;
    GwString m_sPortParams;
    std::shared_ptr<fanlink::CFanlinkClient> m_pServer;
    bool m_bLateData = false;
    // The port was opened and has not had its pause yet.
    bool m_bUnsettled = false;
    // Characters fetched from the server but not yet taken by a read.
    GwString m_sFetched;
    // The last fetch found nothing at the server.
    bool m_bNothingArrived = false;
    std::shared_ptr<Watchdog> m_pWatchdog;
    std::thread m_thread;
};
