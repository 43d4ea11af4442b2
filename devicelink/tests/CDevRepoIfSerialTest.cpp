// The device interface over the serial path: the port server on a private bus, the simulated
// device on the other side of a pseudo-terminal.
#include "devicelink/CDevRepoIf.h"
#include "platform/testing/TestPaths.h"

#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "sim/SimDevice.h"
#include "sim/SimServer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace prototest;

namespace {

// Fixture for the serial path. A simulated device serves one end of a pseudo-terminal, and
// CRS232Connection reaches the other end through the port server on a private bus.
class SerialDevice : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        // The serial reads wait on the real clock, not the test clock.
        GwTest::enable(false);
        // Every connection here goes through the private bus, so without it nothing can run.
        ASSERT_TRUE(m_bus.started()) << "no private bus";
        // A standard time-out of 1000 ms lets a device that fails to answer end a request without
        // stalling the suite.
        gb_InitMgr->SetTimeoutStandard(1000);
        InitStaticRepo();
    }
    void TearDown() override
    {
        // Releases the device, the server and the connection together, before the base fixture
        // tears down.
        CloseSimulatedDevice(m_device, m_server, m_connection);
        ProtocolTest::TearDown();
    }

    bool connect(const std::string& family, const GwString& interfaceName)
    {
        std::string error;
        auto device = sim::SimDevice::createForFamily(family, testpaths::Join(DXP_SOURCE_DIR, "/data"), error);
        if (!device) {
            ADD_FAILURE() << error;
            return false;
        }
        sim::SimServerOptions options;
        // The simulator's line check is switched off for this link.
        options.enforceLine = false;
        m_server = std::make_unique<sim::SimServer>(std::move(device), options);
        if (!m_server->openPty(error) || !m_server->start()) {
            ADD_FAILURE() << error;
            return false;
        }
        // The connection reads its settings from the static repository, so these must be set
        // before it is built. The port values come back in GetConnectionParam as ":9600,N,8,1".
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", GwString(m_server->ptyPath()), true);
        for (const auto& [name, value] : {std::pair{"COMPARBAUDRATE", "9600"}, {"COMPARPARITY", "N"},
                                          {"COMPARDATABITS", "8"}, {"COMPARSTOPBITS", "1"}, {"FRAMEStartRx", "02"},
                                          {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "02"}, {"FRAMEStopTx", "03"}})
            gb_StaticRepo->set_value(name, value, true);
        m_connection.reset(new CRS232Connection(&m_frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                                &CDevRepoIf::SendData_CB, m_bus.connection()));
        m_connection->Enable(true);
        m_device.reset(CIfCreator().NewInterface(nullptr, interfaceName));
        // Initialize brings the device into mode "11". Any box raised meanwhile is reported as a
        // failure, even when Initialize succeeds.
        const bool ok = m_device->Initialize(m_connection.get(), "11");
        for (const auto& box : GwTest::boxes())
            ADD_FAILURE() << "box: " << box.text;
        return ok;
    }

    linktest::PrivateBus m_bus;
    SavedProtocolSettings m_savedSettings;
    std::unique_ptr<sim::SimServer> m_server;
    CDevConnectionPtr m_connection;
    std::unique_ptr<CDevRepoIf> m_device;
};

TEST_F(SerialDevice, IdentifiesUploadsAndDownloads)
{
    ASSERT_TRUE(connect("DXP73x", "DXP73x"));
    // The parameter string is the pty path, followed by baud rate, parity, data bits and stop bits
    // from the repository.
    EXPECT_EQ(m_device->GetConnectionParam(), GwString(m_server->ptyPath()) + ":9600,N,8,1");
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");
    EXPECT_EQ(m_device->ConnectionType(), 1);

    ScanRepoBuilder builder;
    std::unique_ptr<EwRepository> repository(
        builder.build_repo(GwString(DXP_SOURCE_DIR) + "/data/DevDescr/DXP73x/DXP73x.prf"));
    ASSERT_TRUE(m_device->Upload(repository.get(), nullptr, nullptr));
    std::vector<std::string> diffs;
    // withDevice gives access to the simulator's state. Each parameter the upload read must equal
    // the device's working value.
    m_server->withDevice([&](sim::SimDevice& d) {
        for (int s = 0; s < repository->size(); ++s)
            for (int p = 0; p < repository->at(s)->size(); ++p) {
                const GwString name = repository->at(s)->at(p)->name();
                if (repository->value(name, true).str() != d.value(name.str()))
                    diffs.push_back(name.str());
            }
    });
    EXPECT_EQ(diffs, std::vector<std::string>{});

    // Download mode 2 stores permanently, so the result is Stored and no box appears.
    EXPECT_TRUE(m_device->Download(repository.get(), nullptr, 2));
    EXPECT_EQ(m_device->LastStoreResult(), StoreResult::Stored);
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(SerialDevice, IdentifiesTheCameraReader)
{
    // The family MPT17x is served, and an "MPT175" interface is built for it, which is the
    // identity the device reports.
    ASSERT_TRUE(connect("MPT17x", "MPT175"));
    EXPECT_EQ(CDevRepoIf::GetConnectedID(), "MPT175");
    EXPECT_TRUE(m_device->compare_scanner());
}

}  // namespace
