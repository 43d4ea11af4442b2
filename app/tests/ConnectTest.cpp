// Connecting from the main program: the interface dialog typed and confirmed for TCP/IP and for a
// pseudo-terminal reached through the port server, its ways out that change nothing, the CAN
// gateway channel, the automatic detection and the operating data.

#include "AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "app/AppConstants.h"
#include "devicedialogs/DetectDlgMgr.h"
#include "devicelink/LinkConstants.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <QTimer>

namespace apptest {
namespace {

// The port server on a bus of this test process, taken as its session bus.
linktest::PrivateBus& sessionBus()
{
    return linktest::SessionBus();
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
        ASSERT_TRUE(sim::SimDeviceConfig::forFamily("DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), config, error))
            << error;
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

    // The detection dialog starts by itself; once it has found the device the user accepts.
    static void acceptDetection(QTimer& poll)
    {
        GwTest::script_dialog(app::kDetectDialog, [&poll](GwCore* dialog) {
            QObject::connect(&poll, &QTimer::timeout, [dialog] {
                auto* manager = dynamic_cast<DetectDlgMgr*>(GwView::GET_VIEW_FROM(dialog));
                if (manager && manager->GetPhase() == DetectDlgMgr::Found &&
                    dialog->child("ID_BUTTON")->text() == ErrorHandler::warning(80))
                    GwTest::click(dialog->child("ID_BUTTON"));
            });
            poll.start(50);
        });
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

    // A new connection lets the port it opened settle before the first request: the device, or
    // a converter powered by the port, starts when DTR and RTS rise. Measured on the kit's manual
    // clock, which passes the pause at once.
    GwClock::set_manual(true);
    const long long before = GwClock::now_ms();
    m_frame->CreateConnection();
    const long long passed = GwClock::now_ms() - before;
    GwClock::set_manual(false);
    EXPECT_GE(passed, devlink::kSerialSettleMs);
    EXPECT_TRUE(doc()->GetInterface()->Initialize(doc()->GetConnection(), "11"));
}

// The CAN gateway: a channel opens the gateway and reads the device behind it; "00" closes it and
// clears the flag; a gateway that refuses leaves channel and flag as they were.
TEST_F(ConnectTest, TransfersThroughTheCanGatewayChannel)
{
    sim::SimDeviceConfig config;
    std::string error;
    ASSERT_TRUE(sim::SimDeviceConfig::forFamily("DXP73x", testpaths::Join(DXP_SOURCE_DIR, "/data"), config, error))
        << error;
    auto device = sim::SimDevice::create(config, error);
    auto behind = sim::SimDevice::create(config, error);
    ASSERT_TRUE(device && behind) << error;
    behind->setValue("LKX", "0654");
    device->addSubDevice("01", std::move(behind));
    m_server = std::make_unique<sim::SimServer>(std::move(device));
    ASSERT_TRUE(m_server->listenTcp("127.0.0.1", 0, error)) << error;
    ASSERT_TRUE(m_server->start());
    seedTcp(m_server->tcpPort());
    open();
    auto choose = [](const char* channel) {
        GwTest::script_dialog(app::kCanThroughDialog, [channel](GwCore* dialog) {
            GwTest::click(dialog->child("CHNCANTHROUGH")->child(channel));
            GwTest::click(dialog->child("ID_OK"));
        });
    };

    choose("01");
    EXPECT_EQ(doc()->ThroughCAN(), 1);
    EXPECT_TRUE(doc()->GetCANThrough());
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), "0654");
    EXPECT_GE(seen("OCHN01"), 1);
    EXPECT_EQ(gb_StaticRepo->value("CHNCANTHROUGH", true), "01");

    // The gateway refuses: channel and flag stay.
    m_server->failNext(sim::SimFault::Err, 0, "OCHN");
    m_server->failNext(sim::SimFault::Err, 0, "OCHN");
    choose("02");
    EXPECT_EQ(doc()->ThroughCAN(), 0);
    EXPECT_EQ(gb_StaticRepo->value("CHNCANTHROUGH", true), "01");
    EXPECT_TRUE(doc()->GetCANThrough());

    // Cancelled: nothing changes, nothing is sent.
    const auto before = telegrams().size();
    GwTest::answer_dialog(app::kCanThroughDialog, app::kAnswerCancel);
    EXPECT_EQ(doc()->ThroughCAN(), 0);
    EXPECT_EQ(telegrams().size(), before);
    EXPECT_TRUE(doc()->GetCANThrough());

    // "00": the gateway closes and later transfers go to the device itself.
    choose("00");
    doc()->ThroughCAN();
    EXPECT_FALSE(doc()->GetCANThrough());
    const auto mark = telegrams().size();
    ASSERT_TRUE(doc()->Upload());
    const auto all = telegrams();
    EXPECT_EQ(std::count_if(all.begin() + static_cast<long>(mark), all.end(),
                            [](const std::string& t) { return t.rfind("OCHN", 0) == 0; }),
              0);
    EXPECT_EQ(doc()->GetRepository()->value("LKX", true), GwString(simValue("LKX")));
}

TEST_F(ConnectTest, DetectionNeedsASerialConnection)
{
    open();
    EXPECT_EQ(doc()->AutoBaudDetect(), 0);
    EXPECT_EQ(doc()->NetworkDetect(), 0);
    EXPECT_EQ(boxTexts(), (std::vector<GwString>{ErrorHandler::warning(app::kWarnSerialOnly),
                                                 ErrorHandler::warning(app::kWarnSerialOnly)}));
}

// The settings say 9600 baud, the device listens at 19200: the detection finds it, and the answer
// yes to the question reads it.
TEST_F(ConnectTest, BaudRateDetectionFindsTheDeviceAndReadsIt)
{
    startPtyDevice("19200,N,8,1");
    seedSerial(m_server->ptyPath(), "9600");
    open();
    gb_InitMgr->SetTimeoutStandard(400);
    gb_InitMgr->SetSendDFTMPON(false);
    QTimer accept;
    acceptDetection(accept);
    GwTest::queue_answer(app::kAnswerYes);
    EXPECT_EQ(doc()->AutoBaudDetect(), 1);
    accept.stop();
    EXPECT_EQ(gb_StaticRepo->value("COMPARBAUDRATE", true), "19200");
    ASSERT_FALSE(GwTest::boxes().empty());
    const auto& question = GwTest::boxes().front();
    EXPECT_EQ(question.title, app::kAutoBaudTitle);
    EXPECT_EQ(question.text, ErrorHandler::error_msg(app::kErrDetectFound) + " DXP73x.\n \n" +
                                 ErrorHandler::error_msg(app::kErrDetectUpload));
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
}

// A device on a serial bus at address 07: found, taken off the bus, and read on the answer yes.
TEST_F(ConnectTest, NetworkDetectionFindsTheBusDeviceAndReadsIt)
{
    startPtyDevice("19200,O,7,1", "07");
    seedSerial(m_server->ptyPath(), "9600");
    open();
    gb_InitMgr->SetTimeoutStandard(400);
    QTimer accept;
    acceptDetection(accept);
    GwTest::queue_answer(app::kAnswerYes);
    EXPECT_EQ(doc()->NetworkDetect(), 1);
    accept.stop();
    const auto& boxes = GwTest::boxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const auto& box) { return box.title == app::kNetworkDetectTitle; }))
        << ::testing::PrintToString(boxTexts());
    ASSERT_NE(doc()->GetRepository(), nullptr);
    EXPECT_EQ(differences(*doc()->GetRepository()), std::vector<std::string>{});
}

TEST_F(ConnectTest, OperatingDataOnlineAndOffline)
{
    startDevice();
    open();
    ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    bool online = false;
    GwString type;
    auto look = [&](GwCore* dialog) {
        online = dialog->child("LBL_ONLINE")->is_visible() && !dialog->child("LBL_OFFLINE")->is_visible();
        type = dialog->child("IDt")->text();
        GwTest::click(dialog->child("ID_OK"));
    };
    GwTest::script_dialog("Operating Data", look);
    doc()->OperatingData();
    EXPECT_TRUE(online);
    EXPECT_FALSE(type.contains("_")) << type;
    EXPECT_GE(seen("4?ID"), 1);
    EXPECT_EQ(telegrams().back(), "11");

    m_server.reset();  // the device is gone
    GwTest::script_dialog("Operating Data", look);
    doc()->OperatingData();
    EXPECT_EQ(GwTest::pending_scripts("Operating Data"), 0);
    EXPECT_FALSE(online);
}

}  // namespace
}  // namespace apptest
