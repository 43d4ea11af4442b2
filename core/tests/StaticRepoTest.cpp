/*
 * Runs the static repository through the main program's start and end, with settings kept in a
 * temporary file. It checks built-in defaults, values read from and written back to the settings
 * store, the two spellings of one parameter, and the empty repository built for a missing profile.
 * Start and Stop fix the call order: the repository is built between two settings reads, and the
 * settings are written before the repository is deleted.
 */
#include "core/StaticRepo.h"

#include "CoreTestSupport.h"

namespace {

class StaticRepoTest : public CoreTest {
protected:
    // The main program's start: settings, static repository, settings again.
    void Start()
    {
        m_settings.SetFN(TempPath("dxpmain.ini"));
        m_settings.ReadInitFile();
        InitStaticRepo();
        // Stored settings reach the repository only through a read made after it exists.
        m_settings.ReadInitFile();
    }
    // The main program's end.
    void Stop()
    {
        // Settings are written while the repository still exists, and only then is it deleted.
        m_settings.WriteInitFile();
        DeleteStaticRepo();
    }

    InitMgr m_settings;
};

}  // namespace

TEST_F(StaticRepoTest, FirstStartHasTheBuiltInValues)
{
    m_settings.SetFN(TempPath("dxpmain.ini"));
    m_settings.ReadInitFile();
    EXPECT_EQ(m_settings.ReadReg("Comport", GwString("none")), "none");  // nothing mirrored yet
    InitStaticRepo();
    ASSERT_NE(gb_StaticRepo, nullptr);
    EXPECT_EQ(gb_StaticRepo->Default("COMPARBAUDRATE", true), "9600");
    EXPECT_EQ(gb_StaticRepo->value("COMPARBAUDRATE", true), "");  // defaults do not touch the value
    m_settings.ReadInitFile();

    const struct {
        const char* name;
        const char* device;
    } values[] = {{"INTERFACESELECTION", "SERIAL"}, {"COMID", ""},     {"COMPARBAUDRATE", "9600"},
                  {"COMPARDATABITS", "8"},          {"COMPARPARITY", "N"}, {"COMPARSTOPBITS", "1"},
                  {"FRAMEStartRx", "02"},           {"FRAMEStopRx", "03"}, {"FRAMEStartTx", "02"},
                  {"FRAMEStopTx", "03"},            {"IPNotFramed", "0"},  {"IPADRESS", "192.168.0.1"},
                  {"IPPORT", "2111"},               {"PIN", "1000"},       {"PIGreyscale", "1"},
                  {"ATP", "1"},                     {"ASSStartWithDefaults", "0"}};
    // Empty expected values are skipped; COMID depends on the machine and is checked below.
    for (const auto& v : values) {
        if (*v.device) {
            EXPECT_EQ(gb_StaticRepo->value(v.name, true), v.device) << v.name;
        }
    }
    // The serial port is this machine's first, a device path: never a name of another system.
    EXPECT_EQ(gb_StaticRepo->value("COMID", true), DefaultSerialPort());
    EXPECT_TRUE(DefaultSerialPort().startsWith("/dev/tty")) << DefaultSerialPort();
    // The raw "02" shows as STX.
    EXPECT_EQ(gb_StaticRepo->value("FRAMEStartRx", false), "STX");
    // The default "1" differs from the value "0" left after start.
    EXPECT_EQ(gb_StaticRepo->Default("ASSStartWithDefaults", true), "1");
    EXPECT_EQ(gb_StaticRepo->Default("PIR", true), "2047");
    EXPECT_TRUE(GwTest::boxes().empty());
}

TEST_F(StaticRepoTest, ChannelAnswersToBothSpellings)
{
    Start();
    EXPECT_EQ(gb_StaticRepo->Default("CHNCANTHROUGH", true), "00");
    EXPECT_EQ(gb_StaticRepo->Default("CHNCANTROUGH", true), "00");
    // Both spellings reach one type, so a display value set through one reads back through the
    // other; "7" is refused where "07" was taken.
    EXPECT_TRUE(gb_StaticRepo->set_value("CHNCANTROUGH", "07", false));
    EXPECT_EQ(gb_StaticRepo->value("CHNCANTHROUGH", false), "07");
    EXPECT_FALSE(gb_StaticRepo->set_value("CHNCANTHROUGH", "7", false));
    EXPECT_EQ(gb_StaticRepo->GetTypePtr("CHNCANTROUGH"), gb_StaticRepo->GetTypePtr("CHNCANTHROUGH"));
}

