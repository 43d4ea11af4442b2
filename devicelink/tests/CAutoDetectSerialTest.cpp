// Detection on a pseudo-terminal through the port server on a private bus, against the simulated
// device on its own line settings. The simulator answers only when the line the program opened
// matches its own in every part (the pty carries the baud rate; the rest comes from the port
// parameters the program last opened). Each case checks what lands in the static repository.
#include "devicelink/CAutoDetect.h"
#include "platform/testing/TestPaths.h"

#include "core/EwRepository.h"
#include "core/ScanRepoBuilder.h"
#include "core/StaticRepo.h"
#include "devicelink/CIfCreator.h"
#include "devicelink/CRS232Connection.h"
#include "devicelink/tests/DetectTestSupport.h"
#include "devicelink/tests/LinkPrivateBus.h"
#include "devicelink/tests/ProtocolTestSupport.h"
#include "sim/SimDevice.h"
#include "sim/SimLineSettings.h"
#include "sim/SimServer.h"

#include <QTimer>

#include <memory>
#include <mutex>
#include <string>

using namespace prototest;

namespace {

// The second attempt of every try waits the standard time-out; the tests shorten it so that a
// run through the whole list stays short (yet leaves a loaded machine room to answer). The first
// attempt keeps its time per baud rate.
constexpr unsigned kTestStandardMs = 400;

struct SerialCase {
    const char* what;
    const char* line;               // the device's own host line
    bool ack = false;               // replies begin with ACK
    bool unframed = false;          // replies without start and stop bytes
    int terminalBaud = 0;           // the device takes its terminal defaults at this baud rate
    const char* protocolType = "";  // published device repository: SPT ("" = none), with DC1 first
    int expected = autodetect::kFound;
    const char* stored = "";        // COMPAR* and FRAME* afterwards
    friend void PrintTo(const SerialCase& c, std::ostream* os) { *os << c.what; }
};

const SerialCase kCases[] = {
    {"first standard setting", "9600,N,8,1", false, false, 0, "", 1, "9600 N 8 1 02 03 02 03"},
    {"second standard setting", "57600,N,8,1", false, false, 0, "", 1, "57600 N 8 1 02 03 02 03"},
    {"fifth of the list", "38400,N,8,1", false, false, 0, "", 1, "38400 N 8 1 02 03 02 03"},
    {"last of the list", "600,O,7,1", false, false, 0, "", 1, "600 O 7 1 02 03 02 03"},
    // Found and stored with its zero framing bytes; the serial link reads framed telegrams only,
    // so the interface cannot connect on it.
    {"unframed replies", "2400,N,8,1", false, true, 0, "", -6, "2400 N 8 1 00 00 02 03"},
    {"replies beginning with ACK", "19200,E,8,1", true, false, 0, "", 1, "19200 E 8 1 02 03 02 03"},
    {"terminal defaults at 9600", "19200,N,8,1", false, false, 9600, "", 1, "9600 N 8 1 02 03 02 03"},
    {"terminal defaults at 2400", "19200,N,8,1", false, false, 2400, "", 1, "2400 N 8 1 02 03 02 03"},
    {"the device's own protocol kind with DC1", "4800,O,7,1", false, false, 0, "1", 1, "4800 O 7 1 02 03 02 03"},
};

class SerialDetect : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        GwTest::enable(false);
        ASSERT_TRUE(m_bus.started()) << "no private bus";
        gb_InitMgr->SetTimeoutStandard(kTestStandardMs);
        CDevConnection::SetTimeout(kTestStandardMs);
        InitStaticRepo();
    }
    void TearDown() override
    {
        CloseSimulatedDevice(m_device, m_server, m_connection);
        ProtocolTest::TearDown();
    }

    // The simulated device on a pty, and the program's serial connection and interface.
    void Start(const std::string& line, sim::SimServerOptions options = {}, int terminalBaud = 9600)
    {
        std::string error;
        m_server = StartPtyDevice(line, options, terminalBaud, error);
        ASSERT_TRUE(m_server) << error;
        auto* serial = new TrackedSerial(&m_frame, m_bus.connection());
        m_connection.reset(serial);
        m_connection->Enable(true);
        m_server->setClientFormatSource([serial] { return serial->Line(); });
        m_connection->SetStartTx(0x02);
        m_connection->SetStopTx(0x03);
        ASSERT_TRUE(m_server->start());
        m_serial = serial;
        gb_StaticRepo->set_value("INTERFACESELECTION", "SERIAL", true);
        gb_StaticRepo->set_value("COMID", GwString(m_server->ptyPath()), true);
        m_device.reset(CIfCreator().NewInterface(nullptr, "DXP73x"));
    }
    static std::string Stored()
    {
        std::string s;
        for (const char* name : {"COMPARBAUDRATE", "COMPARPARITY", "COMPARDATABITS", "COMPARSTOPBITS", "FRAMEStartRx",
                                 "FRAMEStopRx", "FRAMEStartTx", "FRAMEStopTx"})
            s += (s.empty() ? "" : " ") + gb_StaticRepo->value(name, true).str();
        return s;
    }

    linktest::PrivateBus m_bus;
    SavedProtocolSettings m_savedSettings;
    std::unique_ptr<sim::SimServer> m_server;
    CDevConnectionPtr m_connection;
    CRS232Connection* m_serial = nullptr;
    std::unique_ptr<CDevRepoIf> m_device;
};

