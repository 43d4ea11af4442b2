// A gateway wizard over a serial line: the controller simulated on a pseudo-terminal, reached
// through the port server on a private session bus, as the program reaches a real controller.

#include "WizardFixture.h"

#include "devicelink/tests/LinkPrivateBus.h"

using namespace toolstest;

namespace {

class WizardSerialTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(linktest::SessionBus().started());
    }
};

}  // namespace

TEST_F(WizardSerialTest, TheBackgroundResetRunsOnEveryChannelOverThePortServer)
{
    connectSerial("KWR755");
    auto window = makeWindow();
    EXPECT_EQ(runEntry(*window, "F_BG_RESET_GATEWAY", {}), 1u);
    std::vector<std::string> got;
    for (const std::string& t : sent())
        if (t != "OCHN00")
            got.push_back(t);
    EXPECT_EQ(got, (std::vector<std::string>{"OCHN01", "13", "3DB", "11", "OCHN02", "13", "3DB", "11"}));
    EXPECT_EQ(channel(), "");
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}
