// The test-pattern analysis in the whole window: a camera uploads a colour JPEG, a grey JPEG without a
// chart and a grey BMP of the test chart with its XML (curl); paused on each, Ctrl+T or the tool-bar
// button analyses it. The chart comes out graded and outlined on the canvas (judged by PIL), a click
// shows it again, Save writes the report and copies the image and XML, and the outline goes with the
// image.

#include "AppTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/GridcheckDialog.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pdapptest;
namespace fs = std::filesystem;

namespace {

class GridcheckWindowTest : public WindowFixture {
protected:
    CImageViewPage* Page() const { return dlg->ImageViewPage(); }
    CGridcheckDialog* Dialog() const { return Page()->GridcheckDialog(); }
    bool Drawn() const
    {
        return pdtest::ProcessUntil([this] { return Page()->DrawsUnderWay() == 0 && !Page()->Canvas()->Frame().isNull(); });
    }
    // Pixels of exactly this colour in a grab of the canvas, counted by PIL.
    int CountOnCanvas(int r, int g, int b)
    {
        EXPECT_TRUE(Drawn());
        const std::string png = Folder("canvas.png");
        EXPECT_TRUE(pdtest::GrabPng(Page()->Canvas(), QString::fromStdString(png)));
        std::string out;
        const std::string script = "from PIL import Image; import sys; im = Image.open(sys.argv[1]).convert('RGB'); "
                                   "print(sum(1 for p in im.getdata() if p == (" +
                                   std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")))";
        std::ofstream(Folder("count.py")) << script;
        EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("count.py") + " " + png, &out), 0) << out;
        return std::atoi(out.c_str());
    }
    // Ctrl+T: the window's accelerator for it.
    void PressCtrlT()
    {
        for (QAction* action : dlg->actions())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_T)) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no Ctrl+T accelerator";
    }
    QString Value(int index) const { return pdtest::Find<QLabel>(Dialog(), QStringLiteral("gridText%1").arg(index))->text(); }
    // Which grade picture a frame shows: 325 red ... 328 grey.
    int Picture(const char* name) const
    {
        const QImage shown = pdtest::Find<QLabel>(Dialog(), name)->pixmap().toImage();
        for (int id : {325, 326, 327, 328})
            if (shown == LoadViewerBitmap(id).convertToFormat(shown.format()))
                return id;
        return 0;
    }
    QPushButton* Save() const { return pdtest::Find<QPushButton>(Dialog(), "ctl1102"); }
    // Save: the file dialog gets the path; then the question (if one comes) gets the answer.
    QString SaveReport(const std::string& path, const QString& answer)
    {
        auto seen = std::make_shared<QString>();
        pdtest::AnswerNextModal([path, answer, seen](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (!chooser) {
                modal->close();
                return;
            }
            pdtest::PressInNextMessageBox(answer, seen.get());
            chooser->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
        });
        Save()->click();
        pdtest::ProcessUntil([] { return QApplication::activeModalWidget() == nullptr; }, 2000);
        return *seen;
    }

    // The window on the Image View (Ctrl+1) of cam1.
    void ShowImageViewOfCam1()
    {
        ShowWithAccounts({"cam1"});
        dlg->OnCommand(PageCommand(pdcmd::kImageView));
        ChooseAccount(Page(), "ctl1103", "cam1");
        ASSERT_NE(Dialog(), nullptr);
        button = pdtest::Find<QAction>(Page()->ToolBar(), "cmd40179");
        ASSERT_NE(button, nullptr);
    }

    // cam1 uploads a colour JPEG, a grey JPEG without a chart and a grey BMP of the test chart (turned
    // by 4 degrees) with its XML, in that order; the view shows the chart live.
    void UploadThreeImages()
    {
        QImage colour(120, 80, QImage::Format_RGB32);
        colour.fill(QColor(200, 40, 40));
        QImage grey(120, 80, QImage::Format_Grayscale8);
        grey.fill(150);
        const std::string colourJpg = Folder("C_0001.jpg"), greyJpg = Folder("G_0002.jpg");
        const std::string chart = Folder("T_0003.bmp"), xml = Folder("T_0003.xml");
        ASSERT_TRUE(colour.save(QString::fromStdString(colourJpg), "JPEG"));
        ASSERT_TRUE(grey.save(QString::fromStdString(greyJpg), "JPEG"));
        ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON)
                             + testpaths::Join(" ", DXP_SOURCE_DIR, "/data/tools/make_test_chart.py ") + chart
                             + " --size 1280x1024 --dpi 300 296 --rotate 4"),
                  0);
        std::ofstream(xml) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>3</trayindex></image></camera>";
        for (const std::string& file : {colourJpg, greyJpg, chart, xml})
            Upload(file);
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return Page()->ImagePath().find("T_0003.bmp") != std::string::npos && Page()->IsXmlLoaded(); }, 30000));
    }

    // The three images uploaded and the view paused on the newest, the chart, drawn.
    void PauseOnTheChart()
    {
        ShowImageViewOfCam1();
        if (HasFatalFailure())
            return;
        UploadThreeImages();
        if (HasFatalFailure())
            return;
        dlg->OnCommand(pdcmd::kLiveMode);  // pause
        ASSERT_TRUE(Drawn());
    }

    // Paused on the chart and analysed through the tool-bar button.
    void AnalyseTheChart()
    {
        PauseOnTheChart();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        ASSERT_TRUE(Dialog()->isVisible());
        ASSERT_EQ(Dialog()->KeptResults().size(), 1u);
    }

    // A left click at the chart's centre on the canvas.
    void ClickTheChart()
    {
        const CViewGeometry& g = Page()->Geometry();
        const double S = g.TotalScale();
        const QPoint centre(g.m_offset.x + static_cast<int>(640 * S), g.m_offset.y + static_cast<int>(512 * S));
        QMouseEvent press(QEvent::MouseButtonPress, centre, Page()->Canvas()->mapToGlobal(QPointF(centre)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Page()->Canvas(), &press);
    }

    // Back to the image before the shown one (the view paused), once it is shown.
    void ShowPrevious(const char* name)
    {
        dlg->OnCommand(pdcmd::kPrevious);
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return Page()->ImagePath().find(name) != std::string::npos; }));
    }

    QAction* button = nullptr;  // the tool bar's Gridcheck Analysis
};

}  // namespace

