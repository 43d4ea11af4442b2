// What an operator must be able to trust in the image pages, through the whole window with camera
// uploads by curl: the Preview paints its background, a late drawing of an older picture never
// reaches the Image View's canvas, a file of a 250-character name views paused, the panes' columns
// show whole values, full screen twice leaves no gap, and the test-pattern report stays with its
// image and its page. Pictures are judged in PNG grabs read by PIL.

#include "AppTestSupport.h"
#include "platform/testing/TestPaths.h"

#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/GridcheckDialog.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>

using namespace pdapptest;

namespace {

class ViewerTrustWindowTest : public WindowFixture {
protected:
    // The window with account cam1, at a size where every page fits, on the page given.
    void Open(int pageCommand)
    {
        ShowWithAccounts({"cam1"});
        dlg->OnCommand(pageCommand);
    }
    std::string Picture(const std::string& name, int w, int h, QColor colour)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        const std::string path = Folder(name);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "JPEG", 95));
        return path;
    }
    // PIL counts the pixels of the grab near each colour (within 40 per channel), one count a line.
    std::vector<int> CountColours(QWidget* widget, const std::vector<QColor>& colours)
    {
        const std::string png = Folder("grab.png");
        EXPECT_TRUE(pdtest::GrabPng(widget, QString::fromStdString(png)));
        std::ostringstream script;
        script
            << "from PIL import Image\nimport sys\nim = Image.open(sys.argv[1]).convert('RGB')\npx = list(im.getdata())\n";
        for (const QColor& c : colours)
            script << "print(sum(1 for p in px if abs(p[0] - " << c.red() << ") <= 40 and abs(p[1] - " << c.green()
                   << ") <= 40 and abs(p[2] - " << c.blue() << ") <= 40))\n";
        std::ofstream(Folder("count.py")) << script.str();
        std::string out;
        EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("count.py") + " " + png, &out), 0) << out;
        std::istringstream in(out);
        std::vector<int> counts;
        for (int n = 0; in >> n;)
            counts.push_back(n);
        EXPECT_EQ(counts.size(), colours.size()) << out;
        counts.resize(colours.size());
        return counts;
    }
    CImageViewPage* ImageView() const { return dlg->ImageViewPage(); }
    bool Drawn() const
    {
        return pdtest::ProcessUntil(
            [this] { return ImageView()->DrawsUnderWay() == 0 && !ImageView()->Canvas()->Frame().isNull(); });
    }
};

}  // namespace

// Clear View, then one image: the grid shows that one thumbnail and the list's background everywhere
// else; nothing of the images before, nor of the page below, stays.
TEST_F(ViewerTrustWindowTest, PreviewAfterClearViewShowsOneThumbnailOnItsBackground)
{
    Open(PageCommand(pdcmd::kPreview));  // Ctrl+2
    CPreviewPage* preview = dlg->PreviewPage();
    ASSERT_TRUE(preview->isVisible());
    ChooseAccount(preview, "ctl1031", "cam1");
    for (const char* name : {"R1.jpg", "R2.jpg", "R3.jpg"})
        Upload(Picture(name, 300, 150, QColor(200, 30, 30)));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return preview->List()->count() == 3; }, 30000));
    dlg->OnCommand(pdcmd::kClearView);
    ASSERT_EQ(preview->List()->count(), 0);
    Upload(Picture("B1.jpg", 300, 150, QColor(30, 30, 200)));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return preview->List()->count() == 1; }, 30000));
    QCoreApplication::processEvents();

    CThumbnailListCtrl* list = preview->List();
    const QColor background = list->viewport()->palette().color(list->viewport()->backgroundRole());
    const std::vector<int> counts =
        CountColours(list->viewport(), {QColor(200, 30, 30), QColor(30, 30, 200), background});
    const int area = list->viewport()->width() * list->viewport()->height();
    const int size = preview->ThumbnailSize();
    EXPECT_EQ(counts[0], 0) << "no thumbnail of before the Clear View";
    EXPECT_GT(counts[1], size * size / 2 / 2) << "the new thumbnail (a 2:1 picture in its square)";
    EXPECT_LT(counts[1], size * size);
    EXPECT_GT(counts[2], area * 6 / 10) << "the background fills the rest of " << area;
}

