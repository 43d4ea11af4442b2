// The main window's own commands through its keys and menus: sending the paused image to a category,
// the Categorize dialog, View XML, the manual, scaling a folder of TIFFs, and the greying of every
// menu entry by the state of the pages.

#include "AppTestSupport.h"

#include "imagetransfer/app/AppCommands.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/server/tests/FtpTestSupport.h"
#include "imagetransfer/viewer/ScalingThread.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "platform/testing/TestPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

using namespace pdapptest;
using namespace pdcmd;
using namespace std::chrono_literals;

namespace {

// Each test calls Start() and shows the window before using these helpers. They write files under
// Folder(...) and drive dlg only through its commands, keys and menus.
class CommandsWindowTest : public WindowFixture {
protected:
    // A grey JPEG in the folder "images", with its XML file when asked.
    std::string MakeImage(const std::string& title, bool withXml)
    {
        // mkpath creates the folder on first use and leaves it alone afterwards, so several images
        // can share it.
        QDir().mkpath(QString::fromStdString(Folder("images")));
        const std::string path = Folder("images/" + title + ".jpg");
        // A flat 64x32 grey picture. Only its loading as a valid image matters, not what it shows.
        QImage picture(64, 32, QImage::Format_Grayscale8);
        picture.fill(100);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "JPEG"));
        // The XML takes the image's base name in the same folder. The category and View XML checks
        // rely on this pairing when they expect a.xml to travel with a.jpg.
        if (withXml)
            std::ofstream(Folder("images/" + title + ".xml")) << "<camera name=\"cam1\" device=\"MPT17x\"><image></image></camera>";
        return path;
    }
    // Writes the categories file with CRLF line ends and an empty Path in every section. With
    // useRoot 1, each category is expected under root/name, as in sort/Bad. As the tests show,
    // action 0 copies and action 1 moves.
    void WriteCategories(const std::string& root, int action, const std::vector<std::string>& names, int useRoot = 1)
    {
        std::ofstream file(Folder("XDG_CONFIG_HOME") + "/Norv/PictureDrop/Categories.ini");
        file << "[Settings]\r\nRootFolder=" << root << "\r\nUseRootFolder=" << useRoot << "\r\nAction=" << action
             << "\r\n\r\n";
        // Section order gives the category numbers: the first name is category 1, so Alt+2 selects
        // "Bad".
        for (const auto& name : names)
            file << "[" << name << "]\r\nPath=\r\n\r\n";
    }
    // The Image View paused on the list, showing its last entry.
    void ShowPaused(const std::vector<std::string>& paths)
    {
        // The list arrives as a window message and loads asynchronously. The event loop therefore
        // runs until the page holds a valid image, which must be the last path of the list.
        dlg->OnWindowMessage(kShowImageList, paths);
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->ImageViewPage()->HasValidImage(); }));
        ASSERT_EQ(dlg->ImageViewPage()->ImagePath(), paths.back());
    }
    // The category commands return while the copy or move is still queued on the file thread. This
    // waits up to 10 s for the thread to go idle.
    bool FilesDone() { return app->FileThread().WaitIdle(10s); }
    // Tunnels of the cameras cam1 and cam2: Demo with the controller ctrl, Solo without one, and
    // Headless with the controller and an empty first cell.
    void WriteTunnels()
    {
        // Accounts for both cameras and the controller are added, and the change is announced,
        // before any project names them.
        for (const char* name : {"cam1", "cam2", "ctrl"})
            AddAccount(name, name);
        dlg->OnCommand(kAccountsChanged);
        // Both cells name a camera. Headless replaces cell 1 with an empty one to produce the
        // state without a first cell.
        const std::string cells = "[1]\r\nName=cam1\r\nIsEmpty=0\r\nRotation=0\r\n\r\n"
                                  "[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\n\r\n";
        const std::string folder = dlg->TunnelViewPage()->ProjectsFolder();
        // Demo and Headless name ctrl as controller; Solo has no Controller key at all.
        ftptest::WriteFileBytes(folder + "Demo.tvp", "[TunnelViewProject]\r\nLayout=1\r\nController=ctrl\r\n\r\n" + cells);
        ftptest::WriteFileBytes(folder + "Solo.tvp", "[TunnelViewProject]\r\nLayout=1\r\n\r\n" + cells);
        ftptest::WriteFileBytes(folder + "Headless.tvp", "[TunnelViewProject]\r\nLayout=1\r\nController=ctrl\r\n\r\n"
                                                         "[1]\r\nName=\r\nIsEmpty=1\r\nRotation=0\r\n\r\n"
                                                         "[2]\r\nName=cam2\r\nIsEmpty=0\r\nRotation=0\r\n\r\n");
    }
    // The Tunnel View shown with the tunnel loaded, live or paused.
    void ShowTunnel(const std::string& project, bool paused)
    {
        dlg->OnCommand(PageCommand(kTunnelView));
        CTunnelViewPage* tunnel = dlg->TunnelViewPage();
        // The project is loaded by name, without the .tvp ending used by the files written above.
        ASSERT_TRUE(tunnel->LoadProject(project)) << project;
        // kLiveMode switches between live and paused, so it is sent only when the state differs.
        // The assert then confirms that one switch was enough.
        if (tunnel->IsPaused() != paused)
            dlg->OnCommand(kLiveMode);
        ASSERT_EQ(tunnel->IsPaused(), paused);
    }
    // A file of the account's reading, in its hour folder.
    std::string ReadingFile(const std::string& account, const std::string& token, const std::string& extension)
    {
        // A fixed hour folder under the account's ftp folder, created if missing.
        const std::string hour = Folder("ftp/" + account + "/2023/11/03/10");
        QDir().mkpath(QString::fromStdString(hour));
        // File names follow account_token plus extension. Files of two accounts with the same
        // token therefore belong to the same reading, which the controller XML test relies on.
        return hour + "/" + account + "_" + token + extension;
    }
    static bool Exists(const std::string& path) { return QFile::exists(QString::fromStdString(path)); }
};

}  // namespace

