// Configuration.ini through the window's start-up. Damaged: the values it holds whole are in force,
// the Configuration page and the Server Trace name the file and the line, closing leaves the file as it
// is, and only a change applied on the page writes it, keeping the damaged bytes beside it. Imports of
// damaged files are refused with the lines at fault. Edited by hand: all its values are in force, its
// port is the one the server listens on, and what the person wrote stays the same way.

#include "AppTestSupport.h"

#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/base/tests/DamagedIni.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/server/DiskSpaceGuard.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <fstream>
#include <functional>
#include <memory>

using namespace pdapptest;

namespace {

// Port 0 takes a free port; every case damages the last section, whose log level then is the default.
constexpr const char* kSound = "[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=1\r\n\r\n"
                               "[Log Settings]\r\nLogLevel=5\r\n\r\n";

class ConfigurationIniWindowTest : public WindowFixture {
protected:
    static int FilesBelow(const std::string& folder)
    {
        int count = 0;
        for (QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories); it.hasNext();
             it.next())
            ++count;
        return count;
    }

    std::string ConfigIni() const { return SettingsFile("Configuration.ini"); }

    void WriteBytes(const std::string& bytes) const
    {
        QDir().mkpath(QString::fromStdString(SettingsFile("")));
        std::ofstream(ConfigIni(), std::ios::binary | std::ios::trunc) << bytes;
    }

    // A log level of 4 applied on the page over a file holding `bytes`: the page's notice goes and the
    // old bytes stay beside the new file as Configuration.ini<suffix>. The window stays open.
    void ApplyOnThePageOver(const std::string& bytes, const char* suffix)
    {
        WriteBytes(bytes);
        Start();
        CConfiguration edited = dlg->Configuration();
        edited.m_nLogLevel = 4;
        dlg->ApplyConfiguration(edited);
        EXPECT_TRUE(dlg->ConfigurationPage()->DamageNotice()->isHidden());
        EXPECT_EQ(ReadFile(ConfigIni() + suffix), bytes);
    }

    // Answers the next modal, after running whileAsked inside it: a camera-type question with the
    // entry, anything else with OK. The title of what was answered ends up in the result.
    static std::shared_ptr<QString> AnswerNext(int cameraType, std::function<void()> whileAsked = {})
    {
        auto title = std::make_shared<QString>();
        pdtest::AnswerNextModal([=](QWidget* modal) {
            if (whileAsked)
                whileAsked();
            if (auto* types = modal->findChild<QComboBox*>())
                types->setCurrentIndex(cameraType);
            *title = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->buttons().front()->click();
            else
                qobject_cast<QDialog*>(modal)->accept();
        });
        return title;
    }

    static bool Answered(const std::shared_ptr<QString>& title)
    {
        return pdtest::ProcessUntil([&] { return !title->isEmpty() && !QApplication::activeModalWidget(); }, 60000);
    }

    static CConfiguration Reread(const std::string& path)
    {
        CConfiguration reread;
        EXPECT_TRUE(reread.ReadWriteConfiguration(false, path));
        EXPECT_TRUE(reread.m_loadErrors.empty());
        return reread;
    }
};

// Without "Type" and "MinDiskSpace"; the time-out is the type's default.
constexpr const char* kUntyped =
    "[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Log Settings]\r\nLogLevel=5\r\n\r\n";

// Three sessions of cam1 each send half of a 2 MB file, say "sending" and wait for a line before they
// send the rest; each then prints the server's reply to the transfer.
constexpr const char* kHalfwayUploads = R"(import ftplib, sys
port = int(sys.argv[1])
half = b'j' * (1024 * 1024)
sessions = []
for i in range(3):
    f = ftplib.FTP()
    f.connect('127.0.0.1', port, timeout=60)
    f.login('cam1', 'cam1')
    f.voidcmd('TYPE I')
    conn = f.transfercmd('STOR s%d.jpg' % i)
    conn.sendall(half)
    sessions.append((f, conn))
print('sending', flush=True)
sys.stdin.readline()
for f, conn in sessions:
    try:
        conn.sendall(half)
        conn.close()
        print('reply', f.voidresp(), flush=True)
        f.quit()
    except Exception as e:
        print('failed', repr(e), flush=True)
)";

}  // namespace