// A drawing of picture A held on the image thread while B arrives (both drawings under way, so B's
// redraw must wait): A never reaches the canvas, B does, under B's labels.
TEST_F(ViewerTrustWindowTest, SlowDrawingOvertakenByANewerImageNeverShows)
{
    Open(PageCommand(pdcmd::kImageView));  // Ctrl+1
    ChooseAccount(ImageView(), "ctl1103", "cam1");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held{0};
    ImageView()->ImageThread()->SetBeforeDraw([&held, released](const CDrawRequest& request) {
        if (request.imagePath.find("A_0001.jpg") != std::string::npos) {
            ++held;
            released.wait_for(std::chrono::seconds(60));
        }
    });
    bool releasedYet = false;
    const std::unique_ptr<void, std::function<void(void*)>> unhook(this, [&](void*) {
        ImageView()->ImageThread()->SetBeforeDraw(nullptr);
        if (!releasedYet)
            release.set_value();
    });

    Upload(Picture("A_0001.jpg", 400, 200, QColor(220, 20, 20)));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return held.load() >= 1; }, 30000));
    ImageView()->Redraw();  // the window's own redraws: two of A under way
    ASSERT_EQ(ImageView()->DrawsUnderWay(), imageview::kMaxDrawsUnderWay);
    Upload(Picture("B_0002.jpg", 150, 300, QColor(20, 20, 220)));
    ASSERT_TRUE(
        pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find("B_0002.jpg") != std::string::npos; }, 30000));

    int redShown = 0;
    QObject scope;  // the connection ends with the test's locals
    QObject::connect(ImageView(), &CImageViewPage::drawingFinished, &scope, [&] {
        const QImage frame = ImageView()->Canvas()->Frame();
        if (!frame.isNull() && QColor(frame.pixel(frame.width() / 2, frame.height() / 2)).red() > 150)
            ++redShown;
    });
    releasedYet = true;
    release.set_value();
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] {
            const QImage frame = ImageView()->Canvas()->Frame();
            return ImageView()->DrawsUnderWay() == 0 && !frame.isNull()
                && QColor(frame.pixel(frame.width() / 2, frame.height() / 2)).blue() > 150;
        },
        30000))
        << "B is drawn once A's drawings came back";
    EXPECT_EQ(redShown, 0);
    EXPECT_GE(ImageView()->DrawsDropped(), 2);
    EXPECT_NE(ImageView()->ControlText(1098).toStdString().find("B_0002.jpg"), std::string::npos);
    EXPECT_EQ(ImageView()->ControlText(1099), " Dimensions: 150 x 300");
    const std::vector<int> counts = CountColours(ImageView()->Canvas(), {QColor(220, 20, 20), QColor(20, 20, 220)});
    EXPECT_EQ(counts[0], 0);
    EXPECT_GT(counts[1], 1000);
}

