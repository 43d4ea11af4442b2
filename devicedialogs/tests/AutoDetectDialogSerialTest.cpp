// "Auto Detect" end to end: the dialog of the library's dialog file runs the serial detection on
// a pseudo-terminal through the port server on a private bus, against the simulated device on a
// line of its own; accepting stores the settings, and the interface connects on them again.
#include "devicedialogs/DetectDlgMgr.h"
#include "platform/testing/TestPaths.h"

#include "core/InitMgr.h"
#include "core/StaticRepo.h"
#include "devicelink/CAutoDetect.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/tests/DetectTestSupport.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "kit/GwRcMgr.h"
#include "sim/SimDevice.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <memory>
#include <mutex>

#include <QTimer>

using namespace prototest;

namespace {

class AutoDetectDialog : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        GwTest::enable(false);
        ASSERT_TRUE(m_bus.started()) << "no private bus";
        gb_InitMgr->SetTimeoutStandard(400);  // the second attempt of a try: short, with room for a loaded machine
        gb_InitMgr->SetSendDFTMPON(false);
        ASSERT_TRUE(gw_def_mgr()->use(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw")));
        gw_def_mgr()->use_func_desc(DetectDlgMgr::FuncDesc());
        InitStaticRepo();
    }
    void TearDown() override
    {
        CloseSimulatedDevice(m_device, m_server, m_connection);
        gw_def_mgr()->reset();
        ProtocolTest::TearDown();
    }

    linktest::PrivateBus m_bus;
    SavedProtocolSettings m_savedSettings;
    std::unique_ptr<sim::SimServer> m_server;
    CDevConnectionPtr m_connection;
    std::unique_ptr<CDevRepoIf> m_device;
};

TEST_F(AutoDetectDialog, FindsTheDeviceStoresItsSettingsAndReconnects)
{
    std::string error;
    m_server = StartPtyDevice("19200,E,8,1", {}, 9600, error);
    ASSERT_TRUE(m_server) << error;
    auto* serial = new TrackedSerial(&m_frame, m_bus.connection());
    m_connection.reset(serial);
    m_connection->Enable(true);
    m_server->setClientFormatSource([serial] { return serial->Line(); });
    ASSERT_TRUE(m_server->start());
    gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
    gb_StaticRepo->set_value("COMID", GwString(m_server->ptyPath()), true);
    m_device.reset(CIfCreator().NewInterface(nullptr, "DXP73x"));

    CAutoBaudDetect detector(m_device.get(), serial);
    auto dialog = std::make_unique<DetectDlgMgr>(gb_StaticRepo, "Auto Detect", &m_frame, &detector);
    // The detection starts by itself; once it has found the device the user accepts.
    const GwString accept = ErrorHandler::warning(80);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dialog->GetPhase() == DetectDlgMgr::Found && dialog->child("ID_BUTTON")->text() == accept)
            GwTest::click(dialog->child("ID_BUTTON"));
    });
    poll.start(50);
    EXPECT_EQ(dialog->dialog()->go(), 6);
    poll.stop();
    dialog.reset();
    for (const auto& box : GwTest::boxes())
        ADD_FAILURE() << "box: " << box.text;

    EXPECT_EQ(m_device->GetConnectionParam(), GwString(m_server->ptyPath()) + ":19200,E,8,1");
    CDevRepoIf::set_connection_status(false);
    EXPECT_TRUE(m_device->Initialize(m_connection.get(), "11"));
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
}

} // namespace
