#pragma once
// What the link tests share: an application object whose callbacks record every telegram, a
// recording error callback, the simulator on loopback and bounded waits.

#include "core/DXPApplication.h"
#include "core/InitMgr.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "platform/testing/TestPaths.h"
#include "sim/SimServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace linktest {

// One text each, in the order the callbacks ran.
struct Recorder {
    std::vector<GwString> received;
    std::vector<GwString> sent;
    std::vector<GwString> errors;
    std::vector<std::string> order;  // "A:<text>" / "B:<text>" of the two receive slots

    void clear() { *this = Recorder(); }
    static Recorder& instance()
    {
        static Recorder recorder;
        return recorder;
    }
    // Received texts that are not the empty poll results of an idle TCP link.
    std::vector<GwString> telegrams() const
    {
        std::vector<GwString> result;
        for (const GwString& text : received)
            if (!text.isEmpty())
                result.push_back(text);
        return result;
    }
};

inline int recordReceiveA(const GwString& text)
{
    Recorder::instance().received.push_back(text);
    if (!text.isEmpty())
        Recorder::instance().order.push_back("A:" + text.str());
    return 1;
}

inline int recordReceiveB(const GwString& text)
{
    if (!text.isEmpty())
        Recorder::instance().order.push_back("B:" + text.str());
    return 1;
}

inline int recordSend(const GwString& text)
{
    Recorder::instance().sent.push_back(text);
    return 1;
}

inline int recordError(const GwString& text)
{
    Recorder::instance().errors.push_back(text);
    return 1;
}

class TestApplication : public DXPApplication {
public:
    TestApplication()
    {
        InitApplication();
        AddReceive_CB(&recordReceiveA);
        AddReceive_CB(&recordReceiveB);
        AddSend_CB(&recordSend);
    }

protected:
    DXPPopupCallback GetOpenPopupCallback() override { return nullptr; }
};

inline GwString framed(const std::string& text)
{
    return GwString("\x02" + text + "\x03");
}

// Runs the event loop until the condition holds, at most the deadline.
template <class Condition>
bool waitUntil(Condition condition, int deadlineMs = 10000)
{
    return GwWaitFor(condition, deadlineMs);
}

// Settings for one test: the dump switch and the standard time-out come from an ini file.
inline void applySettings(bool serialDump, unsigned timeoutStandard = 2000)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dxpmain.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("SerialDump=%1\nTimeoutStandard=%2;\n")
                   .arg(serialDump ? QStringLiteral("YES") : QStringLiteral("NO"))
                   .arg(timeoutStandard)
                   .toUtf8());
    file.close();
    gb_InitMgr->Init(GwString::fromQString(path));
}

// A simulated device of the demo line-scanner family.
inline std::unique_ptr<sim::SimServer> makeSim(const sim::SimServerOptions& options)
{
    std::string error;
    auto device = sim::SimDevice::createForFamily("DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), error);
    if (!device) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    return std::make_unique<sim::SimServer>(std::move(device), options);
}

// Base of the tests that run on the real clock with a frame, an application and a clean recorder.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Recorder::instance().clear();
        applySettings(false);
    }
    void TearDown() override { Recorder::instance().clear(); }

    Recorder& rec() { return Recorder::instance(); }

    TestApplication m_app;
    GwCore m_frame{GwKind::Frame, "AF"};
};

}  // namespace linktest
