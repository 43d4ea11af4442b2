// Identification over a serial line: the simulator on a pseudo-terminal, reached through the port
// server on a private session bus, as the assistant reaches a device on a COM port.
#include "devicelink/CRS232Connection.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/ModelBaseFixture.h"

using namespace modeltest;

namespace {

class ModelBaseSerial : public ModelWorld {
protected:
    bool StartSerialDevice(const QString& family)
    {
        if (!m_bus.started()) {
            ADD_FAILURE() << "no private bus";
            return false;
        }
        QString error;
        if (!m_sim.start(family, testpaths::Join(DXP_SOURCE_DIR, "/data"), error, {"--pty"})
            || m_sim.ptyPath().isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", GwString::fromQString(m_sim.ptyPath()), true);
        for (const auto& [name, value] : {std::pair{"COMPARBAUDRATE", "9600"}, {"COMPARPARITY", "N"},
                                          {"COMPARDATABITS", "8"}, {"COMPARSTOPBITS", "1"}, {"FRAMEStartRx", "02"},
                                          {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "02"}, {"FRAMEStopTx", "03"}})
            gb_StaticRepo->set_value(name, value, true);
        m_connection.reset(new CRS232Connection(&m_frame, &CDevRepoIf::ReceivedError_CB,
                                                &CDevRepoIf::ReceivedData_CB, &RecordSent, m_bus.connection()));
        m_connection->Enable(true);
        return true;
    }

    linktest::PrivateBus m_bus;
};

TEST_F(ModelBaseSerial, IdentifiesTheLineScannerOnItsLine)
{
    ASSERT_TRUE(StartSerialDevice("DXP73x"));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_model->GetId(), "DXP731");
    EXPECT_EQ(m_model->GetConnection(), "Serial: Baudrate= 9600");
    // The line answered at once: no detection dialog was needed.
    EXPECT_EQ(GwTest::pending_scripts("Auto Detect"), 0);
}

TEST_F(ModelBaseSerial, IdentifiesTheCameraReaderOnItsLine)
{
    ASSERT_TRUE(StartSerialDevice("MPT17x"));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_model->GetId(), "MPT175");
}

// A line that does not answer goes to the detection dialog; closing it gives up quietly.
TEST_F(ModelBaseSerial, AClosedDetectionDialogGivesUp)
{
    ASSERT_TRUE(StartSerialDevice("DXP73x"));
    gb_StaticRepo->set_value("COMPARBAUDRATE", "19200", true);
    m_connection.reset(new CRS232Connection(&m_frame, &CDevRepoIf::ReceivedError_CB, &CDevRepoIf::ReceivedData_CB,
                                            &RecordSent, m_bus.connection()));
    m_connection->Enable(true);
    bool asked = false;
    GwTest::script_dialog("Auto Detect", [&](GwCore* dialog) {
        asked = true;
        dialog->set_result(GwANSWER_CANCEL);
        dialog->hide();
    });
    EXPECT_EQ(DXPReaderBasis::TryToConnect(&m_frame, m_connection.get()), nullptr);
    EXPECT_TRUE(asked);
}

}  // namespace