// Alt+1 to Alt+0 stand for categories 1 to 10. Each press reads the categories file again and
// hands the paused image, with its XML if present, to the file thread.
TEST_F(CommandsWindowTest, AltDigitsCopyOrMoveThePausedImageIntoTheirCategory)
{
    Start();
    dlg->show();
    const std::string sort = Folder("sort");
    WriteCategories(sort, 0, {"Good", "Bad"});
    const std::string a = MakeImage("a", true), b = MakeImage("b", false), c = MakeImage("c", true);
    // The paused page shows a, the last entry of the list.
    ShowPaused({c, b, a});
    CImageViewPage* page = dlg->ImageViewPage();
    ASSERT_TRUE(page->IsXmlLoaded());

    // Copy keeps the source.
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_2));
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(sort + "/Bad/a.jpg"));
    EXPECT_TRUE(Exists(sort + "/Bad/a.xml"));
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(dlg->StatusText(), QString::fromStdString("Copied a.jpg to folder " + sort + "/Bad"));

    QString seen;
    // The answer is armed before the key because the box opens while the key is handled. Category
    // 3 has no section, so the box appears.
    pdtest::PressInNextMessageBox("OK", &seen);
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_3));
    EXPECT_EQ(seen, "Category 3 doesn't exist or doesn't specify a path!");

    // The file is read again at every key: now the categories move.
    WriteCategories(sort, 1, {"Good", "Bad"});
    // The move takes both files away from the images folder. The page then drops a from its
    // history and shows the next entry, b.
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_1));
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(sort + "/Good/a.jpg"));
    EXPECT_TRUE(Exists(sort + "/Good/a.xml"));
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(Folder("images/a.xml")));
    EXPECT_EQ(dlg->StatusText(), QString::fromStdString("Moved a.jpg to folder " + sort + "/Good"));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->HasValidImage(); }));
    EXPECT_EQ(page->ImagePath(), b) << "the next entry shows";
    // Three entries less the moved one.
    EXPECT_EQ(page->HistoryPaths().size(), 2u);

    // Without an XML file only the image moves.
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_1));
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(sort + "/Good/b.jpg"));
    EXPECT_FALSE(Exists(b));

    // A folder named like the image stands in the target: the copy fails and the source stays.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->HasValidImage(); }));
    ASSERT_EQ(page->ImagePath(), c);
    // A directory at the target name blocks the file, so the action fails, the image stays, and a
    // trace line records the failure.
    QDir().mkpath(QString::fromStdString(sort + "/Good/c.jpg"));
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_1));
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(c)) << "a failed move keeps the image";
    // The trace line is searched only after WaitIdle returns.
    EXPECT_TRUE(WaitIdle());
    EXPECT_TRUE(HasTrace(dlg->TracePage(), QString::fromStdString("Cannot copy " + c + " to " + sort + "/Good/c.jpg.")));

    // Alt+0 is category 10.
    std::vector<std::string> ten;
    // Ten sections, C1 to C10, so that Alt+0 has a tenth category to select.
    for (int i = 1; i <= 10; ++i)
        ten.push_back("C" + std::to_string(i));
    WriteCategories(sort, 0, ten);
    const std::string d = MakeImage("d", false);
    ShowPaused({d});
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_0));
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(sort + "/C10/d.jpg"));

    // The Image menu's entries do what their keys do.
    const std::string e = MakeImage("e", false);
    ShowPaused({e});
    // The ten entries use consecutive command ids from kCategory1. Their key text is n % 10, so
    // entry 10 shows Alt+0.
    for (int n = 1; n <= 10; ++n) {
        QAction* entry = dlg->MenuAction(kCategory1 + n - 1);
        ASSERT_NE(entry, nullptr) << n;
        EXPECT_EQ(entry->text(), QStringLiteral("Category %1\tAlt+%2").arg(n).arg(n % 10));
    }
    // kCategory1 + 2 is category 3, C3; action 0 copies, as the status text confirms.
    dlg->MenuAction(kCategory1 + 2)->trigger();
    ASSERT_TRUE(FilesDone());
    EXPECT_TRUE(Exists(sort + "/C3/e.jpg"));
    EXPECT_EQ(dlg->StatusText(), QString::fromStdString("Copied e.jpg to folder " + sort + "/C3"));
}

