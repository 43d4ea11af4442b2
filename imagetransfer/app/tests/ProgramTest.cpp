// The program itself on loopback: real FTP clients upload while the log shows it, SIGTERM saves and
// ends with 0, the settings read back with Python's configparser, the next start restores them, a
// second instance hands over to the first, and a start that asks for a tunnel's account or for the
// camera type takes uploads while nobody answers.

#include "AppTestSupport.h"
#include "platform/testing/TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <fstream>
#include <regex>

using namespace pdapptest;

namespace {

// The upper bound in milliseconds for starting a child process, waiting for it to end and
// terminating it.
constexpr int kStartBoundMs = 20000;

// Runs the built program as a separate process. Each test gets fresh config, state, data and
// runtime folders inside its own temporary directory, passed to the program through the
// environment.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        // Each XDG folder is created with owner-only permissions and set in the child's
        // environment, so the program's files land under m_dir and not in the user's real folders.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = m_dir.filePath(name);
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            m_env.insert(name, path);
        }
        // offscreen lets the window start without a display, and TZ fixes the program's time zone.
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("TZ", "UTC");
        // m_sConfig holds Configuration.ini, m_sStore is the settings file checked after each run,
        // and m_sHome is cam1's home folder.
        m_sConfig = m_dir.filePath("XDG_CONFIG_HOME").toStdString() + "/Norv/PictureDrop/";
        m_sStore = m_dir.filePath("XDG_CONFIG_HOME").toStdString() + "/Norv AG/PictureDrop.ini";
        m_sHome = m_dir.filePath("ftp/cam1").toStdString();
        QDir().mkpath(QString::fromStdString(m_sConfig));
        QDir().mkpath(QString::fromStdString(m_sStore.substr(0, m_sStore.rfind('/'))));
        // Camera type 1 and log level 3 are written in advance, with CRLF line ends.
        std::ofstream(m_sConfig + "Configuration.ini") << "[Camera]\r\nType=1\r\n[Log Settings]\r\nLogLevel=3\r\n";
        // The settings bind the server to loopback only.
        WriteStore("BindAddress=127.0.0.1\n");
        QProcess users;
        users.setProcessEnvironment(m_env);
        // A separate server binary writes the cam1 account (password cam1, home m_sHome, flags uc)
        // before any launch, and it must exit with 0.
        users.start(PICTUREDROP_SERVER_BIN, {"-writeusers", QString::fromStdString("-user:cam1:cam1:" + m_sHome + ":uc")});
        ASSERT_TRUE(users.waitForFinished(kStartBoundMs));
        ASSERT_EQ(users.exitCode(), 0) << users.readAll().toStdString();
    }

    void WriteStore(const std::string& lines)
    {
        // Replaces the whole settings file with one section header followed by the given lines.
        std::ofstream(m_sStore) << "[PictureDropSettings]\n" << lines;
    }

    // Listening on port 0 lets the system choose a free port. The probe closes on return, so the
    // program can then bind it.
    static int FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    std::unique_ptr<QProcess> Launch(const QStringList& arguments)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(m_env);
        // Merged channels put stderr into readAll, which failure messages print.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(PICTUREDROP_BIN, arguments);
        // Only the start is checked here. The callers wait for the server themselves.
        EXPECT_TRUE(p->waitForStarted(kStartBoundMs));
        return p;
    }

    // The server accepts connections once the window has started it.
    static bool WaitListening(int port, QProcess& process)
    {
        // Up to 200 attempts. Each one stops at once if the program has exited, and otherwise
        // connects within 100 ms and waits up to 2 s for the greeting.
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (process.state() != QProcess::Running)
                return false;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            // Success needs the FTP greeting 220, not just an open socket.
            if (socket.waitForConnected(100) && socket.waitForReadyRead(2000))
                return socket.readAll().startsWith("220");
            // Pauses up to 50 ms between attempts, and returns earlier if the program ends.
            process.waitForFinished(50);
        }
        return false;
    }

    static int Terminate(QProcess& process)
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(kStartBoundMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAll().toStdString();
        return process.exitCode();
    }

    std::string LogText() const
    {
        std::string text;
        // Joins every log matching the pattern in the state folder, in entryList's name order.
        QDir logs(m_dir.filePath("XDG_STATE_HOME") + "/Norv/PictureDrop/Log");
        for (const QString& name : logs.entryList({"*_PictureDrop.log"}))
            text += ReadFile(logs.filePath(name).toStdString());
        return text;
    }

    int FilesBelowHome() const
    {
        int count = 0;
        // Counts regular files in the whole home tree, subfolders included.
        for (QDirIterator it(QString::fromStdString(m_sHome), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++count;
        return count;
    }

    // A start whose question about `file` (holding `bytes`) nobody answers: a camera's upload (Python's
    // ftplib) goes through all the same, SIGTERM ends the program with 0, and the file is left as it
    // was, so the next start asks again.
    void ExpectUploadsWhileNobodyAnswers(const std::string& file, const std::string& bytes)
    {
        // Written raw and truncated, so the final comparison shows the program left the file byte
        // for byte unchanged.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::string upload = m_dir.filePath("upload.jpg").toStdString();
        std::ofstream(upload) << std::string(2000, 'j');
        const int port = FreePort();
        auto program = Launch({QStringLiteral("-port:%1").arg(port)});
        ASSERT_TRUE(WaitListening(port, *program)) << program->readAll().toStdString();

        const std::string script = "import ftplib,sys\nf=ftplib.FTP()\nf.connect('127.0.0.1'," + std::to_string(port) +
            ",timeout=20)\nf.login('cam1','cam1')\nf.storbinary('STOR unattended.jpg',open(sys.argv[1],'rb'))\n"
            "f.quit()\n";
        std::ofstream(m_dir.filePath("up.py").toStdString()) << script;
        std::string out;
        EXPECT_EQ(
            RunCommand(std::string(SYSTEM_PYTHON) + " " + m_dir.filePath("up.py").toStdString() + " " + upload, &out),
            0)
            << out;
        // Exactly one file arrives while the question is still unanswered.
        EXPECT_EQ(FilesBelowHome(), 1);
        EXPECT_EQ(Terminate(*program), 0);
        EXPECT_EQ(ReadFile(file), bytes);
    }

    // Removes itself and everything below it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::string m_sConfig, m_sStore, m_sHome;
};

}  // namespace

