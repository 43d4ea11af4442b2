#pragma once
// What PictureDrop's window tests share: private XDG folders per test, a Configuration.ini fixture,
// an account on loopback, and the window built the way the program builds it.

#include "imagetransfer/app/AppCommands.h"
#include "imagetransfer/app/ApplicationDlg.h"
#include "imagetransfer/app/FTPServerApp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CTracePage;
class QLabel;
class QWidget;

namespace pdapptest {

// The command of the page's shortcut (Ctrl+1 .. Ctrl+7).
inline int PageCommand(pdcmd::PageIndex page)
{
    return pdcmd::kPage1 + static_cast<int>(page);
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Configuration.ini with a free port, a valid camera type and the given extra lines.
    void WriteConfiguration(const std::string& extra = {});
    // Builds the window with these arguments.
    void Start(std::vector<std::string> arguments = {});
    // Adds an account with a home below the test folder and upload rights.
    CUser AddAccount(const std::string& name, const std::string& password);
    // Builds the window with a camera account for each name (the name its password), then sizes and
    // shows it.
    void ShowWithAccounts(std::initializer_list<const char*> names, int width = 1000, int height = 800);
    int Port() const { return app->Server().GetListeningPort(); }
    // Chooses the account in a page's account chooser, as a user's pick does.
    void ChooseAccount(QWidget* page, const char* chooser, const char* account);
    // Uploads the file into the account's home with curl, a real FTP client; the password is the name.
    void Upload(const std::string& file, const std::string& account = "cam1");
    // Shows the built window at its test size on the page, its records all handled.
    void ShowPage(pdcmd::PageIndex page);
    // The page's notice of a damaged file is shown inside the page and names the file.
    static void ExpectDamageNotice(QWidget* page, QLabel* notice, const std::string& file,
                                   const char* says = " is damaged at line ");
    // A file with lines a person wrote: when the program leaves it as it is, the page's notice names
    // those lines and the Server Trace says a save keeps it as <file>.edited; otherwise neither shows.
    void ExpectHandEditsNamed(QWidget* page, QLabel* notice, const std::string& file, bool leftAsItIs);
    // Runs the loop until the window's records are all handled.
    bool WaitIdle(int boundMs = 10000);
    std::string Folder(const std::string& name) const;
    // A settings file of the program in the test's own settings folder.
    std::string SettingsFile(const std::string& name) const;
    // Closes the window as a signal does and stops the server, so the next case starts anew.
    void CloseWindow();

    QTemporaryDir m_dir;
    std::unique_ptr<CFTPServerApp> app;
    std::unique_ptr<CApplicationDlg> dlg;
};

std::string ReadFile(const std::string& path);
// A loopback port nothing listens on now, for a settings file that names its port.
int FreeLoopbackPort();
// True when a line of the Server Trace page ends with the text (after a refresh).
bool HasTrace(CTracePage* page, const QString& text);
// Triggers the window's accelerator for a key, as a key press would.
bool PressAccelerator(QWidget* window, QKeyCombination keys);
int RunCommand(const std::string& commandLine, std::string* output = nullptr);

}  // namespace pdapptest