TEST_F(ConfigurationIniWindowTest, DamagedFileIsShownUsedWhereWholeAndLeftAsItIs)
{
    const auto cases = basetest::DamagedIniCases(kSound, "[Log Settings]", "LogLevel=");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
        CConfigurationPage* page = dlg->ConfigurationPage();
        ExpectDamageNotice(page, page->DamageNotice(), ConfigIni());
        EXPECT_TRUE(HasTrace(dlg->TracePage(), "the file is left as it is until the configuration is changed."));
        // The sections read whole are in force; the damaged one's values are the defaults.
        EXPECT_EQ(dlg->Configuration().m_nCameraType, 1);
        EXPECT_EQ(dlg->Configuration().m_nMaxUsers, 7u);
        EXPECT_EQ(dlg->Configuration().m_nLogLevel, 3);
        CloseWindow();
        EXPECT_EQ(ReadFile(ConfigIni()), c.bytes) << "closing writes nothing over the damaged file";
    }

    // A change applied on the page is saved; the damaged bytes stay beside the new file.
    ApplyOnThePageOver(cases.front().bytes, ".damaged");
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_TRUE(reread.m_loadErrors.empty());
    EXPECT_EQ(reread.m_nLogLevel, 4);
}

TEST_F(ConfigurationIniWindowTest, HandEditedFileIsInForceAndKeptAsThePersonWroteIt)
{
    const int port = FreeLoopbackPort();
    const std::string sound = "[FTP Server Settings]\r\nPort=" + std::to_string(port) +
        "\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=1\r\n\r\n[Log Settings]\r\nLogLevel=5\r\n\r\n";
    auto cases = basetest::EditedIniCases(sound, "[FTP Server Settings]", "MaxUsers=7");
    for (auto& c : basetest::OtherFormIniCases(sound, "[FTP Server Settings]", "MaxUsers=7", "9"))
        cases.push_back(std::move(c));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        Start();
        ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
        CConfigurationPage* page = dlg->ConfigurationPage();
        EXPECT_EQ(Port(), port);
        EXPECT_EQ(dlg->Configuration().m_nMaxUsers, 7u);
        EXPECT_EQ(dlg->Configuration().m_nLogLevel, 5);
        ExpectHandEditsNamed(page, page->DamageNotice(), ConfigIni(), c.leftAsItIs);
        CloseWindow();
        EXPECT_EQ(ReadFile(ConfigIni()) == c.bytes, c.leftAsItIs) << "closing leaves what the person wrote";
    }

    // A change applied on the page is saved; the person's bytes stay beside the new file.
    const auto& comments = cases.front();
    ApplyOnThePageOver(comments.bytes, ".edited");

    // Importing a file edited by hand takes it.
    const std::string file = Folder("import.ini");
    std::ofstream(file, std::ios::binary) << comments.bytes;
    EXPECT_TRUE(dlg->ImportConfigurationFrom(file, false));
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_TRUE(reread.m_loadNotes.empty());
    EXPECT_EQ(reread.m_nPort, port);
    EXPECT_EQ(reread.m_nLogLevel, 4);
}

