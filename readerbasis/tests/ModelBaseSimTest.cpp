// The model base against the simulated device over TCP: identification, the assistant run with
// kept settings and factory defaults, the end of the run, the output and the download dialog.
#include "readerbasis/tests/ModelBaseFixture.h"

#include "core/EwRepository.h"

#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QProcess>

#include "kit/GwQt.h"

#include <sys/stat.h>

using namespace modeltest;

namespace {

// Each test starts the simulator through StartDevice; ModelWorld's TearDown drops the model and
// link, stops the simulator and restores the timeouts and the data folder.
class ModelBaseSim : public ModelWorld {};

TEST_F(ModelBaseSim, IdentifiesTheConnectedDevice)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_model->GetId(), "DXP731");
    EXPECT_TRUE(m_model->IsOnline());
    EXPECT_EQ(m_model->GetConnection(), "TCP/IP: Address= 127.0.0.1 Port= " + GwString::number(m_sim.port()));
    // Before an upload the identity is not known beyond the model.
    EXPECT_EQ(m_model->GetFullScannerID(), "DXP731");
    // Checked on the simulator's side: after connecting, its dump must contain "mode=11".
    EXPECT_NE(m_sim.control("dump").find("mode=11"), std::string::npos);

    // The plug-in's picture, the host's own copy, shown wherever the model's name is the bitmap.
    const GwBitmap picture = m_model->GetScannerBitmap();
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_GT(picture.width(), 0);
    // The picture is registered under the model's name, so asking for the bitmap "DXP731" must
    // yield an image of the same size.
    EXPECT_EQ(GwBitmap::registered("DXP731").size(), picture.image().size());
    GwCore label(GwKind::Bitmap, "Picture", &m_frame);
    label.set_bitmap("DXP731");
    // The cast fails on anything but a QLabel; the assertion stops the test before the pixmap is
    // read through a null pointer.
    auto* shown = qobject_cast<QLabel*>(label.widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixmap().size(), picture.image().size());
}

TEST_F(ModelBaseSim, NamesADeviceWithoutDxpInItsTypeByItsConnectedName)
{
    ASSERT_TRUE(StartDevice("MPT17x"));
    ASSERT_TRUE(Connect());
    // The camera calls itself "MPT175     01": no "DXP", so the connected name counts.
    EXPECT_EQ(m_model->GetId(), "MPT175");
}

TEST_F(ModelBaseSim, NothingAnsweringOnTheLinkStopsWithItsOwnMessage)
{
    ASSERT_TRUE(StartDevice());
    // The port is kept before stopping, so the link reopens to a loopback port where nothing
    // listens; the model must then fail with message 90 naming address and port, not message 2 for
    // an unknown model.
    const int port = m_sim.port();
    m_sim.stop();
    OpenLink(port);
    EXPECT_EQ(DXPReaderBasis::TryToConnect(&m_frame, m_connection.get()), nullptr);
    EXPECT_TRUE(AnyBoxIs(Assist(90, "127.0.0.1:" + GwString::number(port)))) << BoxTexts();
    EXPECT_FALSE(AnyBoxIs(Assist(2, GwString())));
}

// The kept settings read by another program: Python's own reader of ini-like files.
std::string ReadScriptValues(const QString& file, const QStringList& names)
{
    QProcess python;
    QStringList arguments{"-c",
                  "import configparser, sys\n"
                  "c = configparser.ConfigParser(strict=False, allow_no_value=True, interpolation=None)\n"
                  "c.optionxform = str\n"
                  "c.read(sys.argv[1], encoding='latin-1')\n"
                  "print(' '.join(c['Parameter'][n] for n in sys.argv[2:]))\n",
                  file};
    python.start("/usr/bin/python3", arguments + names);
    python.waitForFinished(kWaitMs);
    // Standard error is appended so a Python failure appears in the failed comparison instead of
    // an empty string.
    return (python.readAllStandardOutput() + python.readAllStandardError()).trimmed().toStdString();
}

