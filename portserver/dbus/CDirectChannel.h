#pragma once
// The server's end of a connection object's direct channel (see ChannelCodec.h): requests are
// read on this object's thread, where the connection lives, and handed to the connection exactly
// as the bus methods hand them; answers go back from whichever thread completes the transfer,
// the port's worker for most, without a hop through this thread.
//
// A packet that cannot be read closes the channel (its client falls back to the bus); so does
// the client closing its end. The connection object and its port stay as they are.

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace fanlink {

class CPortConnection;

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
    void onReadable();
    void serve(channel::Request request);
    void shut();

    CPortConnection& m_connection;
    // Shared with the answers still on their way, so that an answer never reaches a number that
    // has been closed and reused meanwhile.
    std::shared_ptr<Socket> m_socket;
    int m_clientEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace fanlink
