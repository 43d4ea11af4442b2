// The main window in this process, offscreen: pages, menus and accelerators, the password of Stop
// and Exit, the keyboard filter, the routing of the server's records and the FTP clients.

#include "AppTestSupport.h"

#include "imagetransfer/app/AppCommands.h"
#include "imagetransfer/gui/ColorListBox.h"
#include "imagetransfer/app/gui/ConfigurationPage.h"
#include "imagetransfer/gui/PageInterfaces.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/app/gui/StatisticsPage.h"
#include "imagetransfer/gui/SystemTray.h"
#include "imagetransfer/app/gui/TracePage.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"

#include "bench/ftp_load/FtpCameraClient.h"
#include "imagetransfer/gui/SmallDialogs.h"
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

using namespace pdapptest;

namespace {

// An empty subclass of the shared fixture, so every case below runs in its own suite, with
// `Start()`, `dlg`, `app` and the helpers that `WindowFixture` provides.
class WindowTest : public WindowFixture {};

// What the window hands its image pages, one line a file ("Image /x/a.jpg cam1").
std::shared_ptr<std::vector<std::string>> RecordHandedFiles(CApplicationDlg& window)
{
    // The list sits behind a `shared_ptr` because the callback stored in the window outlives this
    // function. The caller reads it after the window has handled its records.
    auto handed = std::make_shared<std::vector<std::string>>();
    // Adds one more receiver to the window's image pages without replacing any existing one. Each
    // file handed on is recorded as kind, full path and user, separated by blanks, so a later `>>`
    // can split it again.
    window.ReceivedFiles().m_imagePages.push_back([handed](const CImageFile& file) {
        handed->push_back("Image " + file.GetFullPath() + " " + file.m_sUser);
    });
    return handed;
}

}  // namespace

TEST_F(WindowTest, CtrlDigitsSwitchPagesAndMenus)
{
    // The window must be started before any accelerator or command can reach its pages.
    Start();
    struct Case {
        int digit;
        int templateId;
        const char* menus;
    };
    // Each row lists the page's template id and its menu bar titles joined by "|". The Ctrl digit
    // also selects row digit − 1 of the page bar, so Ctrl+1 selects row 0.
    const Case cases[] = {
        {1, 207, "Server|Image|View|Help"}, {2, 184, "Server|Preview|Help"},      {3, 103, "Server|Tunnel|Help"},
        {4, 204, "Server|Configuration|Help"}, {5, 107, "Server|User Accounts|Help"}, {6, 205, "Server|Help"},
        {7, 206, "Server|Help"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::Key(Qt::Key_0 + c.digit))) << c.digit;
        EXPECT_EQ(dlg->CurrentPage(), c.templateId);
        EXPECT_EQ(dlg->MenuTitles(), c.menus);
        EXPECT_EQ(dlg->PageBar()->currentRow(), c.digit - 1);
    }
    // Leaving the Configuration page with unapplied edits asks once; No leaves them unapplied.
    dlg->OnCommand(PageCommand(pdcmd::kConfiguration));
    // Only a modified Configuration page asks before it is left. Without this flag the switch
    // would happen silently and `asked` would stay empty.
    dlg->ConfigurationPage()->SetModified(true);
    QString asked;
    // The answer is armed before the command that raises the box, because the box is modal and
    // would otherwise block the command.
    pdtest::PressInNextMessageBox("No", &asked);
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));
    EXPECT_EQ(asked, "Apply changes?");
    EXPECT_TRUE(dlg->ConfigurationPage()->IsModified());
    EXPECT_EQ(dlg->CurrentPage(), 205);
    // A command reaches the page shown: Ctrl+Space pauses the Image View, then the Tunnel View alone.
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_0));  // category 10
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::Key_Space));
    EXPECT_TRUE(dlg->ImageViewPage()->IsPaused()) << "Ctrl+Space pauses the Image View";
    EXPECT_FALSE(dlg->TunnelViewPage()->IsPaused());
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::Key_3));
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::Key_Space));
    EXPECT_TRUE(dlg->TunnelViewPage()->IsPaused());
    // The Image View stays paused: the second Ctrl+Space went only to the Tunnel View, which was
    // the page shown then.
    EXPECT_TRUE(dlg->ImageViewPage()->IsPaused());
    // A message for the Tunnel View brings its page up; one without its texts changes nothing.
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));
    // An empty argument list leaves the Server Trace page, chosen just above, in place.
    dlg->OnWindowMessage(pdcmd::kLoadIntoUserCell, {});
    EXPECT_EQ(dlg->CurrentPage(), 205);
    // One argument is enough to switch to the Tunnel View's page.
    dlg->OnWindowMessage(pdcmd::kLoadIntoUserCell, {"nobody"});
    EXPECT_EQ(dlg->CurrentPage(), 103);
}