// The analysis waits for an image: its dialog is made hidden and its button is enabled once a file
// is shown, live or paused.
TEST_F(GridcheckWindowTest, ButtonWaitsForAShownImage)
{
    ShowImageViewOfCam1();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Dialog()->isVisible()) << "created hidden";
    EXPECT_FALSE(button->isEnabled()) << "no image yet";
    UploadThreeImages();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(button->isEnabled()) << "live, with a file shown";
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Drawn());
    EXPECT_TRUE(button->isEnabled()) << "paused";
    EXPECT_FALSE(Dialog()->isVisible());
}

// The tool-bar button: the chart's values, grades and outline, the dialog on the screen.
TEST_F(GridcheckWindowTest, ButtonGradesAndOutlinesTheChart)
{
    AnalyseTheChart();
    ASSERT_FALSE(HasFatalFailure());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Dialog()->frameGeometry().topLeft())) << "placed on the screen";
    EXPECT_FALSE(Dialog()->size().isEmpty());
    EXPECT_EQ(dlg->StatusText(), "Gridcheck Analysis: Processed T_0003.bmp");
    EXPECT_NEAR(Value(gridgrade::kResolutionH).toInt(), 300, 3);
    EXPECT_NEAR(Value(gridgrade::kResolutionV).toInt(), 296, 3);
    EXPECT_NEAR(Value(gridgrade::kIllumination).toInt(), 210, 2);
    EXPECT_EQ(Value(gridgrade::kRotation), "4");
    EXPECT_EQ(Dialog()->DistortionGrade(), gridgrade::kGreen);
    EXPECT_EQ(Dialog()->IlluminationGrade(), gridgrade::kGreen);
    EXPECT_TRUE(Save()->isEnabled());
    EXPECT_EQ(Picture("gridGradeDistortion"), 327);
    EXPECT_EQ(Picture("gridGradeIllumination"), 327);
    EXPECT_EQ(Dialog()->Marks().size(), 2u) << "the corners and the turned rectangle";
    EXPECT_GT(CountOnCanvas(0, 255, 0), 200) << "the chart is outlined in green";
}

