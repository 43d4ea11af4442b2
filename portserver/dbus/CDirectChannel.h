#pragma once
// The server's end of a connection object's direct channel (see ChannelCodec.h). While the
// connection is joined to a port, the port's own thread reads the requests: those of the port's
// owner go straight to the transfers there, with no hand-over between threads; any other (not the
// owner, or not well formed) is handed to this object's thread, where the connection lives, and
// served exactly as the bus methods serve it. Without a port, this thread reads them all. Answers
// go back from whichever thread completes the transfer.
//
// A packet that cannot be read closes the channel (its client falls back to the bus); so does
// the client closing its end. The connection object and its port stay as they are.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace fanlink {

class CPortConnection;
class SerialDevice;

namespace channel {
struct Request;
}

class CDirectChannel : public QObject {
    Q_OBJECT
public:
    // Creates the socket pair and serves the server's end; clientEnd() is the other one, for the
    // creator only. Check valid() first.
    explicit CDirectChannel(CPortConnection& connection, QObject* parent = nullptr);
    ~CDirectChannel() override;
    CDirectChannel(const CDirectChannel&) = delete;
    CDirectChannel& operator=(const CDirectChannel&) = delete;

    bool valid() const { return m_socket != nullptr; }
    // The client's end; the caller hands it over and closes it.
    int takeClientEnd();

private:
    struct Socket;
    // Reads the packets waiting, a bounded number, and hands each on; false when the channel is to
    // close (the client closed its end, or sent what cannot be read).
    static bool readPackets(const Socket& socket, const std::function<void(channel::Request)>& dispatch);
    void onReadable();
    void serve(channel::Request request);
    void onPortChanged(SerialDevice* device);
    std::function<bool()> readOnDevice(SerialDevice& device);
    void stopWatch();
    void shut();

    CPortConnection& m_connection;
    SerialDevice* m_watching = nullptr;  // the device whose thread reads the channel now
    // Shared with the answers still on their way, so that an answer never reaches a number that
    // has been closed and reused meanwhile.
    std::shared_ptr<Socket> m_socket;
    int m_clientEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace fanlink