// A file without a valid camera type: the question comes once the server listens, and an upload goes
// through while it waits. Answering "MPT17x/12x" then gives what answering it before the start gave:
// the type's defaults for what the file leaves out, on the page and in the file.
TEST_F(ConfigurationIniWindowTest, CameraTypeIsAskedWhileTheServerTakesUploads)
{
    WriteBytes("[FTP Server Settings]\r\nPort=0\r\nMaxUsers=7\r\n\r\n[Camera]\r\nType=7\r\n\r\n"
               "[Log Settings]\r\nLogLevel=5\r\n\r\n");
    CConfiguration upFront;
    upFront.m_chooseCameraType = [](int) { return CConfiguration::kCameraTypeMpt17x; };
    ASSERT_TRUE(upFront.ReadWriteConfiguration(false, ConfigIni()));
    const std::string image = Folder("shot.jpg");
    std::ofstream(image) << std::string(2000, 'j');

    QString title;
    bool onlineWhileAsked = false;
    Start();
    AddAccount("cam1", "cam1");
    pdtest::AnswerNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        onlineWhileAsked = dlg->IsLedOnline();
        Upload(image);
        auto* types = modal->findChild<QComboBox*>();
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->currentText(), "MPT105");
        types->setCurrentIndex(0);
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(title, "Choose Camera Type");
    EXPECT_TRUE(onlineWhileAsked);
    EXPECT_EQ(FilesBelow(Folder("ftp/cam1")), 1);

    const CConfiguration& inForce = dlg->Configuration();
    EXPECT_EQ(inForce.m_nCameraType, upFront.m_nCameraType);
    EXPECT_EQ(inForce.m_nConnectionTimeout, upFront.m_nConnectionTimeout);
    EXPECT_EQ(inForce.m_nMinDiskSpace, upFront.m_nMinDiskSpace);
    EXPECT_EQ(inForce.m_nMaxUsers, 7u);
    EXPECT_EQ(inForce.m_nLogLevel, 5);
    EXPECT_TRUE(dlg->IsLedOnline());
    ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
    CConfigurationPage* page = dlg->ConfigurationPage();
    EXPECT_EQ(page->findChild<QComboBox*>("Camera Type")->currentIndex(), 0);
    EXPECT_EQ(page->findChild<QSpinBox*>("Connection Timeout")->value(), 1);
    // The Image View's tool bar is the one of that type: without the test pattern's button.
    EXPECT_EQ(dlg->ImageViewPage()->findChild<QAction*>("cmd40179"), nullptr);
    EXPECT_NE(dlg->ImageViewPage()->findChild<QAction*>("cmd40013"), nullptr);
    CloseWindow();
    CConfiguration reread;
    ASSERT_TRUE(reread.ReadWriteConfiguration(false, ConfigIni()));
    EXPECT_EQ(reread.m_nCameraType, 0);
    EXPECT_EQ(reread.m_nConnectionTimeout, 1);
    EXPECT_EQ(reread.m_nMinDiskSpace, 0);
}

TEST_F(ConfigurationIniWindowTest, ImportOfADamagedFileNamesTheLine)
{
    WriteConfiguration();
    Start();
    const std::string file = Folder("import.ini");
    std::ofstream(file, std::ios::binary) << "[Camera]\r\nType=1\r\n[Log Settings\r\nLogLevel=5\r\n";
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    EXPECT_FALSE(dlg->ImportConfigurationFrom(file, false));
    EXPECT_EQ(seen,
              QString::fromStdString("Cannot read " + file + ".\n" + file +
                                     " is damaged at line 3: section line without \"]\"."));

    const std::string accounts = Folder("users.ini");
    std::ofstream(accounts, std::ios::binary) << "[alice]\r\nPass\x01word=x\r\n";
    pdtest::PressInNextMessageBox("OK", &seen);
    EXPECT_FALSE(dlg->ImportAccountsFrom(accounts, true));
    EXPECT_EQ(seen,
              QString::fromStdString("Cannot read " + accounts + ".\n" + accounts +
                                     " is damaged at line 2: control character."));
}

// An imported file without a valid camera type asks for it; a damaged one is refused before any
// question. Neither takes the start's deferred question, so every save after them writes the file.
TEST_F(ConfigurationIniWindowTest, ImportWithoutACameraTypeAsksAndLaterSavesWrite)
{
    WriteConfiguration();
    Start();
    ASSERT_TRUE(WaitIdle()) << "the start's questions are behind";
    const std::string damaged = Folder("damaged.ini");
    std::ofstream(damaged, std::ios::binary) << "[FTP Server Settings]\r\nMaxUsers=9\r\n[Log Settings\r\n";
    auto title = AnswerNext(0);
    EXPECT_FALSE(dlg->ImportConfigurationFrom(damaged, false));
    EXPECT_EQ(*title, "Import") << "refused without a question";
    CConfiguration edited = dlg->Configuration();
    edited.m_nLogLevel = 4;
    dlg->ApplyConfiguration(edited);
    EXPECT_EQ(Reread(ConfigIni()).m_nLogLevel, 4);

    const std::string untyped = Folder("untyped.ini");
    std::ofstream(untyped, std::ios::binary) << "[FTP Server Settings]\r\nMaxUsers=9\r\n";
    title = AnswerNext(0);
    EXPECT_TRUE(dlg->ImportConfigurationFrom(untyped, false));
    EXPECT_EQ(*title, "Choose Camera Type");
    ASSERT_NO_FATAL_FAILURE(ShowPage(pdcmd::kConfiguration));
    CConfigurationPage* page = dlg->ConfigurationPage();
    EXPECT_EQ(page->findChild<QComboBox*>("Camera Type")->currentIndex(), 0);
    EXPECT_EQ(page->findChild<QSpinBox*>("Connection Timeout")->value(), 1) << "the answer's default";
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(WaitIdle());
    CloseWindow();
    const CConfiguration reread = Reread(ConfigIni());
    EXPECT_EQ(reread.m_nCameraType, 0);
    EXPECT_EQ(reread.m_nConnectionTimeout, 1);
    EXPECT_EQ(reread.m_nMaxUsers, 9u);
}

