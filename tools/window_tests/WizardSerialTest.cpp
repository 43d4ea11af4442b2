// A gateway wizard over a serial line: the controller simulated on a pseudo-terminal, reached
// through the port server on a private session bus, as the program reaches a real controller.

#include "WizardFixture.h"

#include "core/InitMgr.h"
#include "devicelink/tests/LinkPrivateBus.h"

#include <QFile>

#include <string>

using namespace toolstest;

namespace {

class WizardSerialTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(linktest::SessionBus().started());
    }

    // As connectSerial, with every reply time-out of the settings at ten seconds: each echo the
    // wizard waits for crosses the bus, the port server, the pseudo-terminal and the simulator,
    // three instrumented processes, and on a loaded machine that can take longer than the one
    // second the other tests allow; a late echo ends the wizard with "no answer".
    void connectSerialWithRoomForTheEchoes(const std::string& family)
    {
        startSerialDevice(family);
        if (HasFatalFailure())
            return;
        writeIni({.immediateConnect = true});
        QFile ini(QString::fromStdString(path("dxpmain.ini").str()));
        ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
        const QByteArray text = ini.readAll().replace("=1000;", "=10000;");
        ASSERT_TRUE(ini.resize(0));
        ASSERT_EQ(ini.write(text), text.size());
        ini.close();
        startProgram();
        ASSERT_TRUE(doc()->ChangeCom());
        ASSERT_EQ(gb_InitMgr->TimeoutLong(), 10000u);
        CDlgHandler::ResetCommandHandler();
        mark();
    }

    // What the window's message area showed, for a failure's message.
    std::string shownTexts() const
    {
        std::string all;
        for (const GwString& text : m_user.shown)
            all += "[" + text.str() + "] ";
        return all;
    }
};

}  // namespace

TEST_F(WizardSerialTest, TheBackgroundResetRunsOnEveryChannelOverThePortServer)
{
    connectSerialWithRoomForTheEchoes("KWR755");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_BG_RESET_GATEWAY", {}), 1u) << shownTexts();
    std::vector<std::string> got;
    for (const std::string& t : sent())
        if (t != "OCHN00")
            got.push_back(t);
    EXPECT_EQ(got, (std::vector<std::string>{"OCHN01", "13", "3DB", "11", "OCHN02", "13", "3DB", "11"}));
    EXPECT_EQ(channel(), "");
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}