TEST_F(WindowTest, StopAndExitAskForThePasswordWhenProtected)
{
    // Lines end in CRLF, as the settings reader expects them. This turns on password protection
    // for Stop and Exit.
    WriteConfiguration("[Application Settings]\r\nPwdProtection=1\r\n");
    Start();
    ASSERT_TRUE(dlg->IsLedOnline());
    struct Case {
        const char* entry;  // nullptr: Cancel
        bool passes;
    };
    // The factory access password, typed in several ways: only the right words pass, in any case.
    const Case cases[] = {{"TREP KOLVINA", true}, {"Trep Kolvina", true}, {"wrong", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "Cancel");
        // The server is restarted in every case, so each `StopServer` has a running server to act
        // on, even after a passing case stopped it.
        dlg->StartServer();
        ASSERT_TRUE(dlg->IsLedOnline());
        // Replaces the password dialog. It accepts only when an entry was given and the window's
        // own `check` accepts it, so the rule for matching the words stays in the window. It
        // captures `c` by reference for the current case.
        dlg->m_askPassword = [&](const std::function<bool(const std::string&)>& check) {
            return c.entry && check(c.entry) ? QDialog::Accepted : QDialog::Rejected;
        };
        // `StopServer(true)` reports whether it stopped. The LED and the server itself must agree
        // with that result.
        EXPECT_EQ(dlg->StopServer(true), c.passes);
        EXPECT_EQ(dlg->IsLedOnline(), !c.passes);
        EXPECT_EQ(app->Server().IsRunning(), !c.passes);
    }
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - PictureDrop - Stopped PictureDrop server."));

    dlg->m_askPassword = [](const auto&) { return int(QDialog::Rejected); };
    // Exit with a rejected password keeps the program running and the window shown.
    EXPECT_FALSE(dlg->CloseProgram(false));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->CloseProgram(true)) << "a signal closes without the question";
}