TEST_F(StaticRepoTest, ValuesSurviveRestartsWithoutDrift)
{
    Start();
    ASSERT_TRUE(gb_StaticRepo->set_value("IPADRESS", "10.0.0.7", false));
    ASSERT_TRUE(gb_StaticRepo->set_value("COMID", "/dev/ttyUSB0", false));
    ASSERT_TRUE(gb_StaticRepo->set_value("FRAMEStopRx", "ETB", false));
    ASSERT_TRUE(gb_StaticRepo->set_value("INTERFACESELECTION", "TCPIP", false));
    Stop();
    // The store uses its own key names, and for the display text ETB it keeps the raw code "17".
    EXPECT_EQ(m_settings.ReadReg("IPAddress", GwString()), "10.0.0.7");
    EXPECT_EQ(m_settings.ReadReg("FrameStopRx", GwString()), "17");

    // Two further rounds show that the values neither change nor get lost when read and written
    // again.
    for (int restart = 0; restart < 2; ++restart) {
        Start();
        EXPECT_EQ(gb_StaticRepo->value("IPADRESS", false), "10.0.0.7");
        EXPECT_EQ(gb_StaticRepo->value("COMID", true), "/dev/ttyUSB0");
        EXPECT_EQ(gb_StaticRepo->value("FRAMEStopRx", true), "17");
        EXPECT_EQ(gb_StaticRepo->value("INTERFACESELECTION", true), "TCPIP");
        EXPECT_EQ(gb_StaticRepo->value("IPPORT", true), "2111");
        Stop();
        EXPECT_EQ(m_settings.ReadReg("IPPort", GwString()), "2111");
        EXPECT_EQ(m_settings.ReadReg("FrameStopRx", GwString()), "17");
    }
}

TEST_F(StaticRepoTest, RejectedStoreValueLeavesTheProfileValue)
{
    m_settings.WriteReg("Baudrate", "12345");
    m_settings.WriteReg("Parity", "X");
    Start();
    // Stored texts the repository refuses leave these values empty, while the port is still set.
    EXPECT_EQ(gb_StaticRepo->value("COMPARBAUDRATE", true), "");
    EXPECT_EQ(gb_StaticRepo->value("COMPARPARITY", true), "");
    EXPECT_EQ(gb_StaticRepo->value("COMID", true), DefaultSerialPort());
    // The end of the program leaves the texts the repository could not hold as the user stored
    // them; the port it could hold is written.
    Stop();
    EXPECT_EQ(m_settings.ReadReg("Baudrate", GwString()), "12345");
    EXPECT_EQ(m_settings.ReadReg("Parity", GwString()), "X");
    EXPECT_EQ(m_settings.ReadReg("Comport", GwString()), DefaultSerialPort());
    // A value the user sets since goes over the stored text.
    Start();
    ASSERT_TRUE(gb_StaticRepo->set_value("COMPARBAUDRATE", "19200", true));
    Stop();
    EXPECT_EQ(m_settings.ReadReg("Baudrate", GwString()), "19200");
    EXPECT_EQ(m_settings.ReadReg("Parity", GwString()), "X");
}

TEST_F(StaticRepoTest, MissingProfileGivesAnEmptyRepository)
{
    // A missing profile still yields a repository, with no data sets, so reading settings into it
    // sets nothing.
    InitStaticRepo(TempPath("missing.ini"));
    ASSERT_NE(gb_StaticRepo, nullptr);
    EXPECT_EQ(gb_StaticRepo->size(), 0);
    m_settings.ReadInitFile();
    EXPECT_EQ(gb_StaticRepo->value("COMID", true), "");
}
