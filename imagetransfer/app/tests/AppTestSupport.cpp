/*
 * Gives each window test its own temporary XDG folders and Qt settings path, writes a minimal
 * Configuration.ini there, and then builds the server application and its window on loopback.
 * SetUp prepares the folders and the file before any test calls Start or ShowWithAccounts.
 * TearDown closes the window before it stops the services. The helpers add accounts in the test
 * folder, drive the GUI through actions and combo-box signals, and upload with curl through a
 * time-bounded shell pipe. WaitIdle runs the loop until the window's backlog and queue are empty.
 */
#include "AppTestSupport.h"

#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/gui/ColorListBox.h"
#include "imagetransfer/gui/PdTest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTcpServer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace pdapptest {

void WindowFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Each variable points at a subfolder of the temporary directory, so settings, state, data and
    // runtime files stay inside it. The final 1 of setenv overwrites any value that is already
    // set.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string path = Folder(name);
        QDir().mkpath(QString::fromStdString(path));
        ::setenv(name, path.c_str(), 1);
    }
    // Qt fixes its own settings folder (the file dialog's QtProject.conf) at the first use in the
    // process; point it at this test's folder, or a later dialog writes into the removed folder of
    // the program's first test and leaves it behind in /tmp.
    const QString config = QString::fromStdString(Folder("XDG_CONFIG_HOME"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
    WriteConfiguration();
}

void WindowFixture::TearDown()
{
    CloseWindow();
}

void WindowFixture::CloseWindow()
{
    // The window is built with a reference to *app, so it is closed and reset before the
    // application's services stop and app itself is destroyed.
    if (dlg)
        dlg->CloseProgram(true);
    dlg.reset();
    if (app)
        app->StopServices();
    app.reset();
}

std::string WindowFixture::Folder(const std::string& name) const
{
    return m_dir.path().toStdString() + "/" + name;
}

std::string WindowFixture::SettingsFile(const std::string& name) const
{
    // An empty name gives the folder itself, with a trailing slash. WriteConfiguration uses this
    // form to create the folder.
    return Folder("XDG_CONFIG_HOME") + "/Norv/PictureDrop/" + name;
}

void WindowFixture::WriteConfiguration(const std::string& extra)
{
    QDir().mkpath(QString::fromStdString(SettingsFile("")));
    // Port=0 lets the server take a free port. The extra lines come after [Camera], so any key
    // without its own section header falls under that section, for example MinDiskSpace=1.
    std::ofstream(SettingsFile("Configuration.ini")) << "[FTP Server Settings]\r\nPort=0\r\n[Camera]\r\nType=1\r\n" << extra;
}

void WindowFixture::Start(std::vector<std::string> arguments)
{
    app = std::make_unique<CFTPServerApp>();
    // Loopback is set on the server's live settings and on the stored settings, and the stored
    // settings are written before StartServices opens the listener.
    app->Server().ChangeSettings([](CFtpSettings& settings) { settings.m_sBindAddress = "127.0.0.1"; });
    app->Settings().m_sBindAddress = "127.0.0.1";
    app->Settings().Write();
    app->StartServices();
    dlg = std::make_unique<CApplicationDlg>(*app, arguments);
    ASSERT_TRUE(dlg->Initialize());
}

CUser WindowFixture::AddAccount(const std::string& name, const std::string& password)
{
    CUser user;
    user.m_sName = name;
    user.SetPassword(password);
    CUserDirectory dir;
    dir.m_sPath = Folder("ftp/" + name);
    QDir().mkpath(QString::fromStdString(dir.m_sPath));
    dir.m_bIsHome = 1;
    dir.m_bAllowUpload = 1;
    dir.m_bAllowCreateDir = 1;
    user.m_directories.push_back(dir);
    app->Server().GetUserManager().AddOrReplaceUser(user);
    return user;
}

bool PressAccelerator(QWidget* window, QKeyCombination keys)
{
    for (QAction* a : window->actions()) {
        // The first action whose shortcut equals the key combination is triggered. If none
        // matches, the result is false.
        if (a->shortcut() == QKeySequence(keys)) {
            a->trigger();
            return true;
        }
    }
    return false;
}

void WindowFixture::ShowWithAccounts(std::initializer_list<const char*> names, int width, int height)
{
    Start();
    for (const char* name : names)
        AddAccount(name, name);
    // The accounts were added straight to the user manager, so this command makes the window take
    // them up.
    dlg->OnCommand(pdcmd::kAccountsChanged);
    dlg->resize(width, height);
    dlg->show();
}

void WindowFixture::ShowPage(pdcmd::PageIndex page)
{
    dlg->resize(1000, 800);
    dlg->show();
    dlg->OnCommand(PageCommand(page));
    ASSERT_TRUE(WaitIdle());
}

void WindowFixture::ExpectHandEditsNamed(QWidget* page, QLabel* notice, const std::string& file, bool leftAsItIs)
{
    if (leftAsItIs)
        ExpectDamageNotice(page, notice, file, " holds lines PictureDrop does not write at line ");
    else
        EXPECT_TRUE(notice->isHidden());
    const std::string kept = "which keeps it as " + file + ".edited.";
    EXPECT_EQ(HasTrace(dlg->TracePage(), QString::fromStdString(kept)), leftAsItIs);
}

void WindowFixture::ExpectDamageNotice(QWidget* page, QLabel* notice, const std::string& file, const char* says)
{
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(page->rect().contains(QRect(notice->mapTo(page, QPoint(0, 0)), notice->size())));
    EXPECT_TRUE(notice->text().startsWith(QString::fromStdString(file) + says)) << notice->text().toStdString();
}

int FreeLoopbackPort()
{
    QTcpServer probe;
    // Port 0 asks the system for any free port. The probe closes when it leaves scope, which
    // releases the port for the caller. If listen fails, serverPort gives 0.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void WindowFixture::ChooseAccount(QWidget* page, const char* chooser, const char* account)
{
    auto* users = page->findChild<QComboBox*>(chooser);
    ASSERT_NE(users, nullptr);
    const int index = users->findText(account);
    ASSERT_GE(index, 0);
    users->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, because Qt sends that signal only for a user's
    // pick. It is emitted here so the page reacts as it would to a user's choice.
    emit users->activated(index);
}

void WindowFixture::Upload(const std::string& file, const std::string& account)
{
    std::string out;
    // The password equals the account name, as AddAccount is called from ShowWithAccounts. The
    // file name is single-quoted for the shell.
    EXPECT_EQ(RunCommand("curl -sS -T '" + file + "' --user " + account + ":" + account + " ftp://127.0.0.1:" +
                             std::to_string(Port()) + "/",
                         &out),
              0)
        << out;
}

bool WindowFixture::WaitIdle(int boundMs)
{
    // A zero timeout makes the pending check a poll, so each loop pass tests both conditions
    // without blocking.
    return pdtest::ProcessUntil(
        [this] { return dlg->Backlog() == 0 && !dlg->Queue().WaitForPending(std::chrono::milliseconds(0)); }, boundMs);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunCommand(const std::string& commandLine, std::string* output)
{
    // timeout ends the command after 60 s and kills it 5 s later if it is still running. The 2>&1
    // merges stderr into the captured text.
    const std::string bounded = "timeout -k 5 60 " + commandLine + " 2>&1";
    FILE* pipe = ::popen(bounded.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer {};
    std::string text;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (output)
        *output = text;
    // The result is -1 when popen fails or the process ends by a signal. A run stopped by timeout
    // gives timeout's own exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace pdapptest

bool pdapptest::HasTrace(CTracePage* page, const QString& text)
{
    // Refresh runs first so the list holds the newest trace lines. Matching the end lets callers
    // skip each line's leading part.
    page->Refresh();
    for (int i = 0; i < page->List()->count(); ++i)
        if (page->List()->item(i)->text().endsWith(text))
            return true;
    return false;
}
