#pragma once
// What the FTP tests share: a server on a free loopback port with its own folders, a raw
// control-connection client for exact replies and hostile input, and runners for real clients.

#include "imagetransfer/server/FtpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ftptest {

std::string MakeTempDir();
void RemoveTree(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// Every file below a folder, as paths relative to it, sorted.
std::vector<std::string> ListTree(const std::string& root);

// For its lifetime, files of this process may not grow past the limit: a write beyond it fails half-way
// as on a full disk (SIGXFSZ is ignored so that the write returns an error instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit() { Restore(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_bSet; }
    void Restore();

private:
    unsigned long m_nPrevious = 0;
    bool m_bSet = false;
};

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};
// Runs a command line (bounded by coreutils timeout) and collects its output.
ProcessResult RunCommand(const std::string& commandLine, int timeoutSec = 60);
// Runs a Python script with the system interpreter, which carries Debian's python3 modules.
// configparser's view of a settings file: "[section]" and "name=value" lines in file order.
inline constexpr const char* kIniDumpScript = R"PY(
import configparser, sys
p = configparser.RawConfigParser(delimiters=('=',), interpolation=None, strict=True)
p.optionxform = str
p.read(sys.argv[1], encoding='latin-1')
for s in p.sections():
    print('[' + s + ']')
    for k, v in p.items(s):
        print(k + '=' + v)
)PY";
ProcessResult RunPython(const std::string& script, const std::vector<std::string>& args, int timeoutSec = 60);
// The one prelude of the suites' ftplib clients: `f` connected to the port in sys.argv[1] and logged
// in as "cam" with "pw", ftplib and sys imported; the body goes on from there.
std::string CamFtplibClient(const std::string& body);
std::string ShellQuote(const std::string& text);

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
