#pragma once
// What the protocol tests share: a scripted connection that answers telegrams from a table (for the
// exact sequences of the protocol), a main frame with the status children, and message boxes that
// are recorded instead of shown.

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CDevConnection.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwTest.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace prototest {

// A link whose device is a function: each sent telegram yields the replies the device would send.
// Replies wait in a queue; a read of an empty queue is a time-out (empty text, flag set).
class ScriptedConnection : public CDevConnection {
public:
    using Responder = std::function<std::vector<std::string>(const std::string& telegram)>;

    explicit ScriptedConnection(Responder responder)
        : CDevConnection(nullptr, nullptr, nullptr, nullptr), m_fnResponder(std::move(responder))
    {
    }

    bool Construct() override { return true; }
    bool TryReRead() override { return true; }
    bool Initialise(const GwString& parameters) override
    {
        m_sParameters = parameters.str();
        return m_bOpens;
    }
    int AsyncReceive() override { return 0; }
    GwString Read() override { return ReadFramed(); }
    GwString ReadFramed() override
    {
        if (m_aQueue.empty()) {
            HandleTimeout();
            return {};
        }
        GwString reply(m_aQueue.front());
        m_aQueue.pop_front();
        return reply;
    }
    int ReadBinary(std::uint8_t* buffer, int count) override
    {
        int n = 0;
        while (n < count && !m_aBytes.empty()) {
            buffer[n++] = m_aBytes.front();
            m_aBytes.pop_front();
        }
        return n;
    }
    void Write(const GwString& text) override { sent.push_back(text.str()); }
    void WriteFramed(const GwString& text) override
    {
        StartRequestTimer();
        sent.push_back(text.str());
        for (const std::string& reply : m_fnResponder(text.str()))
            m_aQueue.push_back(reply);
    }
    GwString WriteReadFramed(const GwString& text) override
    {
        WriteFramed(text);
        return ReadFramed();
    }

    void queueBytes(const std::vector<std::uint8_t>& bytes) { m_aBytes.insert(m_aBytes.end(), bytes.begin(), bytes.end()); }
    // Forgets replies nobody read.
    void drain() { m_aQueue.clear(); }
    void setOpens(bool opens) { m_bOpens = opens; }
    const std::string& parameters() const { return m_sParameters; }

    std::vector<std::string> sent;

private:
    Responder m_fnResponder;
    std::deque<std::string> m_aQueue;
    std::deque<std::uint8_t> m_aBytes;
    std::string m_sParameters;
    bool m_bOpens = true;
};

using ScriptedPtr = std::unique_ptr<ScriptedConnection, CDevConnection::Deleter>;

inline ScriptedPtr makeScripted(ScriptedConnection::Responder responder)
{
    return ScriptedPtr(new ScriptedConnection(std::move(responder)));
}

// A device that echoes mode codes and answers "11" with "11", "TST_IVLD" with "ERR", and the
// rest from a table (missing telegrams are not answered).
inline ScriptedConnection::Responder tableDevice(std::map<std::string, std::vector<std::string>> table)
{
    return [table = std::move(table)](const std::string& t) -> std::vector<std::string> {
        auto it = table.find(t);
        if (it != table.end())
            return it->second;
        if (t == "11")
            return {"11"};
        if (t == "TST_IVLD")
            return {"ERR"};
        if (t.size() == 2 && t[0] == '1')
            return {t};
        return {};
    };
}

// A folder variable (XDG_DATA_HOME, XDG_CONFIG_HOME) pointing at a temporary folder for the life of
// the object, so that tests running side by side share no files; the previous setting comes back.
class ScopedHomeDir {
public:
    explicit ScopedHomeDir(const char* variable)
        : m_pVariable(variable), m_bHad(qEnvironmentVariableIsSet(variable)), m_aOld(qgetenv(variable))
    {
        qputenv(m_pVariable, m_dir.path().toUtf8());
    }
    ~ScopedHomeDir()
    {
        if (m_bHad)
            qputenv(m_pVariable, m_aOld);
        else
            qunsetenv(m_pVariable);
    }
    ScopedHomeDir(const ScopedHomeDir&) = delete;
    ScopedHomeDir& operator=(const ScopedHomeDir&) = delete;

private:
    QTemporaryDir m_dir;
    const char* m_pVariable;
    bool m_bHad;
    QByteArray m_aOld;
};

// The user's data folder in a temporary folder for the life of the object.
class ScopedDataHome : public ScopedHomeDir {
public:
    ScopedDataHome() : ScopedHomeDir("XDG_DATA_HOME") {}
};

// The main frame with the children the device interface shows its state in; message boxes are
// recorded (GwTest) and answered from the queue.
// The protocol settings a test may change (the four time-outs, the defaults flag), put back as they
// were when the fixture was made.
class SavedProtocolSettings {
public:
    SavedProtocolSettings()
        : m_timeouts{gb_InitMgr->TimeoutStandard(), gb_InitMgr->TimeoutStandardPlus(), gb_InitMgr->TimeoutLong(),
                     gb_InitMgr->TimeoutLongPlus()},
          m_sendDefaults(gb_InitMgr->SendDFTMPON())
    {
    }
    ~SavedProtocolSettings()
    {
        gb_InitMgr->SetTimeoutStandard(m_timeouts[0]);
        gb_InitMgr->SetTimeoutStandardPlus(m_timeouts[1]);
        gb_InitMgr->SetTimeoutLong(m_timeouts[2]);
        gb_InitMgr->SetTimeoutLongPlus(m_timeouts[3]);
        gb_InitMgr->SetSendDFTMPON(m_sendDefaults);
    }
    SavedProtocolSettings(const SavedProtocolSettings&) = delete;
    SavedProtocolSettings& operator=(const SavedProtocolSettings&) = delete;

private:
    unsigned m_timeouts[4];
    bool m_sendDefaults;
};

// Takes a simulated device down in the one safe order: the interface (it talks through the
// connection), the device's server (its thread may still ask the connection for the line), the
// connection, then the static repository the test made.
template <class Server>
void CloseSimulatedDevice(std::unique_ptr<CDevRepoIf>& device, std::unique_ptr<Server>& server,
                          CDevConnectionPtr& connection)
{
    device.reset();
    if (server)
        server->stop();
    connection.reset();
    server.reset();
    DeleteStaticRepo();
}

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GwTest::enable(true);
        for (const char* name : {"OFFLINE", "NOCONNECT", "CONNECT", "ID_GENERAL_STATE", "ID_REC_SIGN", "ID_SND_SIGN"})
            new GwCore(GwKind::Label, name, &m_frame);
        ErrorHandler::init(&m_frame, "txts.ngw");
    }
    void TearDown() override
    {
        ErrorHandler::reset();
        GwTest::disable();
    }

    GwCore* child(const char* name) { return m_frame.find(name); }
    // Texts of the boxes shown so far.
    std::vector<GwString> boxTexts() const
    {
        std::vector<GwString> texts;
        for (const auto& box : GwTest::boxes())
            texts.push_back(box.text);
        return texts;
    }
    bool anyBoxContains(const GwString& part) const
    {
        for (const auto& box : GwTest::boxes())
            if (box.text.contains(part))
                return true;
        return false;
    }

    GwCore m_frame{GwKind::Frame, "AF"};
};

}  // namespace prototest