// First telegram starting with the prefix, or -1; RecordSent has already stripped the 02/03 frame
// bytes.
int IndexOf(const std::vector<std::string>& sent, const std::string& prefix)
{
    for (size_t i = 0; i < sent.size(); ++i)
        if (sent[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

// lstat judges a symlink itself rather than its target; the mask keeps the setuid, setgid and
// sticky bits, so 0600 means exactly that, and a failed lstat returns 0 with owner untouched.
mode_t ModeOf(const QString& path, uid_t& owner)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    owner = info.st_uid;
    return info.st_mode & 07777;
}

TEST_F(ModelBaseSim, PrepareKeepsTheDeviceSettingsPrivatelyThenResetsAndKeepsTheHostLink)
{
    ASSERT_TRUE(StartDevice());
    // An empty answer is success, because control drops the closing "OK"; a refusal comes back as
    // "ERROR ...".
    ASSERT_EQ(m_sim.control("set SZE 2"), "");
    ASSERT_EQ(m_sim.control("set ETI 10.1.2.3"), "");
    ASSERT_TRUE(Connect());
    // Cleared so the order checks below see only the telegrams sent by PrepareScanner.
    SentTelegrams().clear();

    ASSERT_TRUE(m_model->PrepareScanner("", true, true)) << BoxTexts();

    const QString file = GwToQString(m_model->GetSettingsFile());
    const QFileInfo info(file);
    EXPECT_TRUE(info.fileName().startsWith("ASS") && info.fileName().endsWith(".tmp")) << file.toStdString();
    uid_t owner = 0;
    EXPECT_EQ(ModeOf(file, owner), 0600u);
    // The second call overwrites owner, so the owner compared next is the folder's.
    EXPECT_EQ(ModeOf(info.path(), owner), 0700u);
    EXPECT_EQ(owner, geteuid());
    EXPECT_EQ(ReadScriptValues(file, {"SZE", "ETI"}), "2 10.1.2.3");

    // The device's own settings were read before it was reset to its factory defaults.
    const int upload = IndexOf(SentTelegrams(), "3?");
    // The upload request "3?" must precede the factory reset "3DF", otherwise the kept file would
    // hold defaults; after the reset SZE no longer reads the 2 set before connecting.
    const int reset = IndexOf(SentTelegrams(), "3DF");
    ASSERT_GE(upload, 0);
    EXPECT_LT(upload, reset);
    EXPECT_EQ(m_sim.value("SZE"), "1");
    // ... but the host still reaches it where it did.
    EXPECT_EQ(m_sim.value("ETI"), "10.1.2.3");
    EXPECT_TRUE(GwTest::boxes().empty()) << BoxTexts();
}

TEST_F(ModelBaseSim, AFailedRestoreOfTheHostLinkIsReportedByName)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    // The device layer tries a refused value once more: the device refuses both times.
    ASSERT_EQ(m_sim.control("on 3ETI err"), "");
    ASSERT_EQ(m_sim.control("on 3ETI err"), "");
    EXPECT_FALSE(m_model->PrepareScanner("", false, true));
    EXPECT_TRUE(AnyBoxIs(Assist(93, "ETI"))) << BoxTexts();
}

TEST_F(ModelBaseSim, FinishingPutsTheDeviceBackAsItWas)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_EQ(m_sim.control("set SZE 2"), "");
    const std::vector<std::string> before = m_sim.workingValues();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_model->PrepareScanner("", true, true)) << BoxTexts();
    // Preparing must have changed the working values, or the restore checked below would prove
    // nothing.
    ASSERT_NE(m_sim.workingValues(), before);

    EXPECT_TRUE(m_model->FinishScanner()) << BoxTexts();
    EXPECT_EQ(m_sim.workingValues(), before);
    const QString file = GwToQString(m_model->GetSettingsFile());
    m_model.reset();
    // After a successful finish, destroying the model deletes the kept settings file.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(ModelBaseSim, ADroppedLinkKeepsTheSettingsFileAndSaysWhere)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_model->PrepareScanner("", true, true)) << BoxTexts();
    const GwString file = m_model->GetSettingsFile();
    // With the link dropped the restore fails, message 91 names the settings file, and the file
    // outlives the model.
    ASSERT_EQ(m_sim.control("drop 1"), "");

    EXPECT_FALSE(m_model->FinishScanner());
    EXPECT_TRUE(AnyBoxIs(Assist(91, file))) << BoxTexts();
    m_model.reset();
    EXPECT_TRUE(QFile::exists(GwToQString(file)));
}

