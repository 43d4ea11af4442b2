// The kernel's receive buffer on data connections: left to autotuning at the default setting, fixed
// before listen or connect otherwise.

#include "imagetransfer/server/FtpConstants.h"
#include "imagetransfer/server/SocketHandle.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

int ReceiveBuffer(int fd)
{
    int size = 0;
    socklen_t length = sizeof size;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &length);
    return size;
}

CSocketHandle TcpSocket()
{
    return CSocketHandle(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

// A loopback listener with the setting applied before listen, a client with it applied before connect,
// and the connection the listener accepted: their receive buffers.
struct Buffers {
    int accepted = 0;
    int connected = 0;
};

Buffers ConnectWithSetting(int settingKb)
{
    CSocketHandle listener = TcpSocket();
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    EXPECT_EQ(::bind(listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_TRUE(sockets::FixReceiveBuffer(listener.Get(), settingKb));
    EXPECT_EQ(::listen(listener.Get(), 1), 0);
    ::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&addr), &length);
    CSocketHandle client = TcpSocket();
    EXPECT_TRUE(sockets::FixReceiveBuffer(client.Get(), settingKb));
    EXPECT_EQ(::connect(client.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    CSocketHandle accepted(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    EXPECT_TRUE(accepted.IsValid());
    return {ReceiveBuffer(accepted.Get()), ReceiveBuffer(client.Get())};
}

}  // namespace

TEST(ReceiveBufferTest, DefaultKeepsAutotuningOtherSizesAreFixedBeforeTheConnection)
{
    const int untouched = ReceiveBuffer(TcpSocket().Get());
    const Buffers atDefault = ConnectWithSetting(ftp::kDefaultReceiveBufferKb);
    EXPECT_EQ(atDefault.accepted, untouched);
    EXPECT_EQ(atDefault.connected, untouched);
    const Buffers unset = ConnectWithSetting(0);
    EXPECT_EQ(unset.accepted, untouched);

    // Linux keeps twice the size asked for; the accepted connection inherits the listener's.
    const Buffers fixed = ConnectWithSetting(16);
    EXPECT_EQ(fixed.accepted, 2 * 16 * 1024);
    EXPECT_EQ(fixed.connected, 2 * 16 * 1024);
}