TEST_F(WindowTest, KeyboardFilterKeepsTheWindowOpen)
{
    Start();
    // The trace page is the parent, so the edit is deleted with the page. It only serves as the
    // watched object for the filter.
    auto* edit = new QLineEdit(dlg->TracePage());
    edit->show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true}, {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_PageUp, Qt::NoModifier, true}, {Qt::Key_Home, Qt::NoModifier, true},
        {Qt::Key_Down, Qt::NoModifier, true},   {Qt::Key_Left, Qt::NoModifier, true},
        {Qt::Key_Right, Qt::ControlModifier, false}, {Qt::Key_A, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        // Only the letter key carries text, so it looks like a typed character, while the
        // navigation keys carry none.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_A ? "a" : "");
        // `eventFilter` returning true means the key is swallowed before the edit or the dialog
        // sees it. Return and Escape therefore cannot close the window, and plain or Ctrl-modified
        // typing passes through.
        EXPECT_EQ(dlg->eventFilter(edit, &press), c.swallowed) << c.key;
    }
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(WindowTest, RecordsReachTheirPagesAndTheLogInOrder)
{
    Start();
    const auto handed = RecordHandedFiles(*dlg);
    CFTPServer& server = app->Server();
    // A trace with a user name is shown under that name. The one with an empty name appears under
    // the program's own name in the next check.
    server.PostTrace(-1, "cam1", 1, 1, "disk trouble");
    server.PostTrace(-1, "", 3, 3, "from the program");
    server.PostClientConnected(7, "cam1", "127.0.0.1");
    server.PostCounter(5, 42);
    server.PostFileReceived(7, "/x/", "a.jpg", "cam1", 10, 0);
    server.PostFileRenamed(7, "cam1", "/x/a.tmp", "/x/a.jpg");
    CServerEvent odd;
    // An event with a code unlike any posted above: the queue must still drain, and the records
    // around it must still arrive.
    odd.code = 999;
    dlg->Queue().Push(odd);
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - cam1 - disk trouble"));
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - PictureDrop - from the program"));
    // `right(12)` takes exactly "disk trouble", which is 4 + 1 + 7 characters, so any prefix the
    // status bar adds is ignored.
    EXPECT_EQ(dlg->StatusText().right(12), "disk trouble") << "errors also go to the status bar";
    CStatisticsPage* statistics = dlg->StatisticsPage();
    EXPECT_EQ(statistics->ServerValue(CStatisticsPage::kErrorRow), "1");
    EXPECT_EQ(statistics->ServerValue(4), "42");
    // One row for the single connection, id 7, whose received file raised its count to 1.
    ASSERT_EQ(statistics->Records().size(), 1u);
    EXPECT_EQ(statistics->Records()[0].m_nFiles, 1);
    // The file reaches the image pages; a final name that does not exist reaches nobody.
    EXPECT_EQ(std::count(handed->begin(), handed->end(), "Image /x/a.jpg cam1"), 1);
    const std::string log = ReadFile(app->Log().GetPath());
    // The log pads the level and the user into fixed columns. The expected line copies that
    // padding exactly.
    EXPECT_NE(log.find("[ERROR]           cam1  disk trouble"), std::string::npos) << log;
}

TEST_F(WindowTest, FtpClientsStartOnlyWithAHomeAndStopByName)
{
    Start();
    CUser noHome;
    noHome.m_sName = "nohome";
    // A user without directories has no home folder, so no client is started and none is listed.
    dlg->StartFtpClient(noHome);
    EXPECT_FALSE(dlg->HasFtpClient("nohome"));
    dlg->StopFtpClient("unknown");
    EXPECT_TRUE(dlg->StatisticsPage()->Records().empty()) << "an unknown name changes nothing";

    CUser camera = AddAccount("Cam2", "secret");
    camera.m_sCameraAddress = "127.0.0.1";
    camera.m_nCameraPort = 1;  // nobody listens: the client tries and reports, the window stays responsive
    dlg->StartFtpClient(camera);
    EXPECT_TRUE(dlg->HasFtpClient("cam2"));
    // Names are matched without regard to case: "CAM2" stops the client started as "Cam2", and
    // `HasFtpClient` found it as "cam2".
    dlg->StopFtpClient("CAM2");
    EXPECT_FALSE(dlg->HasFtpClient("Cam2"));
    // The pull client's row: its own id range, "Client", and no id once stopped.
    const auto records = dlg->StatisticsPage()->Records();
    ASSERT_EQ(records.size(), 1u);
    // The row stays after the stop, marked as a client role and disconnected.
    EXPECT_EQ(records[0].m_nRole, 1);
    EXPECT_FALSE(records[0].m_bConnected);
    const QTreeWidgetItem* row = dlg->StatisticsPage()->UserList()->topLevelItem(0);
    EXPECT_EQ(row->text(CStatisticsPage::kColRole), "Client");
    EXPECT_EQ(row->text(CStatisticsPage::kColUser), "Cam2");
    dlg->StartFtpClient(camera);
    // A second start of the same camera takes the next client id. The row is reused, because the
    // page still holds a single record.
    EXPECT_EQ(dlg->StatisticsPage()->Records()[0].m_nThreadId, CApplicationDlg::kFirstClientId + 1);
    dlg->StopFtpClient("cam2");
}