// A file of a 250-character name, which the server takes, shows live and paused.
TEST_F(ViewerTrustWindowTest, LongFileNameViewsPaused)
{
    Open(PageCommand(pdcmd::kImageView));
    ChooseAccount(ImageView(), "ctl1103", "cam1");
    const std::string name = std::string(246, 'n') + ".jpg";
    Upload(Picture(name, 120, 60, QColor(20, 200, 20)));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find(name) != std::string::npos; }, 30000));
    ASSERT_TRUE(Drawn());
    dlg->OnCommand(pdcmd::kLiveMode);  // pause: the image is shown from its temporary copy
    ASSERT_TRUE(ImageView()->IsPaused());
    ASSERT_TRUE(Drawn());
    EXPECT_TRUE(ImageView()->IsImageShown());
    EXPECT_TRUE(ImageView()->ControlText(1098).startsWith(" File: "))
        << ImageView()->ControlText(1098).left(40).toStdString();
    EXPECT_EQ(ImageView()->ControlText(1099), " Dimensions: 120 x 60");
    EXPECT_GT(CountColours(ImageView()->Canvas(), {QColor(20, 200, 20)})[0], 1000);

    // At the window's least width the path is cut in the middle inside the page, the name's end and
    // the folder's start in view, the whole path in the tool tip; wider, more of it shows.
    auto* line = ImageView()->findChild<QLabel*>("ctl1098");
    ASSERT_NE(line, nullptr);
    const QString whole = " File: " + QString::fromStdString(ImageView()->ImagePath());
    const auto fits = [line] { return line->fontMetrics().horizontalAdvance(line->text()) <= line->width(); };
    dlg->resize(dlg->minimumWidth(), 800);
    // The layout hands the new width down over a few rounds of events.
    EXPECT_TRUE(pdtest::ProcessUntil(fits, 5000));
    const QString narrow = line->text();
    EXPECT_TRUE(narrow.contains(QChar(0x2026))) << narrow.toStdString();
    EXPECT_TRUE(narrow.startsWith(" File: /")) << narrow.toStdString();
    EXPECT_TRUE(narrow.endsWith("nnnn.jpg")) << narrow.toStdString();
    EXPECT_LE(line->geometry().right(), ImageView()->width());
    EXPECT_EQ(line->toolTip(), whole);
    EXPECT_EQ(dlg->width(), dlg->minimumWidth()) << "the long path does not widen the window";
    dlg->resize(1600, 800);
    EXPECT_TRUE(pdtest::ProcessUntil([&] { return line->text().size() > narrow.size(); }, 5000))
        << "cut again at the new width";
    EXPECT_TRUE(fits());
}

