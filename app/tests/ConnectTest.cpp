// Connecting from the main program: the interface dialog typed and confirmed for TCP/IP and for a
// pseudo-terminal reached through the port server, its ways out that change nothing, the CAN
// gateway channel, the automatic detection and the operating data.

#include "AppFixture.h"

#include "app/AppConstants.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "kit/GwCore.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

namespace apptest {
namespace {

// The port server on a bus of this test process, taken as its session bus before anything asks for
// one (each test runs in a process of its own).
linktest::PrivateBus& sessionBus()
{
    static linktest::PrivateBus bus;
    static const bool taken = [] {
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        return true;
    }();
    (void)taken;
    return bus;
}

class ConnectTest : public DeviceAppTest {
protected:
    void open(bool immediateConnect = false)
    {
        writeIni({.immediateConnect = immediateConnect});
        startProgram();
        GwTest::reset();
    }

    // The interface dialog from the menu, driven by the script.
    void runInterfaceDialog(GwTest::Script script)
    {
        GwTest::script_dialog(app::kInterfaceDialog, std::move(script));
        m_frame->OnChangeCom(child("INTERFACE"), nullptr, GwUD());
        EXPECT_EQ(GwTest::pending_scripts(app::kInterfaceDialog), 0);
    }

    static void typeInto(GwCore* field, const GwString& text)
    {
        ASSERT_NE(field, nullptr);
        field->deselect_all();
        field->set_text(GwString());
        GwTest::type(field, text);
    }

    // A line scanner on a pseudo-terminal at these line settings.
    void startPtyDevice(const std::string& line, const std::string& bus = {})
    {
        ASSERT_TRUE(sessionBus().started()) << "no private bus";
        sim::SimDeviceConfig config;
        std::string error;
        ASSERT_TRUE(sim::SimDeviceConfig::forFamily("DXP73x", DXP_SOURCE_DIR "/data", config, error)) << error;
        ASSERT_TRUE(sim::SimLineSettings::parse(line, config.host));
        config.hostFixed = true;
        auto device = sim::SimDevice::create(config, error);
        ASSERT_TRUE(device) << error;
        sim::SimServerOptions options;
        options.busAddress = bus;
        m_server = std::make_unique<sim::SimServer>(std::move(device), options);
        ASSERT_TRUE(m_server->openPty(error)) << error;
        ASSERT_TRUE(m_server->start());
    }

    void seedSerial(const std::string& port, const char* baud)
    {
        gb_InitMgr->WriteReg("SelectedInterface", "SERIAL");
        gb_InitMgr->WriteReg("Comport", GwString(port));
        gb_InitMgr->WriteReg("Baudrate", baud);
        gb_InitMgr->WriteReg("Parity", "N");
        gb_InitMgr->WriteReg("Databits", "8");
        gb_InitMgr->WriteReg("Stopbits", "1");
    }
};

TEST_F(ConnectTest, InterfaceDialogConnectsOverTcp)
{
    startDevice();
    seedTcp(1);  // the settings name a port nobody listens on
    open();
    EXPECT_EQ(doc()->GetInterface()->ConnectionState(), 0);
    const std::string port = std::to_string(m_server->tcpPort());
    runInterfaceDialog([&](GwCore* dialog) {
        GwTest::click(dialog->child("INTERFACESELECTION")->child("TCPIP"));
        typeInto(dialog->child("IPPORT"), GwString(port));
        GwTest::click(dialog->child("ID_OK"));
    });
    EXPECT_EQ(gb_StaticRepo->value("IPPORT", true), GwString(port));
    EXPECT_NE(doc()->GetInterface()->ConnectionState(), 0);
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
    EXPECT_TRUE(child("ID_COM_STATE")->text().contains(GwString(":" + port))) << child("ID_COM_STATE")->text();
    EXPECT_EQ(boxTexts(), std::vector<GwString>{});
}

TEST_F(ConnectTest, CancelAndClosingChangeNeitherSettingsNorConnection)
{
    open();
    const GwString portBefore = gb_StaticRepo->value("IPPORT", true);
    const CDevConnection* connection = m_frame->Connection();
    for (bool cancel : {true, false}) {
        runInterfaceDialog([&](GwCore* dialog) {
            typeInto(dialog->child("IPPORT"), "4711");
            if (cancel)
                GwTest::click(dialog->child("ID_CANCEL"));
            else
                GwTest::close(dialog);
        });
        EXPECT_EQ(gb_StaticRepo->value("IPPORT", true), portBefore) << (cancel ? "cancel" : "close");
        EXPECT_EQ(m_frame->Connection(), connection);
    }
}

TEST_F(ConnectTest, StandardShowsTheDefaultsAndKeepsTheDialogOpen)
{
    open();
    bool stillOpen = false;
    GwString shown;
    runInterfaceDialog([&](GwCore* dialog) {
        typeInto(dialog->child("IPPORT"), "4711");
        GwTest::click(dialog->child("ID_STANDARD"));
        stillOpen = dialog->is_visible();
        shown = dialog->child("IPPORT")->text();
        GwTest::click(dialog->child("ID_CANCEL"));
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown, gb_StaticRepo->Default("IPPORT", false));
}

TEST_F(ConnectTest, StatusFieldOpensTheDialogOnADoubleClickOnly)
{
    open();
    GwTest::answer_dialog(app::kInterfaceDialog, app::kAnswerCancel);
    GwCore* field = child("ID_COM_STATE");
    GwTest::mouse_button(field, GwSTATE_PRESSED | GwSTATE_BUTTON1, 2, 2, 1);
    EXPECT_EQ(GwTest::pending_scripts(app::kInterfaceDialog), 1);
    GwTest::mouse_button(field, GwSTATE_PRESSED | GwSTATE_BUTTON1, 2, 2, 2);
    EXPECT_EQ(GwTest::pending_scripts(app::kInterfaceDialog), 0);
}

// The same sequence as over TCP/IP, on a pseudo-terminal served by the port server: connect with
// the dialog, read the device, change a value and write it back.
TEST_F(ConnectTest, PseudoTerminalThroughThePortServer)
{
    startPtyDevice("9600,N,8,1");
    open();
    runInterfaceDialog([&](GwCore* dialog) {
        GwTest::click(dialog->child("INTERFACESELECTION")->child("SERIAL"));
        typeInto(dialog->child("COMID"), GwString(m_server->ptyPath()));
        GwTest::click(dialog->child("ID_OK"));
    });
    ASSERT_EQ(CDevRepoIf::GetConnectedID(), "73") << ::testing::PrintToString(boxTexts());
    ASSERT_TRUE(doc()->ConnectAndUpload());
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
    ASSERT_TRUE(doc()->GetRepository()->set_value("LKX", "0555", true));
    doc()->ReadViews();
    GwTest::answer_dialog(app::kDownloadModeDialog, app::kAnswerPermanent);
    EXPECT_TRUE(doc()->Download());
    EXPECT_EQ(simValue("LKX"), "0555");
}

}  // namespace
}  // namespace apptest