// Uploads half sent when the start's question is answered go on to the end: the answer's new time-out
// reaches the connections accepted after it, and none running is cut.
TEST_F(ConfigurationIniWindowTest, AnsweringTheCameraTypeCutsNoRunningUpload)
{
    WriteBytes(kUntyped);
    const std::string script = Folder("halfway.py");
    std::ofstream(script) << kHalfwayUploads;
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray said;
    Start();
    AddAccount("cam1", "cam1");
    EXPECT_EQ(app->Server().GetSettings().m_nTimeout, 15);
    const auto title = AnswerNext(0, [&] {
        client.start(QStringLiteral(SYSTEM_PYTHON), {QString::fromStdString(script), QString::number(Port())});
        ASSERT_TRUE(pdtest::ProcessUntil(
            [&] {
                said += client.readAll();
                return said.contains("sending") || client.state() == QProcess::NotRunning;
            },
            60000));
    });
    ASSERT_TRUE(Answered(title));
    ASSERT_TRUE(said.contains("sending")) << said.toStdString();
    EXPECT_EQ(dlg->Configuration().m_nConnectionTimeout, 1);
    EXPECT_EQ(app->Server().GetSettings().m_nTimeout, 1);

    client.write("go\n");
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] {
            said += client.readAll();
            return client.state() == QProcess::NotRunning;
        },
        60000));
    EXPECT_EQ(said.count("reply 226"), 3) << said.toStdString();
    int whole = 0;
    for (QDirIterator it(QString::fromStdString(Folder("ftp/cam1")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        whole += QFileInfo(it.next()).size() == 2 * 1024 * 1024 ? 1 : 0;
    EXPECT_EQ(whole, 3);
    EXPECT_TRUE(dlg->IsLedOnline());
}

// Until the camera type is answered, the disk-space guard deletes only below a minimum the file
// names itself; the preselected type's default of 1 GB deletes nothing. 0.5 GB are free.
TEST_F(ConfigurationIniWindowTest, DiskSpaceGuardWaitsForTheCameraType)
{
    const struct {
        const char* extra;
        int answer;
        bool deletesWhileAsked, deletesAfter;
    } cases[] = {
        {"", 0, false, false},
        {"", 1, false, true},
        {"[FTP Server Settings]\r\nMinDiskSpace=2\r\n", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extra) + " answered " + std::to_string(c.answer));
        WriteBytes(std::string(kUntyped) + c.extra);
        Start();
        AddAccount("cam1", "cam1");
        dlg->OnCommand(pdcmd::kAccountsChanged);
        QDir().mkpath(QString::fromStdString(Folder("ftp/cam1/2020/01/02/03")));
        int removed = 0;
        CDiskSpaceGuard& guard = dlg->DiskSpaceGuard();
        guard.m_diskSpace = [](const std::string&, CDiskSpaceGuard::DiskSpace& space) {
            space.freeBytes = 512ull * 1024 * 1024;
            space.totalBytes = 100ull * 1024 * 1024 * 1024;
            return true;
        };
        guard.m_removeFolder = [&removed](const std::string&) { ++removed; };
        int removedWhileAsked = -1;
        const auto title = AnswerNext(c.answer, [&] {
            dlg->m_onDiskSpaceTimer();
            removedWhileAsked = removed;
        });
        ASSERT_TRUE(Answered(title));
        EXPECT_EQ(removedWhileAsked > 0, c.deletesWhileAsked);
        dlg->m_onDiskSpaceTimer();
        EXPECT_EQ(removed > removedWhileAsked, c.deletesAfter);
        CloseWindow();
    }
}
