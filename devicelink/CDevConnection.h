#pragma once
// CDevConnection: the link between the PC and one device. It holds what the serial and the TCP/IP
// link share: the four framing bytes, the operating mode (polled or synchronous), the receive poll
// on a kit timer of the main frame, the request time-out, the error/receive/send callbacks and the
// optional traffic dump.
//
// Everything runs on the GUI thread. Blocking requests pump the event queue, so a handler may run
// in the middle of a request and even delete the connection. Connections are therefore deleted
// only through Destroy() (or CDevConnectionPtr): a connection deleted while a request of it is on
// the stack is closed at once and freed after the request has returned.

#include "kit/GwString.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class GwCore;
class GwEvent;
class GwUD;

// A telegram or error callback; the connection only looks at whether it returned non-zero.
using CDevCallback = int (*)(const GwString& text);

class CDevConnection {
public:
    CDevConnection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send);
    CDevConnection(const CDevConnection&) = delete;
    CDevConnection& operator=(const CDevConnection&) = delete;

    // The one way to delete a connection (null is ignored). Also registered with DXPApplication.
    static void Destroy(CDevConnection* connection);
    struct Deleter {
        void operator()(CDevConnection* connection) const { Destroy(connection); }
    };

    // ---- callbacks out of the link
    virtual bool CallError_CB(const GwString& text);
    virtual bool CallReceive_CB(const GwString& text);
    virtual bool CallSend_CB(const GwString& text);

    virtual bool Construct() = 0;
    // Asked when the request time-out runs out: true makes it final, false lets the request wait on.
    virtual bool TryReRead() = 0;
    virtual int HandleTimeout();

    virtual int ConnectionType() const;
    virtual bool Reset();
    // StartTx, the data, StopTx; also assigned back to data.
    virtual GwString PackData(GwString& data);
    virtual bool Initialise(const GwString& parameters) = 0;
    // Gives a link opened just now the time its device needs before the first request; nothing on
    // a link that is not new. The caller decides where a pause may go (not between two tries of a
    // detection): the frame calls it once after it created its connection.
    virtual void SettleAfterOpen() {}
    virtual int AsyncReceive() = 0;
    virtual GwString Read() = 0;
    virtual GwString ReadFramed() = 0;
    // The number of bytes read, negative after a receive error.
    virtual int ReadBinary(std::uint8_t* buffer, int count) = 0;
    virtual void Write(const GwString& text) = 0;
    virtual void WriteFramed(const GwString& text) = 0;
    virtual GwString WriteReadFramed(const GwString& text) = 0;

    // ---- settings
    bool SetWindow(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send);
    bool SetReceiveCallback(CDevCallback receive);
    bool SetSendCallback(CDevCallback send);

    // The previous mode; without a frame, or for the mode already set, nothing changes. Asked for
    // while a request waits, the mode follows when the request has ended.
    std::uint8_t SetMode(std::uint8_t mode);
    std::uint8_t GetMode() const { return m_byMode; }
    bool IsSynchronMode() const;
    bool IsAsyncAllMode() const;

    bool SetState(std::uint8_t state);
    std::uint8_t GetState() const { return m_byState; }
    bool IsEnabled() const;
    bool Enable(bool enable);

    void SetStartRx(std::uint8_t byte) { m_byStartRx = byte; }
    void SetStopRx(std::uint8_t byte) { m_byStopRx = byte; }
    void SetStartTx(std::uint8_t byte) { m_byStartTx = byte; }
    void SetStopTx(std::uint8_t byte) { m_byStopTx = byte; }
    std::uint8_t GetStartRx() const { return m_byStartRx; }
    std::uint8_t GetStopRx() const { return m_byStopRx; }
    std::uint8_t GetStartTx() const { return m_byStartTx; }
    std::uint8_t GetStopTx() const { return m_byStopTx; }
    void SetFramed(bool framed) { m_bFramed = framed; }
    bool GetFramed() const { return m_bFramed; }

    // Whether the receive buffer held anything; it is emptied.
    bool ClearBuffer();

    // The request time-out in milliseconds, kept exactly; the previous value is returned.
    static std::uint32_t SetTimeout(std::uint32_t ms);
    static std::uint32_t Timeout();
    bool TimeoutReached() const { return m_bTimeoutReached; }

    bool SetLookup(int ms);
    int Lookup() const { return m_nLookup; }
    GwCore* GetFrame() const { return m_pcoFrame; }
    bool RegisterAssistant();
    int ClientType() const { return m_nClientType; }
    bool HasError() const { return m_bError; }

    // How many writes went out: each one that reached the link was handed to the send callbacks.
    // A write that leaves the count as it was did not go out (a closed link, a refused port).
    unsigned long long SentWrites() const { return m_nSentWrites; }

    // Keeps the link's error reports back for its life, so that a caller may try again before the
    // user hears of a failure, and notes whether the device closed the link meanwhile. When the
    // scope ends the reports kept are passed on in their order, unless Drop() forgot them; a
    // connection deleted meanwhile passes nothing on. Scopes nest: the inner one hands its reports
    // to the outer one.
    class ErrorHold {
    public:
        explicit ErrorHold(CDevConnection* connection);
        ~ErrorHold();
        ErrorHold(const ErrorHold&) = delete;
        ErrorHold& operator=(const ErrorHold&) = delete;
        // The device closed the link (or reset it) while the scope held.
        bool PeerClosed() const { return m_bPeerClosed; }
        bool IsEmpty() const { return m_aHeld.empty(); }
        void Drop();

    private:
        friend class CDevConnection;
        CDevConnection* m_pConnection;
        ErrorHold* m_pOuter = nullptr;
        std::vector<GwString> m_aHeld;
        bool m_bPeerClosed = false;
    };

    // Lets the event loop handle what is waiting (timers, dialogs, other callbacks), then returns.
    static void EmulateMultitask();

    // Kit timer callbacks on the frame; both act on the current connection.
    static int LookForData(GwCore* w, GwEvent* e, const GwUD& ud);
    static int TimeoutWhileRequest(GwCore* w, GwEvent* e, const GwUD& ud);
    static CDevConnection* Current() { return mg_pcoDevConnection; }

    // Where the traffic dump is written: "ser_dump.txt" in the user's data folder.
    static GwString DumpFilePath();