// A click on the chart shows it again and keeps it once more.
TEST_F(GridcheckWindowTest, ClickOnTheChartKeepsItOnceMore)
{
    AnalyseTheChart();
    ASSERT_FALSE(HasFatalFailure());
    ClickTheChart();
    EXPECT_EQ(Dialog()->KeptResults().size(), 2u);
    EXPECT_EQ(Dialog()->DistortionGrade(), gridgrade::kGreen);
}

// Save with Yes: the report holds each kept result; the image and its XML land beside it.
TEST_F(GridcheckWindowTest, SaveWritesTheReportAndCopiesTheImageAndItsXml)
{
    AnalyseTheChart();
    ASSERT_FALSE(HasFatalFailure());
    ClickTheChart();
    ASSERT_EQ(Dialog()->KeptResults().size(), 2u);
    const std::string out = Folder("reports");
    fs::create_directories(out);
    const QString question = SaveReport(out + "/T_0003.txt", "Yes");
    EXPECT_EQ(question, "Copy the image file to the same location?");
    const std::string report = ReadFile(out + "/T_0003.txt");
    std::size_t patterns = 0;
    for (std::size_t at = report.find("Pattern Position"); at != std::string::npos; at = report.find("Pattern Position", at + 1))
        ++patterns;
    EXPECT_EQ(patterns, 2u);
    EXPECT_NE(report.find("Image File: " + Page()->ImagePath() + "\r\n"), std::string::npos);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        return fs::exists(out + "/T_0003.bmp") && fs::exists(out + "/T_0003.xml") &&
               fs::file_size(out + "/T_0003.bmp") == fs::file_size(Page()->ImagePath());
    }));
    EXPECT_EQ(RunCommand("cmp " + out + "/T_0003.bmp " + Page()->ImagePath()), 0);
    EXPECT_EQ(RunCommand("cmp " + out + "/T_0003.xml " + Page()->XmlPath()), 0);
}

// A report path that names a folder: the box says so, and no copy question follows.
TEST_F(GridcheckWindowTest, ReportPathOfAFolderIsRefusedWithoutTheCopyQuestion)
{
    AnalyseTheChart();
    ASSERT_FALSE(HasFatalFailure());
    const std::string out = Folder("reports");
    fs::create_directories(out + "/taken.txt");
    const QString box = SaveReport(out + "/taken.txt", "OK");
    EXPECT_TRUE(box.startsWith("Cannot write ")) << box.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(fs::exists(out + "/T_0003.bmp"));
}

// The next image: the outline and the dialog go; Ctrl+T there finds no chart and says what it
// looked for.
TEST_F(GridcheckWindowTest, ImageWithoutAChartDropsTheOutlineAndSaysWhatWasExpected)
{
    AnalyseTheChart();
    ASSERT_FALSE(HasFatalFailure());
    ShowPrevious("G_0002.jpg");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(CountOnCanvas(0, 255, 0), 0);
    PressCtrlT();
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_TRUE(Dialog()->KeptResults().empty());
    for (int i = 0; i < gridgrade::kTextCount; ++i)
        EXPECT_EQ(Value(i), "-") << i;
    EXPECT_FALSE(Save()->isEnabled());
    EXPECT_EQ(Dialog()->DistortionGrade(), gridgrade::kNotGraded);
    EXPECT_EQ(Picture("gridGradeDistortion"), 328);
    EXPECT_EQ(Picture("gridGradeIllumination"), 328);
    auto* noChart = pdtest::Find<QLabel>(Dialog(), "gridNoChart");
    ASSERT_NE(noChart, nullptr);
    EXPECT_TRUE(noChart->isVisible());
    EXPECT_TRUE(Dialog()->rect().contains(noChart->geometry()));
    EXPECT_TRUE(noChart->text().startsWith("No test chart of the expected layout was found in G_0002.jpg.\n"
                                           "Expected: the test chart of data/tools/make_test_chart.py, a square of "
                                           "3.000 in with a black frame 0.200 in wide"))
        << noChart->text().toStdString();
}

