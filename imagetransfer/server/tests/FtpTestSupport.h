#pragma once
// What the FTP tests share: a server on a free loopback port with its own folders, a raw
// control-connection client for exact replies and hostile input, and runners for real clients.

#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/server/FtpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ftptest {

// The file and process helpers every PictureDrop suite shares.
using namespace basetest;

// The one prelude of the suites' ftplib clients: `f` connected to the port in sys.argv[1] and logged
// in as "cam" with "pw", ftplib and sys imported; the body goes on from there.
std::string CamFtplibClient(const std::string& body);

// A control connection that reads replies line by line with a deadline. The deadlines only bound
// a wait for something that must come; a busy machine (a login hashes its password) needs room.
class RawClient {
public:
    explicit RawClient(int port);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsConnected() const { return m_fd >= 0; }
    void SendRaw(const std::string& bytes);
    void Send(const std::string& line) { SendRaw(line + "\r\n"); }
    // The next reply line, or "" when none arrives in time or the server closed.
    std::string Reply(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));
    std::string Command(const std::string& line) { Send(line); return Reply(); }
    // True when the server closes the connection within the time.
    bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000));
    bool Login(const std::string& user, const std::string& password);
    int LocalPort() const;

private:
    int m_fd = -1;
    std::string m_sBuffer;
    bool m_bClosed = false;
};

struct Rights {
    int download = 1, upload = 1, rename = 1, del = 1, createDir = 1;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An account with its home below the fixture's root folder (created here).
    std::string AddAccount(const std::string& name, const std::string& password, Rights rights = {});
    void StartServer();
    int Port() const { return m_server->GetListeningPort(); }
    bool WaitForEvent(int code, std::chrono::milliseconds timeout, CServerEvent* out = nullptr,
                      const std::function<bool(const CServerEvent&)>& extra = {});
    std::vector<CServerEvent> Traces() const;

    std::string m_sTemp;
    std::string m_sRoot;
    CEventQueue m_queue;
    std::unique_ptr<CFTPServer> m_server;
};

}  // namespace ftptest