protected:
    virtual ~CDevConnection();

    // Held by every operation that may call out (callbacks, event pumping). While one is held a
    // Destroy() only closes the connection; the last scope to end hands it to the event loop for
    // deletion. A scope on a connection that is being destroyed is false: return at once.
    class RequestScope {
    public:
        explicit RequestScope(CDevConnection& connection);
        ~RequestScope();
        RequestScope(const RequestScope&) = delete;
        RequestScope& operator=(const RequestScope&) = delete;
        explicit operator bool() const { return !m_rConnection.m_bDeletePending; }

    private:
        CDevConnection& m_rConnection;
    };

    // Synchronous mode for the life of the scope; the old mode comes back on every exit. Scopes
    // nest when a handler run during a request's wait starts a request of its own.
    class SynchronScope {
    public:
        explicit SynchronScope(CDevConnection& connection);
        ~SynchronScope();
        SynchronScope(const SynchronScope&) = delete;
        SynchronScope& operator=(const SynchronScope&) = delete;
        // False when the mode did not become synchronous (no frame): there is no request time-out.
        bool active() const;

    private:
        CDevConnection& m_rConnection;
        std::uint8_t m_byOldMode;
    };

    // Clears the time-out flag and arms the request time-out; false without a frame.
    bool StartRequestTimer();
    // Arms the timer for a first period of ms (a connect's own time-out).
    bool StartRequestTimer(std::uint32_t ms);
    // After a character: the request now ends after this much silence.
    void RestartRequestTimer(int ms);
    // Leaves the time-out running while an enclosing request still waits on it.
    void StopRequestTimer();

    // For a request whose time-out runs elsewhere (in the port server): clears the flag with which
    // Enable(false) and Destroy() end a request under way, without arming the timer.
    void ClearTimeoutReached() { m_bTimeoutReached = false; }

    void DumpLine(const char* prefix, const GwString& text);
    // A framed telegram longer than the limit was dropped: the user is told, the link stays usable.
    void ReportOverflow();
    // Straight to the error callback: no error flag, no reset, nothing in the dump.
    bool CallErrorCallbackOnly(const GwString& text);
    // The device itself closed the link: a holder of the reports may connect again.
    void NotePeerClosed();
    bool DeletePending() const { return m_bDeletePending; }
    void ClearError() { m_bError = false; }
    // The receive buffer of the telegram under way.
    GwString m_sBuffer;

private:
    class Reaper;

    std::uint8_t ApplyMode(std::uint8_t mode);
    void InstallTimer(bool poll);
    void UnhookTimer();
    void OpenDump();
    // Closes the connection at once for a Destroy() during a request.
    void Detach();
    void ScheduleDeletion();
    // To the error callback, or into the hold when one is taken.
    bool PassOnError(const GwString& text);

    int m_nClientType = 0;
    GwCore* m_pcoFrame = nullptr;
    std::uint8_t m_byStartTx;
    std::uint8_t m_byStopTx;
    std::uint8_t m_byStartRx;
    std::uint8_t m_byStopRx;
    std::uint8_t m_byMode;
    std::uint8_t m_byState;
    int m_nLookup;
    bool m_bTimeoutReached = false;
    bool m_bFramed = false;
    CDevCallback m_pfnError = nullptr;
    CDevCallback m_pfnReceive = nullptr;
    CDevCallback m_pfnSend = nullptr;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_pDump;
    bool m_bError = false;
    int m_nRequestDepth = 0;
    int m_nSynchronDepth = 0;
    // While a request runs: the mode the link returns to when it ends.
    std::uint8_t m_byModeAfterRequest = 0;
    bool m_bDeletePending = false;
    bool m_bDeletionScheduled = false;
    unsigned long long m_nSentWrites = 0;
    ErrorHold* m_pHold = nullptr;

    static CDevConnection* mg_pcoDevConnection;
    static std::uint32_t mg_dwTimeout;
    // What is left of the request time-out after the period now armed.
    static std::uint32_t mg_dwTimeoutLeft;
};

using CDevConnectionPtr = std::unique_ptr<CDevConnection, CDevConnection::Deleter>;