TEST_F(CommandsWindowTest, CategorizeMovesIntoTheRootAndAMoveBeforeExitLands)
{
    Start();
    dlg->show();
    // The file starts with an empty root and UseRootFolder 0. The dialog alone must supply the
    // root for the move to land in sorted/Good.
    WriteCategories("", 0, {"Good", "Bad"}, 0);
    const std::string a = MakeImage("a", true);
    ShowPaused({a});
    const std::string root = Folder("sorted");
    // The handler ticks ctl1073, types the root into ctl1072, clicks ctl1074 and presses ctl1.
    // From this, the test expects a move into root/Good, the first category.
    pdtest::AnswerNextModal([root](QWidget* modal) {
        auto* rootField = pdtest::Find<QLineEdit>(modal, "ctl1072");
        pdtest::Find<QCheckBox>(modal, "ctl1073")->click();
        rootField->setText(QString::fromStdString(root));
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand for the
        // dialog to take up the typed root.
        emit rootField->textEdited(rootField->text());
        pdtest::Find<QRadioButton>(modal, "ctl1074")->click();
        pdtest::Find<QPushButton>(modal, "ctl1")->click();
    });
    ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::ALT | Qt::Key_C));
    // The status already reports the move while the file work may still be queued.
    EXPECT_EQ(dlg->StatusText(), QString::fromStdString("Moved a.jpg to folder " + root + "/Good"));
    // Exit at once: the queued moves finish before the program ends.
    ASSERT_TRUE(dlg->CloseProgram(true));
    dlg.reset();
    app->StopServices();
    EXPECT_TRUE(Exists(root + "/Good/a.jpg"));
    EXPECT_TRUE(Exists(root + "/Good/a.xml"));
    EXPECT_FALSE(Exists(a));
}

TEST_F(CommandsWindowTest, ViewXmlShowsOrHandsOnTheFileAndF1TheManual)
{
    Start();
    dlg->show();
    std::vector<QUrl> opened;
    bool openerWorks = true;
    // The opener is replaced, so no desktop program runs: each URL is recorded, and openerWorks
    // decides whether the open counts as a success.
    dlg->m_openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return openerWorks;
    };
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    // With no image shown, View XML has no file and gives the box.
    dlg->OnCommand(kViewXml);
    EXPECT_EQ(seen, "No XML file available!");

    const std::string a = MakeImage("a", true);
    ShowPaused({a});
    dlg->OnCommand(kViewXml);  // camera type 1: the desktop's program
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "file");
    EXPECT_EQ(opened[0].toLocalFile(), QString::fromStdString(Folder("images/a.xml")));
    // A failing opener turns into the execution message naming the file.
    openerWorks = false;
    pdtest::PressInNextMessageBox("OK", &seen);
    dlg->OnCommand(kViewXml);
    EXPECT_EQ(seen, "Problem with executing.\n\nThe desktop's program for XML files could not open a.xml.");

    // Camera type 0 switches View XML to the program's own read-only text window instead of the
    // desktop opener.
    CConfiguration typeZero = dlg->Configuration();
    typeZero.m_nCameraType = 0;
    dlg->ApplyConfiguration(typeZero);
    ShowPaused({a});
    QString shown;
    // The handler copies the text window's contents and closes it. If no text edit is found, shown
    // stays empty and the check below fails.
    pdtest::AnswerNextModal([&shown](QWidget* modal) {
        if (auto* text = modal->findChild<QPlainTextEdit*>()) {
            shown = text->toPlainText();
            EXPECT_TRUE(text->isReadOnly());
        }
        modal->close();
    });
    dlg->OnCommand(kViewXml);
    EXPECT_TRUE(shown.startsWith("<camera name=\"cam1\"")) << shown.toStdString();
    // The file gone meanwhile: the message names the viewer and why it failed.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Folder("images/a.xml"))));
    pdtest::PressInNextMessageBox("OK", &seen);
    dlg->OnCommand(kViewXml);
    EXPECT_EQ(seen,
              "Problem with executing.\n\nPictureDrop's XML viewer, which serves camera type 0, cannot read a.xml: "
              "No such file or directory");

    // F1: the manual beside the program goes to the desktop's PDF reader.
    opened.clear();
    openerWorks = true;
    // F1 goes through the same recorded opener. The file must exist next to the program, and its
    // extracted text must contain the section titles.
    ASSERT_TRUE(PressAccelerator(dlg.get(), QKeyCombination(Qt::Key_F1)));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("/PictureDrop_Operating_Instructions.pdf"));
    EXPECT_TRUE(QFile::exists(opened[0].toLocalFile()));
    std::string text;
    // The "-" output argument makes the tool write the text to standard output, which RunCommand
    // captures.
    ASSERT_EQ(RunCommand("pdftotext " + opened[0].toLocalFile().toStdString() + " -", &text), 0) << text;
    EXPECT_NE(text.find("Image View"), std::string::npos);
    EXPECT_NE(text.find("Categorize"), std::string::npos);
}