TEST_F(ProgramTest, RealClientsUploadAndTheNextStartRestoresWhatSigtermSaved)
{
    const std::string upload = m_dir.filePath("upload.jpg").toStdString();
    // 20000 bytes, uploaded three times by different clients under different names.
    std::ofstream(upload) << std::string(20000, 'j');
    const int port = FreePort();
    auto first = Launch({QStringLiteral("-port:%1").arg(port)});
    ASSERT_TRUE(WaitListening(port, *first)) << first->readAll().toStdString();

    const std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/";
    std::string out;
    EXPECT_EQ(RunCommand("curl -sS -T " + upload + " --user cam1:cam1 " + url + "by_curl.jpg", &out), 0) << out;
    const std::string script = "import ftplib,sys\nf=ftplib.FTP()\nf.connect('127.0.0.1'," + std::to_string(port) +
                               ",timeout=20)\nf.login('cam1','cam1')\nf.storbinary('STOR by_ftplib.jpg',open(sys.argv[1],'rb'))\nf.quit()\n";
    std::ofstream(m_dir.filePath("up.py").toStdString()) << script;
    EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + m_dir.filePath("up.py").toStdString() + " " + upload, &out), 0)
        << out;
    // One retry and a 20 s timeout make an lftp failure end the command instead of hanging it.
    EXPECT_EQ(RunCommand("lftp -c 'set net:max-retries 1; set net:timeout 20; open -u cam1,cam1 -p " + std::to_string(port) +
                             " 127.0.0.1; put " + upload + " -o by_lftp.jpg'",
                         &out),
              0)
        << out;
    // One file per client: curl, ftplib and lftp.
    EXPECT_EQ(FilesBelowHome(), 3);

    // The log is read only after the program has ended, so its stop messages are already written.
    EXPECT_EQ(Terminate(*first), 0);
    const std::string log = LogText();
    EXPECT_NE(log.find("User \"cam1\" (127.0.0.1) logged on"), std::string::npos) << log;
    EXPECT_NE(log.find("Stopped PictureDrop server."), std::string::npos);
    EXPECT_NE(log.find("STOP LOGGING"), std::string::npos);

    // Python reads back what the program saved.
    const std::string check = "import configparser,sys\nc=configparser.RawConfigParser()\nc.read(sys.argv[1])\n"
                              "s=c['PictureDropSettings']\nprint(s['StartPage'],s['FrameStatus'],s['TraceLevel'])\n"
                              "d=configparser.RawConfigParser(strict=False)\nd.read(sys.argv[2])\nprint(d['Camera']['Type'])\n";
    // RawConfigParser does no interpolation, and strict=False lets Configuration.ini parse even
    // with repeated sections or keys.
    std::ofstream(m_dir.filePath("check.py").toStdString()) << check;
    const std::string checkCommand = std::string(SYSTEM_PYTHON) + " " + m_dir.filePath("check.py").toStdString() + " '" +
                                     m_sStore + "' " + m_sConfig + "Configuration.ini";
    EXPECT_EQ(RunCommand(checkCommand, &out), 0) << out;
    // StartPage 207, FrameStatus 1 and TraceLevel 3 from the settings, then camera type 1 from
    // Configuration.ini.
    EXPECT_EQ(out, "207 1 3\n1\n");

    // The next start shows the Server Trace page and the stored placement, and keeps them.
    std::string store = ReadFile(m_sStore);
    // The saved file is edited between runs. The second start must read StartPage and FrameLeft
    // and write them back unchanged.
    store = std::regex_replace(store, std::regex("StartPage=207"), "StartPage=205");
    store = std::regex_replace(store, std::regex("FrameLeft=\\d+"), "FrameLeft=130");
    std::ofstream(m_sStore) << store;
    auto second = Launch({QStringLiteral("-port:%1").arg(port)});
    // The same port is reused because the first program has already ended.
    ASSERT_TRUE(WaitListening(port, *second));
    EXPECT_EQ(Terminate(*second), 0);
    EXPECT_EQ(RunCommand(checkCommand, &out), 0) << out;
    EXPECT_EQ(out, "205 1 3\n1\n");
    const std::string again = ReadFile(m_sStore);
    EXPECT_NE(again.find("FrameLeft=130"), std::string::npos) << again;
    // The splitter position is saved too, under a key that contains a backslash.
    EXPECT_NE(again.find("init_h114\\HorizSplitPos=120"), std::string::npos) << again;
}

