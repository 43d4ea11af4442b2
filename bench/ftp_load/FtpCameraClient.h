#pragma once
// One simulated camera's FTP control connection: greeting, login, commands and STOR over a passive
// or an active data connection, each step bounded by a deadline. Talks to 127.0.0.1 only.

#include <chrono>
#include <string>

class CFtpCameraClient {
public:
    using Clock = std::chrono::steady_clock;

    explicit CFtpCameraClient(std::chrono::milliseconds stepTimeout);
    ~CFtpCameraClient();
    CFtpCameraClient(const CFtpCameraClient&) = delete;
    CFtpCameraClient& operator=(const CFtpCameraClient&) = delete;

    // Connects and reads the greeting; false with the reply (or the failure) in LastReply().
    bool Connect(int port, double& greetingMs);
    bool Login(const std::string& user, const std::string& password, double& loginMs);
    // Sends a command and expects a final reply of the given first digit.
    bool Command(const std::string& line, char expectedClass);
    // STOR over a fresh data connection; latency runs from sending STOR to the 226.
    bool Store(const std::string& name, const std::string& bytes, bool passive, double& latencyMs);
    void Quit();
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& LastReply() const { return m_sLastReply; }

private:
    bool SendLine(const std::string& line);
    // Reads one complete (possibly multi-line) reply into m_sLastReply.
    bool ReadReply();
    bool SendAll(int fd, const char* data, std::size_t size);
    int OpenPassiveData();
    // Sends PORT for the session's listening socket; returns that socket (owned by the client).
    int OpenActiveListener();
    bool Fail(const std::string& why);

    std::chrono::milliseconds m_timeout;
    int m_fd = -1;
    int m_nPort = 0;
    int m_nListener = -1;  // active mode: the session's data port
    int m_nListenerPort = 0;
    std::string m_sBuffer;
    std::string m_sLastReply;
};