TEST_F(CommandsWindowTest, ScaleTiffImagesHalvesOnlyWhatLacksItsCopy)
{
    Start();
    dlg->show();
    // TIFF scaling is off in the starting configuration, so no thread exists until Scale TIFF
    // Images runs.
    EXPECT_FALSE(dlg->IsScalingThreadRunning()) << "TIFF scaling is off: no scaling thread at start";
    const std::string tree = Folder("tiffs");
    QDir().mkpath(QString::fromStdString(tree + "/sub"));
    std::string out;
    // Five 64x32 TIFFs are written. Only a.tif and sub/d.TIF lack a _2 copy. b_2.tif is itself a
    // copy, c.tif already has c_2.tif, and the upper-case extension counts as TIFF.
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " -c \"from PIL import Image\nimport sys\n"
                         "for n in sys.argv[1:]: Image.new('1', (64, 32), 1).save(n)\" " +
                             tree + "/a.tif " + tree + "/b_2.tif " + tree + "/c.tif " + tree + "/c_2.tif " + tree +
                             "/sub/d.TIF",
                         &out),
              0)
        << out;
    // A non-TIFF file that must not be scaled.
    std::ofstream(tree + "/x.jpg") << "not a tiff";
    // The static folder dialog answer returns 1 with the chosen folder filled in, so no real
    // dialog opens.
    auto answerFolder = [](std::string folder) {
        CFolderDialog::s_answer = [folder](QString& chosen) {
            chosen = QString::fromStdString(folder);
            return 1;
        };
    };
    // The password prompt of Hidden Parameters is answered with Accepted.
    answerFolder(tree);
    // Ctrl+Alt+H, "Scale TIFF Images"; OK with TIFF scaling off then ends the thread again.
    dlg->m_askPassword = [](const auto&) { return int(QDialog::Accepted); };
    bool scaled = false;
    // Opens Hidden Parameters with Ctrl+Alt+H. With scale set, it clicks Scale TIFF Images and
    // waits up to 30 s for the scaling thread while the dialog is still open, because accepting
    // with TIFF scaling off ends the thread. It then sets the TIFF Scaling box and accepts.
    auto hiddenParameters = [&](bool tiffScaling, bool scale) {
        pdtest::AnswerNextModal([&, tiffScaling, scale](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (scale && button->text() == "Scale TIFF Images")
                    button->click();
            if (scale)
                scaled = dlg->IsScalingThreadRunning() && dlg->ScalingThread()->WaitIdle(30s);
            for (auto* box : dialog->findChildren<QCheckBox*>())
                if (box->parentWidget()->property("title").toString() == "TIFF Scaling")
                    box->setChecked(tiffScaling);
            dialog->accept();
        });
        ASSERT_TRUE(PressAccelerator(dlg.get(), Qt::CTRL | Qt::ALT | Qt::Key_H));
    };
    hiddenParameters(false, true);
    EXPECT_TRUE(scaled);
    EXPECT_FALSE(dlg->IsScalingThreadRunning()) << "OK with TIFF scaling off stops the thread";
    // During scaling the window switches to page 205 with the chosen folder as its path, ending in
    // a slash.
    EXPECT_EQ(dlg->CurrentPage(), 205) << "the Server Trace shows the progress";
    EXPECT_EQ(dlg->CurrentPath(), tree + "/");
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " -c \"from PIL import Image\nimport sys\n"
                         "print(*(Image.open(n).size for n in sys.argv[1:]))\" " +
                             tree + "/a_2.tif " + tree + "/sub/d_2.TIF",
                         &out),
              0)
        << out;
    // 64x32 halved is 32x16 for both copies, printed as two tuples on one line.
    EXPECT_EQ(out, "(32, 16) (32, 16)\n");
    EXPECT_FALSE(Exists(tree + "/b_2_2.tif"));
    EXPECT_FALSE(Exists(tree + "/x_2.jpg"));
    // A second pass without scaling, now with TIFF Scaling ticked, leaves the thread running.
    hiddenParameters(true, false);
    EXPECT_TRUE(dlg->IsScalingThreadRunning()) << "OK with TIFF scaling on starts it";

    // Nothing left to do: the message, and the page stays.
    dlg->OnCommand(PageCommand(kImageView));
    // Every TIFF now has its copy, so the command only shows the box, and the Image View, page
    // 207, stays current.
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    dlg->OnCommand(kScaleTiff);
    // The static answer is cleared so it does not carry over to other dialogs.
    CFolderDialog::s_answer = nullptr;
    EXPECT_EQ(seen, "There aren't any images in this folder that need to be scaled.");
    EXPECT_EQ(dlg->CurrentPage(), 207);
}