TEST_F(ModelBaseSim, OutputGoesToTheScriptFileAndEndsTheNeedToRestore)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    const GwString script = GwString::fromQString(m_home.filePath("result.scl"));
    // Only the second flag and the script path are set, so the output goes to the file alone.
    ASSERT_TRUE(m_model->InitOutputToMedium(false, true, false, script));
    EXPECT_TRUE(m_model->DoOutputToMedium(&m_frame)) << BoxTexts();
    GwString type;
    // The header names the family, "DXP73x", not the connected model.
    EXPECT_TRUE(DXPReaderBasis::CheckFileHeader(script, type));
    EXPECT_EQ(type, "DXP73x");
    EXPECT_FALSE(m_model->NeedsRestore());
}

TEST_F(ModelBaseSim, OutputToThePrinterPrintsTheProfileSheet)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(m_model->InitOutputToMedium(false, false, true, GwString()));
    EXPECT_TRUE(m_model->DoOutputToMedium(&m_frame)) << BoxTexts();
    EXPECT_FALSE(GwTest::printed_pages().empty()) << BoxTexts();
}

TEST_F(ModelBaseSim, OutputToAnOfflineDeviceStillWritesTheFileButSaysSo)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    const GwString script = GwString::fromQString(m_home.filePath("result.scl"));
    // Marked offline, the device output fails with message 92, yet the file is written and a
    // restore is still needed.
    CDevRepoIf::set_connection_status(false);
    ASSERT_FALSE(m_model->IsOnline());
    ASSERT_TRUE(m_model->InitOutputToMedium(true, true, false, script));
    EXPECT_FALSE(m_model->DoOutputToMedium(&m_frame));
    EXPECT_TRUE(AnyBoxIs(Assist(92))) << BoxTexts();
    EXPECT_TRUE(QFile::exists(GwToQString(script)));
    EXPECT_TRUE(m_model->NeedsRestore());
}

// The download dialog's answers as the device sees them: permanent storage makes the working
// values the permanent ones; cancelling and closing send nothing.
TEST_F(ModelBaseSim, TheDownloadDialogDecidesHowTheDeviceKeepsTheResult)
{
    ASSERT_TRUE(StartDevice());
    ASSERT_TRUE(Connect());
    // The repository is filled from the device before SZE is changed on the host side only, so the
    // device keeps 1 until a download.
    ASSERT_TRUE(m_model->UpdateRepository());
    ASSERT_TRUE(m_model->InitOutputToMedium(true, false, false, GwString()));
    ASSERT_TRUE(m_model->SetScannerValue("SZE", "2", false, false, true));

    // 15 picks no storage mode, so nothing is sent; closing the window also sends nothing and
    // shows message 13.
    GwTest::answer_dialog("Download Mode", 15);
    EXPECT_FALSE(m_model->DoOutputToMedium(&m_frame));
    EXPECT_EQ(m_sim.value("SZE"), "1");
    GwTest::script_dialog("Download Mode", [](GwCore* dialog) { GwTest::close(dialog); });
    EXPECT_FALSE(m_model->DoOutputToMedium(&m_frame));
    EXPECT_EQ(m_sim.value("SZE"), "1");
    EXPECT_TRUE(AnyBoxIs(Assist(13)));

    // 10 stores permanently: SZE becomes 2 and the dump no longer lists it among its "P" lines.
    GwTest::answer_dialog("Download Mode", 10);
    EXPECT_TRUE(m_model->DoOutputToMedium(&m_frame)) << BoxTexts();
    EXPECT_EQ(m_sim.value("SZE"), "2");
    EXPECT_EQ(m_sim.control("dump").find("P SZE="), std::string::npos);  // permanent too
}

}  // namespace
