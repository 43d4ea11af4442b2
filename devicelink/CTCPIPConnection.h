#pragma once
// CTCPIPConnection: the TCP/IP link, a client stream socket to the device's address and port.
// Telegrams run framed with the connection's framing bytes, or unframed when the framed flag is
// clear. Every reported error also closes the socket; the next Initialise opens a new one. Opened,
// the link needs no pause before its first request: the device has answered the connect.

#include "devicelink/CDevConnection.h"
#include "devicelink/LinkConstants.h"

#include <array>

class DynGwStringPtrArray;
struct sockaddr_in;

class CTCPIPConnection : public CDevConnection {
public:
    CTCPIPConnection(GwCore* frame, CDevCallback error, CDevCallback receive, CDevCallback send);

    bool CallError_CB(const GwString& text) override;
    bool Construct() override;
    // A request time-out on TCP/IP is final when it runs out.
    bool TryReRead() override;
    int ConnectionType() const override;
    bool Reset() override;
    GwString PackData(GwString& data) override;
    // "<dotted IPv4 address>:<port>"; true when the connection stands.
    bool Initialise(const GwString& parameters) override;
    int AsyncReceive() override;
    GwString Read() override;
    GwString ReadFramed() override;
    int ReadBinary(std::uint8_t* buffer, int count) override;
    void Write(const GwString& text) override;
    void WriteFramed(const GwString& text) override;
    GwString WriteReadFramed(const GwString& text) override;

    bool IsConnected() const { return m_nSocket >= 0; }

    // Appends the IPv4 address of every interface that is up, in dotted form; the number appended.
    static int DetectLocalIP(DynGwStringPtrArray*& list);
    // The text of a socket error number (errno).
    static GwString TranslateWSAError(int code);

protected:
    ~CTCPIPConnection() override;

private:
    bool Create(int type);
    bool Connect(const sockaddr_in& address);
    bool WaitConnected();
    // The count sent; every byte unless an error or the time-out (seconds per wait) stopped it.
    int Send(const char* bytes, int count, int timeoutSeconds);
    // The count received, 0 when nothing is there within the time-out, negative on an error or
    // when the device closed the connection.
    int Receive(char* buffer, int size, int timeoutMs);
    void Close();
    GwString ReceivedText(int count) const;
    // One receive without waiting, handed on: the count, negative after a reported error.
    int ReceiveAndHandOn();
    // How many bytes wait in the socket.
    int PendingBytes() const;

    int m_nSocket = -1;
    int m_nLastError = 0;
    std::array<char, devlink::kTcpReceiveBuffer> m_aReceive{};
};