TEST_F(CommandsWindowTest, EveryMenuEntryIsGreyedByTheTable)
{
    Start();
    dlg->show();
    const std::string a = MakeImage("a", true), b = MakeImage("b", false);
    WriteTunnels();
    // Each row: how to reach the state, and the entries of its menus that are greyed there.
    struct Row {
        // state names the row in failure output; reach moves the window into the state; greyed
        // lists the commands whose entries must be disabled there.
        const char* state;
        std::function<void()> reach;
        std::set<int> greyed;
    };
    // With no image shown, these seven are greyed. kStartServer is greyed in every row except the
    // last, which stops the server so that only kStopServer is greyed.
    const std::set<int> noImage{kStartServer, kSaveImage, kScreenshot, kViewXml, kDeleteImage, kCategorize, kGoToImage};
    // Rows run in order, and each starts from the state the previous one left. For example, the
    // second row toggles live mode on the Image View reached by the first.
    const Row rows[] = {
        {"Image View live", [&] { dlg->OnCommand(PageCommand(kImageView)); }, noImage},
        {"Image View paused, no image", [&] { dlg->OnCommand(kLiveMode); }, noImage},
        {"Image View paused, image without XML", [&] { ShowPaused({b}); }, {kStartServer, kViewXml}},
        {"Image View paused, image and XML", [&] { ShowPaused({a}); }, {kStartServer}},
        {"Preview", [&] { dlg->OnCommand(PageCommand(kPreview)); }, {kStartServer}},
        // The tunnel's cells have no history yet: Go to Image stays greyed there.
        {"Tunnel View live", [&] { dlg->OnCommand(PageCommand(kTunnelView)); }, {kStartServer, kCopyImages, kViewXml, kGoToImage}},
        {"Tunnel View live, controller and first cell",
         [&] { ShowTunnel("Demo", false); },
         {kStartServer, kCopyImages, kViewXml, kGoToImage}},
        {"Tunnel View paused, controller and first cell",
         [&] { ShowTunnel("Demo", true); },
         {kStartServer, kGoToImage}},
        {"Tunnel View paused, no controller", [&] { ShowTunnel("Solo", true); }, {kStartServer, kViewXml, kGoToImage}},
        {"Tunnel View paused, no first cell",
         [&] { ShowTunnel("Headless", true); },
         {kStartServer, kViewXml, kGoToImage}},
        {"Tunnel View live again",
         [&] { ShowTunnel("Headless", false); },
         {kStartServer, kCopyImages, kViewXml, kGoToImage}},
        {"Configuration", [&] { dlg->OnCommand(PageCommand(kConfiguration)); }, {kStartServer}},
        {"User Accounts", [&] { dlg->OnCommand(PageCommand(kUserAccounts)); }, {kStartServer}},
        {"Server Trace", [&] { dlg->OnCommand(PageCommand(kServerTrace)); }, {kStartServer}},
        {"Statistics, server stopped",
         [&] {
             dlg->OnCommand(PageCommand(kStatistics));
             dlg->StopServer(false);
         },
         {kStopServer}},
    };
    for (const Row& row : rows) {
        row.reach();
        // The predicate is always false, so this just runs the event loop for 50 ms and lets the
        // idle update set the entries' enabled states.
        pdtest::ProcessUntil([] { return false; }, 50);  // the idle turn applies the table
        std::string wrong;
        int entries = 0;
        // Every entry of every top-level menu is checked, skipping separators. An entry is wrong
        // when its enabled state equals whether it should be greyed, and the names of wrong
        // entries are collected for the failure message.
        for (QAction* menu : dlg->menuBar()->actions())
            for (QAction* entry : menu->menu()->actions()) {
                if (entry->isSeparator())
                    continue;
                ++entries;
                // Matching uses the QAction pointer. A command without an entry in the current
                // menus yields no action that equals an entry, so it never matches.
                const bool greyed = std::any_of(row.greyed.begin(), row.greyed.end(),
                                                [&](int command) { return dlg->MenuAction(command) == entry; });
                if (entry->isEnabled() == greyed)
                    wrong += " " + entry->text().toStdString();
            }
        // More than four entries guards against a nearly empty menu bar passing the check by
        // default.
        EXPECT_GT(entries, 4) << row.state;
        EXPECT_EQ(wrong, "") << row.state;
        // Go to Image is in the menus of the pages that have it, under the key's text.
        const bool goTo = dlg->CurrentPageIndex() == kImageView || dlg->CurrentPageIndex() == kTunnelView;
        QAction* goToEntry = dlg->MenuAction(kGoToImage);
        EXPECT_EQ(goToEntry != nullptr, goTo) << row.state;
        if (goToEntry) {
            EXPECT_EQ(goToEntry->text(), "Go to Image...\tCtrl+G") << row.state;
        }
    }
    // The check marks: the overlay and synchronising are on, full screen is off.
    dlg->OnCommand(PageCommand(kImageView));
    // The XML overlay starts checked; kXmlOverlay turns its mark off after the next idle turn.
    pdtest::ProcessUntil([] { return false; }, 50);
    EXPECT_TRUE(dlg->MenuAction(kXmlOverlay)->isChecked());
    EXPECT_FALSE(dlg->MenuAction(kFullScreen)->isChecked());
    dlg->OnCommand(kXmlOverlay);
    pdtest::ProcessUntil([] { return false; }, 50);
    EXPECT_FALSE(dlg->MenuAction(kXmlOverlay)->isChecked());
    dlg->OnCommand(PageCommand(kTunnelView));
    pdtest::ProcessUntil([] { return false; }, 50);
    // The Synchronize mark is compared with the page's own state rather than a fixed value.
    EXPECT_EQ(dlg->MenuAction(kSynchronize)->isChecked(), dlg->TunnelViewPage()->IsSynchronized());
}