// The code pane's first place: the parcel pane keeps the width its five columns need and the code
// pane takes the rest, at every window width, so that its columns show whole values; once the user
// moves the bar, the position stays at the next start.
TEST_F(ViewerTrustWindowTest, CodePaneStartsWithTheRoomItsColumnsNeed)
{
    Open(PageCommand(pdcmd::kImageView));
    CCodeInfoPage* codes = dlg->ImageCodePane();
    CParcelInfoPage* parcels = dlg->ImageParcelPane();
    ASSERT_TRUE(codes->isVisible());
    const int wanted = parcels->WantedWidth();
    for (int width : {1000, 1400}) {
        dlg->resize(width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(parcels->width(), wanted) << width;
        EXPECT_GT(codes->width(), codes->parentWidget()->width() / 2) << width;
        CDynListCtrl* list = codes->List();
        int columns = 0;
        for (int column = 0; column < list->ColumnCount(); ++column)
            if (list->IsColumnVisible(column))
                columns += list->header()->sectionSizeHint(column);
        if (width == 1400) {
            EXPECT_LE(columns, list->viewport()->width()) << "every caption in view";
        }
    }
    // The parcel pane's columns hold values of a usual size.
    const QFontMetrics metrics(parcels->List()->font());
    EXPECT_GE(parcels->List()->viewport()->width(),
              5 * metrics.horizontalAdvance(QStringLiteral("12345 mm")));

    // The user drags the bar to the left: kept at another width and after a restart.
    dlg->resize(1000, 800);
    QCoreApplication::processEvents();
    QWidget* split = codes->parentWidget();
    const QPoint bar(parcels->width() + 1, split->height() / 2);
    const auto mouse = [&](QEvent::Type type, QPoint at) {
        QMouseEvent e(type, at, split->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(split, &e);
    };
    mouse(QEvent::MouseButtonPress, bar);
    mouse(QEvent::MouseButtonRelease, {250, bar.y()});
    const int moved = codes->width();
    ASSERT_LT(parcels->width(), wanted);
    ASSERT_EQ(parcels->width() + 3 + moved, split->width());
    dlg->resize(1400, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(codes->width(), moved) << "the code pane keeps the user's width";
    TearDown();
    Start();
    dlg->resize(1000, 800);
    dlg->show();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg->ImageCodePane()->width(), moved) << "stored";
}

// The code and parcel panes: every shown column as wide as its value and caption, the last one up to
// the pane's edge; the code pane spans its part of the window from its left edge.
TEST_F(ViewerTrustWindowTest, PaneColumnsShowWholeValues)
{
    Open(PageCommand(pdcmd::kImageView));
    ChooseAccount(ImageView(), "ctl1103", "cam1");
    const std::string jpg = Picture("P_0001.jpg", 200, 100, QColor(128, 128, 128));
    const std::string xml = Folder("P_0001.xml");
    std::ofstream(xml)
        << "<camera name=\"cam1\" device=\"MPT105\"><image><trayindex>123456</trayindex>"
           "<parcel pos=\"0 0 199 0 199 99 0 99\"><dimension length=\"1242.50\" width=\"842.25\" height=\"397.75\" unit=\"mm\"/>"
           "<volume value=\"416222.18\" unit=\"cm3\"/></parcel>"
           "<symbol type=\"Data Matrix ECC 200\" pos=\"50 20 150 20 150 80 50 80\">"
           "<result coding=\"ASCII\" length=\"48\">DEMO000123456789-DEMO000123456789-DEMO0001234567</result>"
           "</symbol></image></camera>";
    Upload(jpg);
    Upload(xml);
    CCodeInfoPage* codes = dlg->ImageCodePane();
    CParcelInfoPage* parcels = dlg->ImageParcelPane();
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] {
            return ImageView()->IsXmlLoaded() && codes->List()->topLevelItemCount() == 1
                && parcels->List()->topLevelItemCount() == 1;
        },
        30000));
    QCoreApplication::processEvents();
    ASSERT_EQ(codes->List()->topLevelItem(0)->text(1), "DEMO000123456789-DEMO000123456789-DEMO0001234567");
    for (CDynListCtrl* list : {codes->List(), parcels->List()}) {
        ASSERT_TRUE(list->isVisible());
        const QFontMetrics metrics(list->font());
        int right = 0;
        for (int column = 0; column < list->ColumnCount(); ++column) {
            if (!list->IsColumnVisible(column))
                continue;
            const int width = list->header()->sectionSize(column);
            right = std::max(right, list->header()->sectionViewportPosition(column) + width);
            const QString value = list->topLevelItem(0)->text(column);
            EXPECT_GT(width, metrics.horizontalAdvance(value)) << value.toStdString();
            EXPECT_GE(width, metrics.horizontalAdvance(list->headerItem()->text(column))) << column;
        }
        EXPECT_GE(right, list->viewport()->width()) << "the last column reaches the edge";
    }
    // The code pane is beside the parcel pane, the two filling the width under the Image View.
    const QRect codeRect(codes->mapTo(dlg.get(), QPoint(0, 0)), codes->size());
    const QRect parcelRect(parcels->mapTo(dlg.get(), QPoint(0, 0)), parcels->size());
    EXPECT_LE(parcelRect.right(), codeRect.left());
    EXPECT_GT(codes->List()->width(), codes->width() * 3 / 4) << "the list fills its pane";
}