// The page area and the page shown fill the window's client beside the page bar.
static void ExpectPagesFillTheWindow(CApplicationDlg& window)
{
    const QWidget* client = window.centralWidget();
    // The page area and the page bar are found by their object names in the window's client
    // widget.
    const QWidget* area = client->findChild<QWidget*>("ctl1003");
    const QWidget* bar = client->findChild<QWidget*>("ctl1031");
    ASSERT_TRUE(area && bar);
    EXPECT_EQ(bar->height(), area->height());
    // `QRect::right()` is left + width − 1, so a right edge of width − 1 means the area reaches
    // the client's last pixel column. The same holds for the bottom edge and the height.
    EXPECT_EQ(area->geometry().right(), client->width() - 1);
    EXPECT_EQ(area->geometry().bottom(), client->height() - 1);
    EXPECT_EQ(window.ImageViewPage()->width(), area->width()) << "the Image View, the start page";
}

TEST_F(WindowTest, WithoutANotificationAreaMinStartsMinimisedLaidOutAndIsNotKeptMinimised)
{
    // With "-min" and no tray, the window falls back to minimised, and its layout must still be
    // done while it is minimised.
    Start({"-min"});
    ASSERT_FALSE(dlg->Tray()->IsCreated()) << "the offscreen platform has no notification area";
    EXPECT_TRUE(dlg->isMinimized());
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), "PictureDrop starts minimised instead of hidden."));
    ExpectPagesFillTheWindow(*dlg);
    // `kShowDialog` restores the window, and the pages must fill the new size.
    dlg->OnCommand(pdcmd::kShowDialog);
    EXPECT_FALSE(dlg->isMinimized());
    ExpectPagesFillTheWindow(*dlg);

    // Closed while minimised, the window is kept as a normal one, and so it comes back.
    dlg->showMinimized();
    // `CloseProgram(true)` closes without the password question and writes the frame state to the
    // settings file read back just below.
    ASSERT_TRUE(dlg->CloseProgram(true));
    const std::string store = ReadFile(Folder("XDG_CONFIG_HOME") + "/Norv AG/PictureDrop.ini");
    EXPECT_NE(store.find("FrameStatus=1"), std::string::npos) << store;
    // Teardown runs in order: the window, then the services, then the application. The next
    // `Start()` then reads the stored state like a fresh process.
    dlg.reset();
    app->StopServices();
    app.reset();
    Start();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isMinimized());
    ExpectPagesFillTheWindow(*dlg);
}

TEST_F(WindowTest, HelpAndInvalidWordsShowTheirBoxesOnceTheServerListens)
{
    QStringList seen;
    std::vector<bool> online;
    // The handler re-arms itself only after the first box, so exactly two modals are answered. It
    // records each text and whether the LED was online at that moment.
    std::function<void(QWidget*)> answer = [&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            seen << box->text();
        online.push_back(dlg->IsLedOnline());
        if (seen.size() == 1)
            pdtest::AnswerNextModal(answer);
        modal->close();
    };
    // Both boxes come up one after the other once the window has started.
    pdtest::AnswerNextModal(answer);
    // "-?" asks for the help box and "-x" is an unknown parameter. Both boxes are queued for after
    // startup rather than shown during it.
    Start({"-?", "-x"});
    // Waits until both boxes have been answered and no modal widget remains open.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return seen.size() == 2 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(seen[0].startsWith("Startup Parameters:"));
    EXPECT_TRUE(seen[1].startsWith("Invalid parameter: -x\n\nStartup Parameters:"));
    EXPECT_EQ(online, (std::vector<bool>{true, true})) << "an unattended start takes uploads while a box waits";
}

TEST_F(WindowTest, AnImageOnTheCommandLineOpensInTheImageView)
{
    const std::string image = Folder("pictures") + "/shot.jpg";
    QDir().mkpath(QString::fromStdString(Folder("pictures")));
    // Only the path matters here, so the file holds a few bytes rather than real JPEG data.
    std::ofstream(image) << "jpeg";
    Start({image});
    EXPECT_EQ(dlg->CurrentPage(), 207);
    // The current path is the image's folder with a trailing slash.
    EXPECT_EQ(dlg->CurrentPath(), Folder("pictures") + "/");
}