TEST_F(CommandsWindowTest, ViewControllerXmlOpensTheControllersFileOfTheFirstCellsReading)
{
    Start();
    dlg->show();
    WriteTunnels();
    std::vector<QUrl> opened;
    dlg->m_openUrl = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // Live, the page drops Copy Images; paused, it asks for the destination.
    int asked = 0;
    CFolderDialog::s_answer = [&asked](QString&) {
        ++asked;
        return 0;
    };
    ShowTunnel("Demo", false);
    dlg->OnCommand(kCopyImages);
    EXPECT_EQ(asked, 0);
    ShowTunnel("Demo", true);
    dlg->OnCommand(kCopyImages);
    CFolderDialog::s_answer = nullptr;
    EXPECT_EQ(asked, 1);

    // The first cell's reading, with the controller's XML of the same reading beside another one.
    const std::string token = "20231103100000123001", other = "20231103100000123002";
    // Two tokens differing only in their last digits. The controller XML matching the cell's token
    // is the only right answer.
    const std::string image = ReadingFile("cam1", token, ".jpg");
    QImage picture(64, 32, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(QString::fromStdString(image), "JPEG"));
    const std::string xml = ReadingFile("ctrl", token, ".xml");
    ftptest::WriteFileBytes(xml, "<camera name=\"ctrl\" device=\"Controller\"><image></image></camera>");
    // A second controller file from another reading, so the lookup must match the token rather
    // than take any XML of the controller.
    ftptest::WriteFileBytes(ReadingFile("ctrl", other, ".xml"), "<camera name=\"ctrl\"/>");
    CTunnelViewPage* tunnel = dlg->TunnelViewPage();
    // The image goes into cell 0 of cam1 while the page stays paused, which enables the entry
    // under its controller name.
    tunnel->LoadFilesIntoUserCell({image}, "cam1");
    ASSERT_EQ(tunnel->Cell(0).m_sImagePath, image);
    ASSERT_TRUE(tunnel->IsPaused());
    pdtest::ProcessUntil([] { return false; }, 50);  // the idle turn applies the table
    QAction* entry = dlg->MenuAction(kViewXml);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "View Controller XML");
    EXPECT_TRUE(entry->isEnabled());

    // Camera type 1: the desktop's program for XML.
    entry->trigger();
    // With camera type 1, one URL is handed to the opener.
    ASSERT_EQ(opened.size(), 1u);
    // The opened path is resolved to its canonical form before comparing, so another spelling of
    // the same file still matches xml.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).canonicalFilePath().toStdString(), xml);

    // Type 0: the read-only text window with the controller's file.
    CConfiguration typeZero = dlg->Configuration();
    // Type 0 opens the controller's file in the program's own text window instead.
    typeZero.m_nCameraType = 0;
    dlg->ApplyConfiguration(typeZero);
    QString shown;
    pdtest::AnswerNextModal([&shown](QWidget* modal) {
        if (auto* text = modal->findChild<QPlainTextEdit*>())
            shown = text->toPlainText();
        modal->close();
    });
    entry->trigger();
    EXPECT_TRUE(shown.startsWith("<camera name=\"ctrl\" device=\"Controller\">")) << shown.toStdString();

    // A reading the controller has no file for: the message, nothing opened.
    const std::string lone = ReadingFile("cam1", "20231103100000123003", ".jpg");
    // A third token for which the controller has no file. The command gives the box, and the
    // opener count stays at one.
    ASSERT_TRUE(picture.save(QString::fromStdString(lone), "JPEG"));
    tunnel->LoadFilesIntoUserCell({lone}, "cam1");
    ASSERT_EQ(tunnel->Cell(0).m_sImagePath, lone);
    QString seen;
    pdtest::PressInNextMessageBox("OK", &seen);
    dlg->OnCommand(kViewXml);
    EXPECT_EQ(seen, "No XML file available!");
    EXPECT_EQ(opened.size(), 1u);
}