// A chart turned 60 degrees (after an image without one): the message in both groups, no distortion
// grade; Close only hides the dialog.
TEST_F(GridcheckWindowTest, ChartTurnedBeyondFifteenDegreesGetsNoDistortionGrade)
{
    PauseOnTheChart();
    ASSERT_FALSE(HasFatalFailure());
    ShowPrevious("G_0002.jpg");
    ASSERT_FALSE(HasFatalFailure());
    PressCtrlT();
    auto* noChart = pdtest::Find<QLabel>(Dialog(), "gridNoChart");
    ASSERT_NE(noChart, nullptr);
    ASSERT_TRUE(noChart->isVisible());
    CGridcheckResult turned;
    turned.m_nStatus = 1;
    turned.m_nRotation = 60;
    turned.m_nResolutionH = turned.m_nResolutionV = 300;
    turned.m_nIllumination = 195;
    EXPECT_EQ(Dialog()->ShowResult(turned), gridgrade::kRed);
    EXPECT_FALSE(noChart->isVisible()) << "a chart arrived";
    for (const char* message : {"gridMessageH", "gridMessageV"}) {
        EXPECT_TRUE(pdtest::Find<QLabel>(Dialog(), message)->isVisible()) << message;
        EXPECT_EQ(pdtest::Find<QLabel>(Dialog(), message)->text(), QStringLiteral("Rotation > 15\u00b0"));
    }
    EXPECT_EQ(Value(gridgrade::kDistortion), "-");
    EXPECT_EQ(Picture("gridGradeDistortion"), 328);
    EXPECT_EQ(Picture("gridGradeIllumination"), 325);
    pdtest::Find<QPushButton>(Dialog(), "gridClose")->click();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_NE(Dialog(), nullptr);
}

// A colour JPEG is refused with the status text.
TEST_F(GridcheckWindowTest, ColourImageIsRefusedWithTheStatusText)
{
    PauseOnTheChart();
    ASSERT_FALSE(HasFatalFailure());
    ShowPrevious("G_0002.jpg");
    ShowPrevious("C_0001.jpg");
    ASSERT_FALSE(HasFatalFailure());
    PressCtrlT();
    EXPECT_EQ(dlg->StatusText(), "Gridcheck Analysis supports only 8 Bit grayscale images.");
}

// The demo feed: on its fifth reading cam3 uploads the chart, which the analysis grades green.
TEST_F(GridcheckWindowTest, DemoFeedChartOfCam3)
{
    ShowWithAccounts({"cam1", "cam2", "cam3", "ctrl"});
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    auto* users = Page()->findChild<QComboBox*>("ctl1103");
    const int cam3 = users->findText("cam3");
    ASSERT_GE(cam3, 0);
    users->setCurrentIndex(cam3);
    emit users->activated(cam3);
    std::string out;
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON)
                             + testpaths::Join(" ", DXP_SOURCE_DIR, "/scripts/pd-demo-feed.py --port ")
                             + std::to_string(Port()) + " --interval 0 --count 5",
                         &out),
              0)
        << out;
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        const std::string& path = Page()->ImagePath();
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0 && Page()->IsXmlLoaded();
    }, 30000)) << Page()->ImagePath();
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Drawn());
    PressCtrlT();
    ASSERT_EQ(Dialog()->KeptResults().size(), 1u);
    EXPECT_EQ(Dialog()->DistortionGrade(), gridgrade::kGreen);
    EXPECT_EQ(Dialog()->IlluminationGrade(), gridgrade::kGreen);
    EXPECT_EQ(Value(gridgrade::kRotation), "4");
    EXPECT_TRUE(Save()->isEnabled());
}

