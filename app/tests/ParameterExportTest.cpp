// The parameter export against the simulator: the telegrams it writes turn a device with factory
// settings into the uploaded one, which a second simulator proves by taking them.

#include "AppFixture.h"
#include "FixturePrograms.h"
#include "platform/testing/TestPaths.h"

#include <QTcpSocket>

#include <chrono>
#include <sstream>

using namespace apptest;

namespace {

// Each test runs against a simulated device started before the program, and with the device type
// set to DXP73x, so an upload reads the simulator's values.
class ParameterExportTest : public DeviceAppTest {
protected:
    void SetUp() override
    {
        DeviceAppTest::SetUp();
        startDevice();
        writeIni({});
        startProgram();
        ASSERT_TRUE(doc()->SetDeviceType("DXP73x"));
    }

    // The device's working values as its "dump" lists them.
    static std::string workingValues(sim::SimServer& server)
    {
        // Only the lines starting with "W " are kept, in their order, each with its newline. Two
        // devices therefore compare equal only when they list the same working values in the same
        // order.
        std::string dump;
        server.withDevice([&](sim::SimDevice& d) { dump = d.dump(); });
        std::istringstream lines(dump);
        std::string line;
        std::string values;
        while (std::getline(lines, line))
            if (line.rfind("W ", 0) == 0)
                values += line + "\n";
        return values;
    }

    std::string exportTo(const GwString& file)
    {
        // The reset clears what earlier calls recorded, so the counts of file selectors and boxes
        // cover this export alone. The queued file is the answer to the export's file dialog.
        GwTest::reset();
        GwTest::queue_file(file);
        // Kept for the tests to check: 1 after a written file, 0 after a failure or a cancel.
        m_nResult = doc()->ParameterExport();
        QFile written(file.toQString());
        return written.open(QIODevice::ReadOnly) ? written.readAll().toStdString() : std::string("<none>");
    }

    // Each command is framed by the bytes 0x02 and 0x03 and ended by a newline, the form the
    // export writes.
    static std::string telegram(const std::string& command) { return "\x02" + command + "\x03\n"; }

    // Stays -1 until an export has run.
    int m_nResult = -1;
};

}  // namespace

TEST_F(ParameterExportTest, FactorySettingsGiveOnlyTheFrame)
{
    ASSERT_TRUE(doc()->Upload());
    // With factory settings the file holds only the three framing telegrams, with no parameter
    // telegram between them.
    EXPECT_EQ(exportTo(path("factory.txt")), telegram("13") + telegram("3DF") + telegram("11"));
    EXPECT_EQ(m_nResult, 1);
    ASSERT_EQ(GwTest::file_selectors().size(), 1u);
    EXPECT_EQ(GwTest::file_selectors()[0].title, ErrorHandler::GetInfStr(97));
    EXPECT_EQ(boxTexts(), std::vector<GwString>{ErrorHandler::GetStr(98, "SetupInfos", path("factory.txt"))});
}

TEST_F(ParameterExportTest, TheFileTurnsAFactorySetDeviceIntoTheUploadedOne)
{
    // Three values moved off their factory settings. Each shows up in the export as "3" plus its
    // name and value, between the same framing telegrams.
    m_server->withDevice([](sim::SimDevice& d) {
        ASSERT_TRUE(d.setValue("LKX", "0150"));
        ASSERT_TRUE(d.setValue("LTW", "1500"));
        ASSERT_TRUE(d.setValue("SZE", "0"));
    });
    ASSERT_TRUE(doc()->Upload());
    const std::string text = exportTo(path("export.txt"));
    EXPECT_EQ(text, telegram("13") + telegram("3DF") + telegram("3LKX0150") + telegram("3LTW1500") +
                        telegram("3SZE0") + telegram("11"));

    // A second device, power-cycled to its factory settings, takes the file's telegrams.
    sim::SimLaunch launch;
    launch.dataDir = testpaths::Join(DXP_SOURCE_DIR, "/data");
    std::string error;
    // The second simulator uses the same data directory as the first.
    std::unique_ptr<sim::SimServer> second = sim::SimLauncher::start(launch, error);
    ASSERT_TRUE(second) << error;
    second->withDevice([](sim::SimDevice& d) { d.powerCycle(); });
    // The devices must differ before the file is sent, or the final equality would prove nothing.
    ASSERT_NE(workingValues(*second), workingValues(*m_server));
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(second->tcpPort()));
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write(text.c_str());
    ASSERT_TRUE(socket.waitForBytesWritten(10000));
    // Six telegrams, the number of parameter and framing telegrams the file holds.
    ASSERT_TRUE(second->waitForTelegrams(6, std::chrono::seconds(20)));
    // Polls until the second device matches the uploaded one; on failure it prints the second
    // device's values.
    EXPECT_TRUE(waitInRealTime([&] { return workingValues(*second) == workingValues(*m_server); }))
        << workingValues(*second);
}

TEST_F(ParameterExportTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    // The folder does not exist, so the file cannot be created.
    const GwString target = path("no/such/folder/export.txt");
    EXPECT_EQ(exportTo(target), "<none>");
    EXPECT_EQ(m_nResult, 0);
    ASSERT_EQ(GwTest::boxes().size(), 1u);
    EXPECT_EQ(GwTest::boxes()[0].text, ErrorHandler::error_msg(4, 1) + target);
    // A failed export leaves no .txt file behind in the test directory.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.txt"}, QDir::Files).isEmpty());

    // Cancelled: nothing is written, nothing said.
    GwTest::reset();
    // A cancelled dialog returns 0 and shows no box.
    GwTest::queue_file_cancel();
    EXPECT_EQ(doc()->ParameterExport(), 0);
    EXPECT_TRUE(GwTest::boxes().empty());
}