// The desktop's opener is a real program found along PATH, as on a desktop: its exit status decides
// whether the operator gets the command's message, and the window goes on meanwhile.
TEST_F(CommandsWindowTest, AFailingOpenerGivesTheBoxAndAWorkingOneNone)
{
    // A box is expected only when the opener fails. The command must return before the opener
    // exits, and the box must arrive later from the event loop.
    Start();
    dlg->show();
    // The fake opener's folder later becomes the whole PATH, so no opener of the machine can be
    // found.
    const std::string bin = Folder("bin");
    QDir().mkpath(QString::fromStdString(bin));
    const std::string seenArgument = Folder("opened.txt");
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The destructor restores PATH when the test ends, including an early return from a failed
    // ASSERT.
    struct Restore {
        std::string path;
        ~Restore() { ::setenv("PATH", path.c_str(), 1); }
    } restore{savedPath};
    // Only the fake opener: no xdg-open of the machine can answer.
    ::setenv("PATH", bin.c_str(), 1);
    // A slow opener answers only once the test releases it, as one that tries every program it
    // knows before it gives up.
    const std::string release = Folder("release");
    // The script records its first argument, then either sleeps 0.2 s or polls for the release
    // file, and exits with the given code. Owner read, write and execute permissions make it
    // runnable.
    const auto writeOpener = [&](int exitCode, bool slow) {
        const std::string script = bin + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seenArgument << "'\n"
                              << (slow ? "while [ ! -e '" + release + "' ]; do /bin/sleep 0.05; done\n"
                                       : "/bin/sleep 0.2\n")
                              << "exit " << exitCode << "\n";
        QFile::setPermissions(QString::fromStdString(script),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const std::string a = MakeImage("a", true);
    ShowPaused({a});
    ASSERT_EQ(dlg->Configuration().m_nCameraType, 1) << "XML files go to the desktop's program";

    // The opener's clock: a slow opener answers after 12 s of it.
    qint64 clockMs = 0;
    // The injected clock lets the test move the opener's time forward, and clockReads shows that
    // the opener polled.
    int clockReads = 0;
    dlg->Opener().SetClock([&] {
        ++clockReads;
        return clockMs;
    });

    struct Case {
        int exitCode;  // -1: no opener on PATH at all
        int command;
        const char* box;  // nullptr: none
        bool slow = false;
    };
    // Expected mapping: for the manual, exit 3 or no opener gives the PDF reader message, and exit
    // 2 gives the not-found message. For XML, exit 3 or no opener gives "Executable not found" and
    // exit 4 gives the execution problem. Exit 0 gives no box.
    const Case cases[] = {
        {3, kManual, "Cannot open document. Please make sure that a PDF reader is installed."},
        {3, kManual, "Cannot open document. Please make sure that a PDF reader is installed.", true},
        {2, kManual, "Cannot find the document."},
        {3, kViewXml, "Executable not found.\n\nThis desktop has no program for XML files to open a.xml."},
        {4, kViewXml, "Problem with executing.\n\nThe desktop's program for XML files could not open a.xml."},
        {-1, kViewXml, "Executable not found.\n\nThis desktop has no program for XML files to open a.xml."},
        {-1, kManual, "Cannot open document. Please make sure that a PDF reader is installed."},
        {0, kManual, nullptr},
        {0, kViewXml, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.exitCode) + " " + std::to_string(c.command));
        // The script, argument file and release file of the previous case are removed, so nothing
        // carries over.
        QFile::remove(QString::fromStdString(bin + "/xdg-open"));
        QFile::remove(QString::fromStdString(seenArgument));
        QFile::remove(QString::fromStdString(release));
        if (c.exitCode >= 0)
            writeOpener(c.exitCode, c.slow);
        QString seen;
        bool answered = false;
        if (c.box)
            pdtest::AnswerNextModal([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    seen = box->text();
                modal->close();
                answered = true;
            });
        dlg->OnCommand(c.command);
        // Without a script the command may fail at once, so the check applies only when an opener
        // exists.
        if (c.exitCode >= 0) {
            EXPECT_FALSE(answered) << "the command returns while the opener still runs";
        }
        if (c.slow) {
            // After 12 s of opener time, the opener must read the clock at least twice more
            // without showing a box. Only then is the release file written, so the script can
            // exit.
            clockMs += 12000;
            const int reads = clockReads;
            ASSERT_TRUE(pdtest::ProcessUntil([&] { return clockReads > reads + 1; })) << "polled after 12 s";
            EXPECT_FALSE(answered);
            std::ofstream(release) << "";
        }
        // The case ends once no opener is running and any expected box has been answered.
        EXPECT_TRUE(pdtest::ProcessUntil([&] { return dlg->Opener().Running() == 0 && (answered || !c.box); }));
        // A further 100 ms lets a late or second box appear before the test checks that no modal
        // is left.
        pdtest::ProcessUntil([] { return false; }, 100);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(seen, c.box ? QString::fromLatin1(c.box) : QString());
        if (c.exitCode >= 0) {
            // The opener got the file as one argument.
            const std::string argument = ReadFile(seenArgument);
            EXPECT_EQ(argument,
                      c.command == kViewXml ? Folder("images/a.xml")
                                            : GetProgramFolder() + "PictureDrop_Operating_Instructions.pdf");
        }
    }
}

// The access password of Hidden Parameters is a hash in the settings store with the documented
// factory value; the headless program changes it from standard input.
TEST_F(CommandsWindowTest, TheAccessPasswordIsChangedFromStandardInput)
{
    // An empty line must exit with 2 and change nothing.
    std::string out;
    std::ofstream(Folder("password.txt")) << "\n";
    // The shell runs the server binary with standard input redirected from the file.
    EXPECT_EQ(RunCommand(std::string(PICTUREDROP_SERVER_BIN) + " -accesspassword < " + Folder("password.txt"), &out), 2)
        << "an empty line changes nothing: " << out;
    std::ofstream(Folder("password.txt")) << "Gate Keeper\n";
    ASSERT_EQ(RunCommand(std::string(PICTUREDROP_SERVER_BIN) + " -accesspassword < " + Folder("password.txt"), &out), 0)
        << out;
    EXPECT_EQ(out, "Access password changed.\n");
    // Neither capitalisation of the new words may appear in the store; only the hash is kept.
    const std::string store = ReadFile(Folder("XDG_CONFIG_HOME") + "/Norv AG/PictureDrop.ini");
    EXPECT_EQ(store.find("Gate"), std::string::npos) << "only the hash is stored";
    EXPECT_EQ(store.find("gate"), std::string::npos);

    // The store now opens the door to the new words, in any case, and no longer to the factory ones.
    CProgramSettings settings;
    // A fresh settings object reads the store. The upper-case form must pass, so the check ignores
    // case, and the earlier words must fail.
    settings.Read();
    EXPECT_TRUE(settings.CheckAccessPassword("GATE KEEPER"));
    EXPECT_FALSE(settings.CheckAccessPassword("trep kolvina"));
}
