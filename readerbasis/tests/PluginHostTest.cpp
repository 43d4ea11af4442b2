// The host program end to end: rbhost lists a plug-in tree and identifies simulated devices of two
// families on loopback TCP through the loaded plug-ins.

#include "platform/testing/TestPaths.h"
#include "readerbasis/tests/PluginTree.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The exit code is -1 unless rbhost ended normally. Only standard output is kept, because the
// channels are separate.
struct HostRun {
    int exitCode = -1;
    std::string output;
};

// Runs rbhost under a temporary XDG_CONFIG_HOME, which lives until the return and so outlives the
// process. It waits up to 60 s and kills a host that hangs.
HostRun RunHost(const QStringList& arguments)
{
    QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config.path());  // never the user's own settings
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(RBHOST_PROGRAM, arguments);
    // A killed host does not end with NormalExit, so the run reports -1 and the test also fails
    // here.
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished();
        ADD_FAILURE() << "rbhost did not end";
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1, host.readAllStandardOutput().toStdString()};
}

// A simulated device on a free loopback port, ended with the object.
class SimulatedDevice {
public:
    explicit SimulatedDevice(const QString& family)
    {
        m_process.start(DXPSIM_PROGRAM, {"--family", family, "--tcp", "127.0.0.1:0"});
        const QRegularExpression line("^tcp (127\\.0\\.0\\.1:\\d+) ");
        while (m_address.isEmpty() && m_process.waitForReadyRead(20000)) {
            while (m_process.canReadLine()) {
                const auto match = line.match(QString::fromUtf8(m_process.readLine()));
                if (match.hasMatch())
                    m_address = match.captured(1);
            }
        }
    }
    // Kill and wait, so the simulator never outlives its object and its port is released.
    // NoModelWhenNothingAnswers relies on this to get an address where nothing listens.
    ~SimulatedDevice()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    const QString& Address() const { return m_address; }

private:
    QProcess m_process;
    QString m_address;
};

}  // namespace

// Only the kept libraries must open the output, in this order, with the subfolder's plug-in last.
// The refused lines, the model list and the count of four need only appear somewhere.
TEST(PluginHostTest, ListsKeptAndRefusedLibrariesAndTheModels)
{
    PluginTree tree;
    const HostRun run = RunHost({"--plugins", QString::fromStdString(tree.Root())});
    EXPECT_EQ(run.exitCode, 0);
    const std::string expected = "kept " + tree.Path("rbt_dxp73x.so") + "\nkept " + tree.Path("rbt_v520.so") + "\nkept " +
                                 tree.Path("rbt_zdup.so") + "\nkept " + tree.Path("sub/rbt_mpt17x.so") + "\n";
    EXPECT_EQ(run.output.substr(0, expected.size()), expected);
    for (const std::string& line : {"refused " + tree.Path("rbt_v51.so") + ": version \"V 5.1\" is not V 5.2\n",
                                    "refused " + tree.Path("rbt_nomarker.so") + ": no IsADXPScannerDLL export\n",
                                    "refused " + tree.Path("junk.so") + ": no version block with a FileVersion\n",
                                    std::string("model ABC12\nmodel ABC1X\nmodel DXP730\nmodel DXP731\nmodel DXP732\n"
                                                "model MPT172-3L\nmodel MPT175\n4 plug-ins kept\n")})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\nin\n" << run.output;
}

// Each family gets its own simulator. The identified model must be followed directly by its "full
// id" line, and no "box:" line may appear, since a message box during identification would be
// printed there.
TEST(PluginHostTest, IdentifiesSimulatedDevicesOfTwoFamilies)
{
    PluginTree tree;
    const struct {
        const char* family;
        const char* model;
    } cases[] = {{"DXP73x", "DXP731"}, {"MPT17x", "MPT175"}};
    for (const auto& c : cases) {
        SimulatedDevice device(c.family);
        ASSERT_FALSE(device.Address().isEmpty()) << c.family;
        const HostRun run = RunHost({"--plugins", QString::fromStdString(tree.Root()), "--connect", device.Address()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("\nmodel ") + c.model + "\nfull id "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("box:"), std::string::npos) << run.output;
    }
}

TEST(PluginHostTest, NoModelWhenNothingAnswers)
{
    PluginTree tree;
    // A port that was free a moment ago: the simulator ended, nothing listens there now.
    QString address;
    {
        SimulatedDevice device("DXP73x");
        address = device.Address();
    }
    ASSERT_FALSE(address.isEmpty());
    const HostRun run = RunHost({"--plugins", QString::fromStdString(tree.Root()), "--connect", address});
    // Exit code 1 when no plug-in identifies a device, with the "no model" line followed at once
    // by a box line.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("\nno model\nbox: "), std::string::npos) << run.output;
}

// The model layer's steps by name, as ./run.sh offers them on its demo device: the chosen model
// connected in place of the identified one, each step one line.
TEST(PluginHostTest, StepsRunByNameOnTheChosenModel)
{
    PluginTree tree;
    // rbt_bases.so adds the DXP76T model that --model chooses. The base tree alone does not
    // contain it.
    tree.Copy("rbt_bases.so", "rbt_bases.so", 0755);
    SimulatedDevice device("DXP73x");
    ASSERT_FALSE(device.Address().isEmpty());
    const HostRun run = RunHost({"--plugins", QString::fromStdString(tree.Root()), "--connect", device.Address(),
                                 "--model", "DXP76T", "--do",
                                 "situation:dir=1,speed=1,min=100,max=323,height=25,module=0.35,scans=10", "--do",
                                 "findcode", "--do", "adjust", "--do", "frequency:350", "--do", "lists", "--do",
                                 "dof:module=0.35,min=100,max=140", "--do", "bgteach", "--do", "download"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The device is still identified as DXP731, but the steps run on DXP76T online. Each step
    // prints one line starting with its name. The situation line gives 400 Hz for 323 mm at module
    // 0.35, as in the read situation tests.
    for (const char* line : {"\nmodel DXP731\n", "\nusing model DXP76T online\n",
                             "\nsituation: ok frequency=400 ratio=1 10 scans reach the code.\n",
                             "\nfindcode: ok code=Code 128 cl=10 content=0123456789",
                             "\nadjust: ok status=1 X=12.34 Y=-0.56 Z=120.00 A=15.00 B=-2.00 G=179.90\n",
                             "\nfrequency: ok LKS=4 frequency=350\n",
                             "\nlists: ok LKF=050,100,150,200 highest focus=200\n",
                             "\ndof: ok configurations=2 1:focus=107,min=93,max=136 2:focus=154,min=119,max=176 "
                             "check=ok written=ok ADA=2\n",
                             "\nbgteach: ok\n", "\ndownload: ok\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// Without --connect the chosen model runs offline. A frequency of 325 Hz fails on its LKS line,
// and an unknown step name ends the run with exit code 2.
TEST(PluginHostTest, AnOfflineModelRefusesAFrequencyOffItsGrid)
{
    PluginTree tree;
    tree.Copy("rbt_bases.so", "rbt_bases.so", 0755);
    const HostRun run = RunHost({"--plugins", QString::fromStdString(tree.Root()), "--model", "DXP76T", "--do",
                                 "frequency:325", "--do", "nonsense"});
    EXPECT_EQ(run.exitCode, 2) << run.output;  // the unknown step
    EXPECT_NE(run.output.find("\nusing model DXP76T offline\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nfrequency: failed LKS="), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nnonsense: unknown step\n"), std::string::npos) << run.output;
}