TEST_F(WindowTest, TwentyFiveCamerasEachFileHandedOnOnceAndInOrder)
{
    // 25 cameras × 20 files = 500 uploads, all arriving at the same time.
    constexpr int kCameras = 25, kFiles = 20;
    Start();
    for (int c = 0; c < kCameras; ++c)
        AddAccount("cam" + std::to_string(c), "pw");
    const auto handed = RecordHandedFiles(*dlg);
    const int port = Port();
    std::atomic<int> finished {0}, failures {0};
    std::vector<std::thread> cameras;
    for (int c = 0; c < kCameras; ++c)
        cameras.emplace_back([&, c] {
            CFtpCameraClient client(std::chrono::milliseconds(20000));
            double ms = 0;
            const std::string user = "cam" + std::to_string(c);
            // Short-circuiting skips the login when the connect fails. Either failure counts once,
            // and the closed session then ends the store loop below.
            if (!client.Connect(port, ms) || !client.Login(user, "pw", ms))
                ++failures;
            for (int f = 0; f < kFiles && client.IsOpen(); ++f) {
                char name[32];
                std::snprintf(name, sizeof name, "img_%03d.jpg", f);
                // Each file is 2000 bytes. File names are zero-padded, so "img_007.jpg" sorts and
                // compares in upload order.
                if (!client.Store(name, std::string(2000, 'x'), true, ms))
                    ++failures;
            }
            client.Quit();
            ++finished;
        });
    // The window keeps handling its records while the cameras upload.
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return finished == kCameras; }, 120000));
    for (auto& t : cameras)
        t.join();
    EXPECT_EQ(failures, 0);
    // Every upload is in and every camera has quit; once the sessions have ended, every record they
    // posted is handled. Handing 25 cameras' files on may take a while on two loaded cores.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return app->Server().GetCounters().currentConnections == 0; }, 60000));
    ASSERT_TRUE(WaitIdle(60000));
    std::map<std::string, std::vector<std::string>> perCamera;
    for (const auto& call : *handed) {
        std::istringstream words(call);
        std::string kind, path, user;
        words >> kind >> path >> user;
        if (kind == "Image")
            perCamera[user].push_back(path.substr(path.rfind('/') + 1));
    }
    // One key per camera shows that each user name came through on its own files.
    ASSERT_EQ(perCamera.size(), std::size_t {kCameras});
    for (const auto& [user, files] : perCamera) {
        ASSERT_EQ(files.size(), std::size_t {kFiles}) << user;
        for (int f = 0; f < kFiles; ++f) {
            char name[32];
            std::snprintf(name, sizeof name, "img_%03d.jpg", f);
            // Index `f` must hold the f-th upload, so each camera's files were handed on once and
            // in the order they were sent.
            EXPECT_EQ(files[static_cast<std::size_t>(f)], name) << user;
        }
    }
    // The server's periodic statistics may post again meanwhile; the window still keeps up.
    EXPECT_TRUE(WaitIdle()) << "the queue is empty at the end";
}