// F11 twice: the canvas reaches the horizontal scroll bar again and the bar keeps its place at the
// page's bottom, with no grey gap under the picture.
TEST_F(ViewerTrustWindowTest, FullScreenTwiceLeavesNoGapUnderTheCanvas)
{
    Open(PageCommand(pdcmd::kImageView));
    ChooseAccount(ImageView(), "ctl1103", "cam1");
    Upload(Picture("F_0001.jpg", 400, 100, QColor(20, 200, 20)));
    ASSERT_TRUE(
        pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find("F_0001.jpg") != std::string::npos; }, 30000));
    ASSERT_TRUE(Drawn());
    auto* bar = ImageView()->findChild<QScrollBar*>("ctl1045");
    const int bottomGap = ImageView()->height() - bar->y();
    CCodeInfoPage* codes = dlg->ImageCodePane();
    dlg->OnCommand(pdcmd::kFullScreen);  // F11: the panes go, the page grows
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !codes->isVisible() || codes->height() == 0; }));
    QCoreApplication::processEvents();
    dlg->OnCommand(pdcmd::kFullScreen);
    QCoreApplication::processEvents();
    ASSERT_FALSE(ImageView()->IsFullScreen());
    ASSERT_TRUE(Drawn());
    CImageCanvas* canvas = ImageView()->Canvas();
    EXPECT_EQ(ImageView()->height() - bar->y(), bottomGap) << "the bar stays at the page's bottom";
    EXPECT_EQ(canvas->geometry().bottom() + 1, bar->y()) << "the canvas reaches the bar";
    // The picture fits the canvas's width (4:1): the rows under it show the hatch, never the page.
    const QImage frame = canvas->Frame();
    EXPECT_EQ(frame.size(), canvas->size());
}

// Ctrl+T on the chart, then another image: a click on it opens no report; the report names its image,
// shows again on a click on its chart, and hides when the page changes.
TEST_F(ViewerTrustWindowTest, ChartReportStaysWithItsImageAndPage)
{
    Open(PageCommand(pdcmd::kImageView));
    ChooseAccount(ImageView(), "ctl1103", "cam1");
    QImage grey(1280, 1024, QImage::Format_Grayscale8);
    grey.fill(150);
    const std::string other = Folder("G_0001.jpg"), chart = Folder("T_0002.bmp");
    ASSERT_TRUE(grey.save(QString::fromStdString(other), "JPEG"));
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON)
                         + testpaths::Join(" ", DXP_SOURCE_DIR, "/data/tools/make_test_chart.py ") + chart
                         + " --size 1280x1024 --dpi 300 296 --rotate 4"),
              0);
    Upload(other);
    Upload(chart);
    ASSERT_TRUE(
        pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find("T_0002.bmp") != std::string::npos; }, 30000));
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Drawn());
    ImageView()->OnCommand(pdcmd::kTestPattern);  // Analyze Test Pattern
    CGridcheckDialog* report = ImageView()->GridcheckDialog();
    ASSERT_TRUE(report->isVisible());
    ASSERT_EQ(report->KeptResults().size(), 1u);
    EXPECT_EQ(report->findChild<QLabel*>("gridImage")->text(), "Image: T_0002.bmp");

    const auto clickCentre = [&] {
        const CViewGeometry& g = ImageView()->Geometry();
        const double S = g.TotalScale();
        const QPoint centre(g.m_offset.x + static_cast<int>(640 * S), g.m_offset.y + static_cast<int>(512 * S));
        QMouseEvent press(QEvent::MouseButtonPress, centre, ImageView()->Canvas()->mapToGlobal(QPointF(centre)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ImageView()->Canvas(), &press);
    };
    dlg->OnCommand(pdcmd::kPrevious);  // the older image, of another camera's reading
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find("G_0001.jpg") != std::string::npos; }));
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(report->isVisible());
    clickCentre();
    EXPECT_FALSE(report->isVisible()) << "no report of another image pops up";
    EXPECT_EQ(report->KeptResults().size(), 1u) << "the results stay until the next analysis";

    dlg->OnCommand(pdcmd::kNext);  // back to the chart: a click on it shows its report again
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return ImageView()->ImagePath().find("T_0002.bmp") != std::string::npos; }));
    ASSERT_TRUE(Drawn());
    clickCentre();
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->findChild<QLabel*>("gridImage")->text(), "Image: T_0002.bmp");

    dlg->OnCommand(PageCommand(pdcmd::kStatistics));  // Ctrl+7: another page
    EXPECT_FALSE(report->isVisible()) << "the report stays with its page";
}