namespace {

// Every row of the dialog at its full height and apart from the others, the hint with all its lines,
// and no band left empty below the last row.
void ExpectRowsFit(CGridcheckDialog* dialog, const char* when)
{
    SCOPED_TRACE(when);
    QCoreApplication::processEvents();
    std::vector<QRect> rows;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(dialog))
            continue;
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->objectName().toStdString() << " " << label->text().toStdString();
        const QRect rect(label->mapTo(dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(dialog->rect().contains(rect)) << label->text().toStdString();
        for (const QRect& other : rows)
            EXPECT_FALSE(rect.intersects(other)) << label->text().toStdString();
        rows.push_back(rect);
    }
    const int content = dialog->layout()->hasHeightForWidth() ? dialog->layout()->totalHeightForWidth(dialog->width())
                                                              : dialog->layout()->totalSizeHint().height();
    EXPECT_LE(dialog->height(), content + 4) << "a band left empty";
}

}  // namespace

// Two charts tilted 12 degrees to either side, with an image without a chart between them: the
// dialog shows the deviation of both as 12, the report the analyser's angle, clockwise 12 and 348;
// the dialog's rows fit after a result followed by the hint and the other way round.
TEST_F(GridcheckWindowTest, ChartsTiltedToEitherSideAndTheRowsBetweenRuns)
{
    ShowImageViewOfCam1();
    ASSERT_FALSE(HasFatalFailure());
    const std::string right = Folder("R_0001.bmp"), grey = Folder("G_0002.jpg"), left = Folder("L_0003.bmp");
    for (const auto& [file, angle] : {std::pair{right, "12"}, std::pair{left, "-12"}})
        ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) +
                             testpaths::Join(" ", DXP_SOURCE_DIR, "/data/tools/make_test_chart.py ") + file +
                             " --size 1280x1024 --dpi 250 250 --rotate " + angle),
                  0);
    QImage plain(120, 80, QImage::Format_Grayscale8);
    plain.fill(150);
    ASSERT_TRUE(plain.save(QString::fromStdString(grey), "JPEG"));
    for (const std::string& file : {right, grey, left})
        Upload(file);
    ASSERT_TRUE(
        pdtest::ProcessUntil([&] { return Page()->ImagePath().find("L_0003.bmp") != std::string::npos; }, 30000));
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Drawn());

    const auto analyseAndReport = [&](const char* title) {
        PressCtrlT();
        EXPECT_EQ(Dialog()->KeptResults().size(), 1u) << title;
        EXPECT_EQ(Value(gridgrade::kRotation), "12") << title;
        const std::string report = Folder(std::string(title) + ".txt");
        SaveReport(report, "No");
        return ReadFile(report);
    };
    const std::string counterClockwise = analyseAndReport("L_0003");
    EXPECT_NE(counterClockwise.find("Rotation Angle: 348\r\n"), std::string::npos) << counterClockwise;
    ExpectRowsFit(Dialog(), "a result");

    ShowPrevious("G_0002.jpg");
    ASSERT_FALSE(HasFatalFailure());
    PressCtrlT();
    ASSERT_FALSE(Dialog()->NoChartText().isEmpty());
    ExpectRowsFit(Dialog(), "the hint after a result");

    ShowPrevious("R_0001.bmp");
    ASSERT_FALSE(HasFatalFailure());
    const std::string clockwise = analyseAndReport("R_0001");
    EXPECT_NE(clockwise.find("Rotation Angle: 12\r\n"), std::string::npos) << clockwise;
    ExpectRowsFit(Dialog(), "a result after the hint");
}