TEST_F(ProgramTest, ASecondStartHandsOverUnlessSeveralInstancesAreAllowed)
{
    const int port = FreePort();
    auto first = Launch({QStringLiteral("-port:%1").arg(port)});
    ASSERT_TRUE(WaitListening(port, *first));
    // The second copy gets another port, so a port clash cannot be what ends it. It must exit with
    // 0 while the first keeps running.
    auto second = Launch({QStringLiteral("-port:%1").arg(FreePort())});
    ASSERT_TRUE(second->waitForFinished(kStartBoundMs));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(Terminate(*first), 0);

    // With AllowMultInst=1, both copies must accept connections on their own ports.
    WriteStore("BindAddress=127.0.0.1\nAllowMultInst=1\n");
    const int portA = FreePort();
    auto a = Launch({QStringLiteral("-port:%1").arg(portA)});
    ASSERT_TRUE(WaitListening(portA, *a));
    const int portB = FreePort();
    auto b = Launch({QStringLiteral("-port:%1").arg(portB)});
    EXPECT_TRUE(WaitListening(portB, *b)) << "both run side by side";
    // Each copy must still exit with 0 when stopped in reverse order.
    EXPECT_EQ(Terminate(*b), 0);
    EXPECT_EQ(Terminate(*a), 0);
}

// Unattended: the tunnel names an account that doesn't exist, and nobody answers the wizard that asks
// for it.
TEST_F(ProgramTest, AnUnattendedStartWithAMissingTunnelAccountTakesUploads)
{
    QDir().mkpath(QString::fromStdString(m_sConfig + "Projects"));
    // The project lists two entries: cam1 exists and gone does not.
    ExpectUploadsWhileNobodyAnswers(m_sConfig + "Projects/Default.tvp",
                                    "[TunnelViewProject]\r\nLayout=1\r\nController=\r\n\r\n"
                                    "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n"
                                    "[2]\r\nName=gone\r\nIsEmpty=0\r\nRotation=0\r\nDescription=0\xB0\r\n\r\n");
}

// Unattended: Configuration.ini names no valid camera type, and nobody answers the question for it.
TEST_F(ProgramTest, AnUnattendedStartWithoutACameraTypeTakesUploads)
{
    // Only the Type value differs from the file SetUp writes.
    ExpectUploadsWhileNobodyAnswers(m_sConfig + "Configuration.ini",
                                    "[Camera]\r\nType=7\r\n[Log Settings]\r\nLogLevel=3\r\n");
}