class SerialDetectCase : public SerialDetect, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialDetectCase, FindsTheDeviceAndStoresItsSettings)
{
    const SerialCase& c = GetParam();
    sim::SimServerOptions options;
    options.ackPrefix = c.ack;
    options.requireDc1 = *c.protocolType != '\0';
    if (c.unframed)
        options.txStart = options.txStop = 0;
    Start(c.line, options, c.terminalBaud ? c.terminalBaud : 9600);
    gb_InitMgr->SetSendDFTMPON(c.terminalBaud != 0);
    CAutoBaudDetect detector(m_device.get(), m_serial);
    std::unique_ptr<EwRepository> repo;
    if (*c.protocolType) {
        repo = ScanRepoBuilder().build_repo(GwString(DXP_SOURCE_DIR) + "/data/DevDescr/DXP73x/DXP73x.prf");
        sim::SimLineSettings line;
        sim::SimLineSettings::parse(c.line, line);
        const GwString hsd = line.parity == 'O' && line.dataBits == 7 ? "5" : "1";
        for (const auto& [name, value] :
             {std::pair<const char*, GwString>{"SPT", c.protocolType}, {"SPX", "1"}, {"HSB", GwString::number(line.baud)},
              {"HSD", hsd}, {"HSS", "1"}, {"SPB", "02"}, {"SPE", "03"}, {"SPF", "02"}, {"SPG", "03"}})
            ASSERT_TRUE(repo->set_value(name, value, false)) << name;
        detector.PublishParameterRepository(repo.get());
    }
    EXPECT_EQ(detector.Detect(), c.expected);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(CDevConnection::Timeout(), kTestStandardMs);
    if (c.expected > 0) {
        EXPECT_EQ(CDevRepoIf::GetConnectedID(), "73");  // the interface is connected on what was stored
    }
}

INSTANTIATE_TEST_SUITE_P(Pty, SerialDetectCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SerialCase>& info) { return std::to_string(info.index); });

} // namespace

namespace {

TEST_F(SerialDetect, StopEndsTheRunAndAnUnopenablePortEndsItAtOnce)
{
    Start("1200,E,7,1");
    gb_InitMgr->SetSendDFTMPON(false);
    CAutoBaudDetect detector(m_device.get(), m_serial);
    const std::string before = Stored();
    QTimer::singleShot(300, [&] { detector.Stop(); });
    EXPECT_EQ(detector.Detect(), autodetect::kStopped);
    EXPECT_EQ(Stored(), before);

    gb_StaticRepo->set_value("COMID", "/nonexistent/ttyNONE", true);
    EXPECT_EQ(detector.Detect(), autodetect::kNotFound);
    EXPECT_EQ(Stored(), before);
}

} // namespace
