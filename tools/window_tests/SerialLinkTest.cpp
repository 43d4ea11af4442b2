// The page commands and auto-setup over a serial line: the simulator on a pseudo-terminal, reached
// through the port server on a private session bus, as the program reaches a real device.

#include "ToolsFixture.h"

#include "core/ErrorHandler.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "tools/CPictureOutput.h"
#include "tools/Pause.h"

#include <algorithm>

using namespace toolstest;

namespace {

class SerialLinkTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // The program's serial link takes the session bus: this test process's own.
        ASSERT_TRUE(linktest::SessionBus().started());
        tools::SetPauseScale(0);
    }
    void TearDown() override
    {
        tools::SetPauseScale(1);
        ToolsTest::TearDown();
    }
};

}  // namespace

TEST_F(SerialLinkTest, TheBracketAndAnAutoSetupSavedForGoodRunOverThePortServer)
{
    connectSerial("MPT17x");
    ASSERT_TRUE(press("Edit Quickstart", "BT_BEGIN"));
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 10000u);
    m_server->scriptAnswers("2END", {"TT=0042|2END"});
    ASSERT_TRUE(press("Edit Quickstart", "BT_END"));
    m_server->clearScriptedAnswers();
    EXPECT_EQ(gb_InitMgr->TimeoutLong(), 1000u);
    EXPECT_EQ(sent(), (std::vector<std::string>{"11", "2BEGIN", "11", "2END"}));

    m_server->withDevice([](sim::SimDevice& d) { d.setAutoSetupResult({{"LKX", "1300"}}); });
    m_server->scriptAnswers("2AS_PROGRESS", {"2AS_PROGRESS050", "2AS_PROGRESS100"});
    m_server->scriptAnswers("2AS_STATE", {"2AS_STATE1"});
    GwTest::script_dialog("AutoSetupProgress", [](GwCore* d) {
        for (int i = 0; i < 10 && d->is_visible(); ++i)
            GwTest::tick(d);
    });
    GwTest::script_dialog("AutoSetup_Finish", [](GwCore* d) { GwTest::click(d->child("ID_SAVE_PERM")); });
    ASSERT_TRUE(press("Edit Code Properties", "BT_AUTOSETUP"));
    m_server->powerCycle();
    EXPECT_EQ(simValue("LKX"), "1300");
    EXPECT_EQ(boxes(), std::vector<GwString>{});
}

TEST_F(SerialLinkTest, PicturesAreReceivedOnlyOverTcp)
{
    connectSerial("MPT17x");
    CPictureOutput window("PictureOutput", ErrorHandler::GetParent(), doc()->GetInterface());
    ASSERT_NE(window.dialog(), nullptr);
    EXPECT_FALSE(window.dialog()->child("PI_RECEIVE")->is_enabled());
    EXPECT_FALSE(window.dialog()->child("TB_RECEIVE")->is_enabled());
    EXPECT_TRUE(window.dialog()->child("PI_OPEN")->is_enabled());
}