TEST_F(WindowTest, ACurlUploadShowsInServerTraceAndTheScreenshotShowsTheWindow)
{
    Start();
    AddAccount("cam1", "cam1");
    dlg->resize(800, 600);
    // The trace page is shown, so the screenshot and the trace check below concern it.
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));  // Server Trace
    const std::string file = Folder("upload.jpg");
    std::ofstream(file) << "jpeg bytes";
    std::string out;
    // curl uploads the file to the server's root with the account created above. A nonzero exit
    // fails the case and prints curl's output.
    ASSERT_EQ(RunCommand("curl -sS -T " + file + " --user cam1:cam1 ftp://127.0.0.1:" + std::to_string(Port()) + "/", &out), 0)
        << out;
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), " - cam1 - User \"cam1\" (127.0.0.1) logged on"));

    const std::string png = Folder("window.png");
    ASSERT_TRUE(pdtest::GrabPng(dlg.get(), QString::fromStdString(png)));
    // The sample point sits in the middle of the page bar, 5 pixels above its bottom. It is mapped
    // into window coordinates because the PNG holds the whole window.
    const QPoint bar = dlg->PageBar()->mapTo(dlg.get(), QPoint(dlg->PageBar()->width() / 2, dlg->PageBar()->height() - 5));
    auto* led = dlg->findChild<QWidget*>("ctl61213");
    ASSERT_NE(led, nullptr);
    const QPoint ledCentre = led->mapTo(dlg.get(), QPoint(led->width() / 2, led->height() / 2));
    // The script prints the image size, then the RGB values at the bar point, then the RGB values
    // at the LED point, on three lines read back in that order.
    const std::string script = "from PIL import Image\nimport sys\nim=Image.open(sys.argv[1]).convert('RGB')\n"
                               "print(im.size[0],im.size[1])\nprint(*im.getpixel((int(sys.argv[2]),int(sys.argv[3]))))\n"
                               "print(*im.getpixel((int(sys.argv[4]),int(sys.argv[5]))))\n";
    std::ofstream(Folder("png.py")) << script;
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("png.py") + " " + png + " " + std::to_string(bar.x()) + " " +
                             std::to_string(bar.y()) + " " + std::to_string(ledCentre.x()) + " " + std::to_string(ledCentre.y()),
                         &out),
              0)
        << out;
    std::istringstream lines(out);
    int width = 0, height = 0, r = 0, g = 0, b = 0, lr = 0, lg = 0, lb = 0;
    lines >> width >> height >> r >> g >> b >> lr >> lg >> lb;
    EXPECT_EQ(width, dlg->width());
    EXPECT_EQ(height, dlg->height());
    // An exact grey of 128, 128, 128 at the bar point.
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(128, 128, 128)) << "the grey page bar";
    // A green channel above 150 with a red one below 100 tells green from the LED's other colours
    // without fixing an exact shade.
    EXPECT_GT(lg, 150) << "the LED is green while the server is online";
    EXPECT_LT(lr, 100);
}

TEST_F(WindowTest, HiddenParametersNeedThePasswordAndReachTheServerAtItsNextStart)
{
    Start();
    // Accepting every password lets Ctrl+Alt+H reach the hidden parameters dialog.
    dlg->m_askPassword = [](const auto&) { return int(QDialog::Accepted); };
    pdtest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<CHiddenParamsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (auto* box : dialog->findChildren<QCheckBox*>())
            if (box->text().startsWith("Don't write to disk"))
                box->setChecked(true);
        dialog->accept();
    });
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::ALT | Qt::Key_H));
    EXPECT_TRUE(dlg->HiddenParams().discardReceivedData);
    // The new setting is held by the window only. The running server keeps its old settings until
    // it is stopped and started again.
    EXPECT_FALSE(app->Server().GetSettings().m_bDiscardReceivedData) << "the running server's connections keep their settings";
    dlg->StopServer(false);
    dlg->StartServer();
    EXPECT_TRUE(app->Server().GetSettings().m_bDiscardReceivedData);

    // A wrong password opens nothing (an opened dialog would wait here for an answer).
    dlg->m_askPassword = [](const auto&) { return int(QDialog::Rejected); };
    dlg->OnCommand(pdcmd::kHiddenParams);
}

namespace {

// Labels and list titles of the widget that the operator sees cut: "History: 1594 / 159" or
// "Create Di…". Word-wrapped labels and empty ones are left out.
std::vector<std::string> ClippedTexts(QWidget* root)
{
    std::vector<std::string> clipped;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // Hidden, empty, word-wrapped and rich-text labels are skipped. Wrapped labels use more
        // lines rather than more width, and measuring the markup of rich text would not give the
        // width shown.
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->wordWrap()
            || label->textFormat() == Qt::RichText)
            continue;
        // For example, a text needing 120 px in a 100 px content rectangle is reported as cut.
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width())
            clipped.push_back(label->text().toStdString());
    }
    for (QTreeWidget* list : root->findChildren<QTreeWidget*>()) {
        if (!list->isVisibleTo(root))
            continue;
        QHeaderView* header = list->header();
        for (int column = 0; column < list->columnCount(); ++column)
            if (!list->isColumnHidden(column) && list->columnWidth(column) > 0
                && list->columnWidth(column) < header->sectionSizeHint(column))
                clipped.push_back("title " + list->headerItem()->text(column).toStdString());
    }
    return clipped;
}

}  // namespace

TEST_F(WindowTest, TheFirstWindowFitsItsPagesAndLabelsShowTheirWholeText)
{
    Start();
    dlg->show();
    const QRect work = dlg->screen()->availableGeometry();
    // The width is 1024 clamped to the work area, but never below `kMinWidth`. On a 1920-wide work
    // area it is 1024, unless `kMinWidth` is larger.
    EXPECT_EQ(dlg->width(), std::max(CApplicationDlg::kMinWidth, std::min(1024, work.width())));
    EXPECT_EQ(dlg->height(), std::max(CApplicationDlg::kMinHeight, std::min(740, work.height())));
    EXPECT_TRUE(work.contains(dlg->geometry().topLeft()));

    // A long history: its label grows with "History: 1594 / 1594".
    const std::string image = Folder("grey.jpg");
    QImage picture(64, 32, QImage::Format_Grayscale8);
    picture.fill(90);
    ASSERT_TRUE(picture.save(QString::fromStdString(image), "JPEG"));
    // 1594 copies of one image make the history label show its widest count.
    dlg->OnWindowMessage(pdcmd::kShowImageList, std::vector<std::string>(1594, image));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->ImageViewPage()->HasValidImage(); }));
    // A connected client fills the statistics page with a row, so its columns are measured with
    // content in them.
    dlg->StatisticsPage()->OnClientConnected(7, "cam1", "127.0.0.1", 0);

    for (int page = 0; page < 7; ++page) {
        dlg->OnCommand(PageCommand(static_cast<pdcmd::PageIndex>(page)));
        // The predicate is never true, so this just runs the event loop for 50 ms to let the new
        // page lay itself out.
        pdtest::ProcessUntil([] { return false; }, 50);
        QWidget* shown = dlg->centralWidget();  // only the page shown is visible in it
        SCOPED_TRACE(page);
        std::string cut;
        for (const std::string& text : ClippedTexts(shown))
            cut += " [" + text + "]";
        EXPECT_EQ(cut, "");
    }
    // Every counter of the summary shows without scrolling.
    QTreeWidget* summary = dlg->StatisticsPage()->ServerList();
    const QTreeWidgetItem* last = summary->topLevelItem(summary->topLevelItemCount() - 1);
    // If the last summary row ends within the viewport's height, every counter shows without
    // scrolling.
    EXPECT_LE(summary->visualItemRect(last).bottom(), summary->viewport()->height());
}

TEST_F(WindowTest, AStatusMessageLeavesWithItsPageOrImage)
{
    Start();
    dlg->show();
    std::vector<std::string> images;
    for (const char* name : {"a", "b"}) {
        images.push_back(Folder(std::string(name) + ".jpg"));
        QImage picture(64, 32, QImage::Format_Grayscale8);
        picture.fill(90);
        ASSERT_TRUE(picture.save(QString::fromStdString(images.back()), "JPEG"));
    }
    CImageViewPage* page = dlg->ImageViewPage();
    // Shows the list at the given position and waits until that very image is valid and every draw
    // has finished. A status change caused by a draw still under way would otherwise be mistaken
    // for the one being checked.
    const auto showPaused = [&](const std::vector<std::string>& list, std::size_t position) {
        dlg->OnWindowMessage(pdcmd::kShowImageList, list);
        page->ShowImageList(list, static_cast<int>(position));
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->HasValidImage() && page->ImagePath() == list[position]; }));
        pdtest::ProcessUntil([&] { return page->DrawsUnderWay() == 0; });
    };
    showPaused(images, 0);
    ASSERT_TRUE(WaitIdle());
    dlg->SetStatusText("About a");
    showPaused(images, 1);
    // The status text set for image a must be cleared once image b is shown.
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return dlg->StatusText() != "About a"; })) << "another image";

    dlg->SetStatusText("About b");
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));
    // Changing pages also clears the status text set for the page that was left.
    EXPECT_NE(dlg->StatusText(), "About b") << "another page";
}
