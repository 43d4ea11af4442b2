// The Image View page with a fake main window: real widgets on the offscreen platform, real files,
// the real image thread.

#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "ViewerTestHost.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/base/tests/FileTestSupport.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/GridcheckDialog.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"
#include "platform/testing/TestPaths.h"

#include <QComboBox>
#include <QRubberBand>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

using namespace imageview;
using viewertest::FakeHost;
namespace fs = std::filesystem;

namespace {

class ImageViewPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sDir = basetest::MakeTempDir();
        m_host = std::make_unique<FakeHost>(m_sDir);
        m_page = std::make_unique<CImageViewPage>(*m_host);
        m_page->InitDialog();
        m_page->resize(800, 600);
        m_page->show();
        m_page->FillUserList(m_host->m_users, "cam1");
        m_page->m_nSlideshowPeriodMs = 3600000;  // the tests tick the slideshows themselves
    }
    void TearDown() override
    {
        m_page.reset();
        fs::remove_all(m_sDir);
    }

    std::string PathOf(const std::string& name) const { return m_sDir + "/" + name; }

    // Writes the file (a JPEG of the size for an image name, a small diagnostic XML for ".xml", nothing
    // when absent) and hands it over as the main window does: the page first, then the history.
    void Receive(const std::string& name, const std::string& user = "cam1", int w = 64, int h = 48, bool absent = false)
    {
        const std::string path = PathOf(name);
        if (!absent) {
            if (GetFileExtension(name) == ".xml")
                basetest::WriteFileBytes(path, "<camera name=\"c\" device=\"d\"><image><trayindex>17</trayindex>"
                                              "<CodeDMx>2 2 20 2 20 20 2 20</CodeDMx></image></camera>");
            else
                ASSERT_TRUE(Grey(w, h).save(QString::fromStdString(path), "JPEG"));
        }
        CImageFile file;
        file.ReadFileInfo(path);
        file.m_sUser = user;
        m_page->OnImageFile(file);
        // The page asks for what arrived at the end of the window's turn and shows it decoded.
        QCoreApplication::sendPostedEvents(m_page.get(), QEvent::MetaCall);
        if (m_bWaitForDecoding) {
            ASSERT_TRUE(pdtest::ProcessUntil([this] { return !m_page->IsDecoding(); }));
        }
        if (GetFileExtension(name) == ".xml")
            m_host->m_history.AddFile(user, path);
        else
            m_host->m_history.AddImage(user, path);
    }
    static QImage Grey(int w, int h)
    {
        QImage image(w, h, QImage::Format_Grayscale8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.scanLine(y)[x] = static_cast<uchar>((x * 4 + y) & 0xFF);
        return image;
    }
    bool DrawingsDone()
    {
        return pdtest::ProcessUntil([this] { return m_page->DrawsUnderWay() == 0; });
    }
    void ChooseFilter(int index)
    {
        auto* filter = pdtest::Find<QComboBox>(m_page.get(), "ctl1029");
        filter->setCurrentIndex(index);
        emit filter->activated(index);
    }
    QString Text(int id) const { return m_page->ControlText(id); }
    // The canvas point over an image pixel.
    QPoint PointOf(int px, int py) const
    {
        const CViewGeometry& g = m_page->Geometry();
        const double S = g.TotalScale();
        return {g.m_offset.x + static_cast<int>(px * S + 0.25), g.m_offset.y + static_cast<int>(py * S + 0.25)};
    }

    bool m_bWaitForDecoding = true;
    std::string m_sDir;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<CImageViewPage> m_page;
};

}  // namespace

// The controls of template 207 are there, inside the page, with their first texts and the filter's
// six names; the tool bar's buttons follow the camera type.
TEST_F(ImageViewPageTest, ControlsAndToolBar)
{
    for (int id : {kUserLabel, kUserChooser, kOfflineDay, kOfflineHour, kTypeFilter, kModeText, kFileLine, kHistoryText,
                   kReceivedText, kDimensionsText, kSizeText, kPlaceHolder, kZoomText, kCoordinatesText, kGreyText,
                   kDistanceText, kVerticalBar, kHorizontalBar, kCanvas}) {
        QWidget* w = m_page->Control(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_TRUE(m_page->rect().contains(w->geometry())) << id;
        EXPECT_TRUE(w->isVisible()) << id;
    }
    EXPECT_FALSE(m_page->Canvas()->size().isEmpty());
    EXPECT_EQ(Text(kModeText), " LIVEMODE");
    EXPECT_EQ(Text(kFileLine), " File: ");
    EXPECT_EQ(Text(kHistoryText), " History: ");
    auto* filter = pdtest::Find<QComboBox>(m_page.get(), "ctl1029");
    ASSERT_EQ(filter->count(), 6);
    EXPECT_EQ(filter->itemText(2), "JPEG 2");
    auto* users = pdtest::Find<QComboBox>(m_page.get(), "ctl1103");
    EXPECT_EQ(users->currentText(), "cam1");  // not "cam10"
    EXPECT_EQ(m_page->ToolBar()->iconSize(), QSize(28, 28));
    EXPECT_NE(pdtest::Find<QAction>(m_page->ToolBar(), "cmd40179"), nullptr);
    EXPECT_FALSE(pdtest::Find<QAction>(m_page->ToolBar(), "cmd40179")->isEnabled());
    EXPECT_FALSE(pdtest::Find<QAction>(m_page->ToolBar(), "cmd32806")->icon().isNull());

    m_page->OnCommand(kInfoPanes);
    EXPECT_EQ(m_host->m_posted, std::vector<int>{kInfoPanes});

    m_page.reset();
    m_host->m_nType = 0;
    CImageViewPage typeZero(*m_host);
    typeZero.InitDialog();
    EXPECT_EQ(pdtest::Find<QAction>(typeZero.ToolBar(), "cmd40179"), nullptr);
}

// Sequences of received files: what is shown and which XML goes with it (read alongside the
// decoding when it came first).
TEST_F(ImageViewPageTest, LivePairing)
{
    struct Case {
        const char* what;
        std::vector<std::string> files;  // "other:" another account; "pause" toggles the mode
        const char* image;
        const char* xml;                 // "" none
        const char* alongside;           // the XML the last decoding read, "" none
    };
    const Case cases[] = {
        {"XML before its image", {"T.xml", "T.jpg"}, "T.jpg", "T.xml", "T.xml"},
        {"XML after its image", {"T.jpg", "T.xml"}, "T.jpg", "T.xml", ""},
        {"variant pairs with the plain title", {"T.xml", "T_2.jpg"}, "T_2.jpg", "T.xml", "T.xml"},
        {"two digits are not a variant", {"CAM_00.xml", "CAM_0012.jpg"}, "CAM_0012.jpg", "", ""},
        {"another account is ignored", {"T.jpg", "other:U.jpg", "other:T.xml"}, "T.jpg", "", ""},
        {"files while paused are ignored", {"T.jpg", "pause", "U.jpg", "U.xml"}, "T.jpg", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        std::mutex mutex;
        std::string alongside;
        m_page->DecodeThread()->SetBeforeDecode([&](const CDecodeRequest& request) {
            std::lock_guard lock(mutex);
            alongside = request.xmlPath;
        });
        for (const std::string& f : c.files) {
            if (f == "pause")
                m_page->OnCommand(kLiveMode);
            else if (f.rfind("other:", 0) == 0)
                Receive(f.substr(6), "cam2");
            else
                Receive(f);
        }
        EXPECT_EQ(m_page->ImagePath(), PathOf(c.image));
        EXPECT_EQ(m_page->XmlPath(), *c.xml ? PathOf(c.xml) : std::string());
        if (*c.xml) {
            EXPECT_EQ(m_page->XmlDescriptor().m_nIndex, 17);
        }
        m_page->DecodeThread()->SetBeforeDecode(nullptr);
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(alongside, *c.alongside ? PathOf(c.alongside) : std::string());
        }
        EXPECT_TRUE(DrawingsDone());
    }
}

// Pausing takes the history; with "JPEG 2" browsing skips every other type; going live shows the
// newest accepted entry; one entry reads "1 / 1".
TEST_F(ImageViewPageTest, BrowsingWithFilter)
{
    for (const char* name : {"a.jpg", "b_2.jpg", "c.jpg", "d_2.jpg", "e.jpg"})
        Receive(name);
    ChooseFilter(2);
    EXPECT_EQ(m_page->ImagePath(), PathOf("d_2.jpg"));
    m_page->OnCommand(kLiveMode);
    ASSERT_TRUE(m_page->IsPaused());
    EXPECT_EQ(Text(kModeText), " PAUSED");
    EXPECT_EQ(Text(kHistoryText), " History: 4 / 5");
    EXPECT_TRUE(m_page->IsCommandEnabled(kNext));  // "e.jpg" is newer, though filtered out
    m_page->OnCommand(kNext);
    EXPECT_EQ(m_page->ImagePath(), PathOf("d_2.jpg"));
    EXPECT_TRUE(m_page->IsCommandEnabled(kPrevious));
    m_page->OnCommand(kPrevious);
    EXPECT_EQ(m_page->ImagePath(), PathOf("b_2.jpg"));
    EXPECT_EQ(Text(kHistoryText), " History: 2 / 5");
    m_page->OnCommand(kPrevious);  // only "a.jpg" is older: nothing changes
    EXPECT_EQ(m_page->ImagePath(), PathOf("b_2.jpg"));
    m_page->OnCommand(kNext);
    EXPECT_EQ(m_page->ImagePath(), PathOf("d_2.jpg"));
    EXPECT_TRUE(DrawingsDone());
    EXPECT_EQ(Text(kZoomText).left(7), " Zoom: ");
    EXPECT_TRUE(Text(kZoomText).endsWith("%"));

    Receive("f_2.jpg");  // while paused: not shown
    EXPECT_EQ(m_page->ImagePath(), PathOf("d_2.jpg"));
    m_page->OnCommand(kLiveMode);
    EXPECT_EQ(Text(kModeText), " LIVEMODE");
    EXPECT_EQ(m_page->ImagePath(), PathOf("f_2.jpg"));
    EXPECT_EQ(Text(kHistoryText), " History: ");

    ChooseFilter(0);
    auto* users = pdtest::Find<QComboBox>(m_page.get(), "ctl1103");
    Receive("only.jpg", "cam2");
    users->setCurrentIndex(1);
    emit users->activated(1);
    EXPECT_EQ(m_page->ImagePath(), PathOf("only.jpg"));
    m_page->OnCommand(kLiveMode);
    EXPECT_EQ(Text(kHistoryText), " History: 1 / 1");
    EXPECT_FALSE(users->isEnabled());
    EXPECT_TRUE(DrawingsDone());
}

// A file that is gone and one that doesn't decode give their own file lines; the decoder's reason goes
// to the status bar.
TEST_F(ImageViewPageTest, MissingAndInvalidFiles)
{
    Receive("gone.jpg", "cam1", 64, 48, true);
    EXPECT_EQ(Text(kFileLine), QString::fromStdString(" Missing File: " + PathOf("gone.jpg")));
    Receive("whole.jpg");
    const std::string bytes = basetest::ReadFileBytes(PathOf("whole.jpg"));
    basetest::WriteFileBytes(PathOf("cut.jpg"), bytes.substr(0, bytes.size() / 2));
    Receive("cut.jpg", "cam1", 64, 48, true);
    EXPECT_EQ(Text(kFileLine), QString::fromStdString(" Invalid File: " + PathOf("cut.jpg")));
    EXPECT_FALSE(m_host->m_sStatus.isEmpty());
    EXPECT_TRUE(DrawingsDone());
    // Without an image the canvas shows the hatch, not the logo.
    EXPECT_FALSE(m_page->Canvas()->IsShowingLogo());
}

// Paused on a file whose temporary copy cannot be made, the file line says so (the file is there);
// a file of a 250-character name gets its copy and shows.
TEST_F(ImageViewPageTest, TemporaryCopiesOfLongNamesAndFailedCopies)
{
    const std::string longName = std::string(246, 'L') + ".jpg";
    Receive(longName, "cam1", 80, 40);
    m_page->OnCommand(kLiveMode);
    ASSERT_TRUE(m_page->IsPaused());
    EXPECT_TRUE(m_page->IsImageShown());
    EXPECT_EQ(Text(kFileLine), QString::fromStdString(" File: " + PathOf(longName)));
    EXPECT_EQ(Text(kDimensionsText), " Dimensions: 80 x 40");

    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime ? runtime : "";
    basetest::WriteFileBytes(PathOf("not-a-folder"), "x");
    ::setenv("XDG_RUNTIME_DIR", PathOf("not-a-folder").c_str(), 1);
    m_page->OnCommand(kReload);
    if (saved.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    EXPECT_FALSE(m_page->IsImageShown());
    EXPECT_EQ(Text(kFileLine), QString::fromStdString(" Copy Failed: " + PathOf(longName)));
    EXPECT_EQ(m_host->m_sStatus, QString::fromStdString("Couldn't create temporary copy of " + PathOf(longName) + "."));
    m_page->OnCommand(kReload);
    EXPECT_EQ(Text(kFileLine), QString::fromStdString(" File: " + PathOf(longName)));
}

// A drawing held on the thread while the page moves on to another image never reaches the canvas,
// also when the page's redraw of the new image found two drawings under way.
TEST_F(ImageViewPageTest, LateDrawingOfAnOlderPictureIsDropped)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held{0};
    m_page->ImageThread()->SetBeforeDraw([&held, released](const CDrawRequest& request) {
        if (GetFileNameWithExt(request.imagePath) == "old.jpg") {
            ++held;
            released.wait_for(std::chrono::seconds(60));
        }
    });
    // Whatever happens below, the hook goes before the locals it uses.
    const std::unique_ptr<void, std::function<void(void*)>> unhook(
        this, [this](void*) { m_page->ImageThread()->SetBeforeDraw(nullptr); });
    Receive("old.jpg", "cam1", 64, 48);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return held.load() == 1; }));
    m_page->Redraw();
    ASSERT_EQ(m_page->DrawsUnderWay(), kMaxDrawsUnderWay);
    Receive("new.jpg", "cam1", 32, 96);
    EXPECT_EQ(m_page->DrawsUnderWay(), kMaxDrawsUnderWay) << "the new picture's redraw waits";
    std::vector<QSize> shown;
    QObject scope;  // the connection ends with the test's locals
    QObject::connect(m_page.get(), &CImageViewPage::drawingFinished, &scope, [&] {
        shown.push_back(m_page->Canvas()->Frame().isNull() ? QSize() : m_page->Canvas()->Frame().size());
    });
    QImage before = m_page->Canvas()->Frame();
    release.set_value();
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return m_page->DrawsUnderWay() == 0 && m_page->DrawsFinished() == 3; }));
    EXPECT_EQ(m_page->DrawsDropped(), 2);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(Text(kDimensionsText), " Dimensions: 32 x 96");
    // The frame on show is the new picture's: tall and narrow, hatch left and right of it.
    const QImage frame = m_page->Canvas()->Frame();
    ASSERT_FALSE(frame.isNull());
    const CViewGeometry& g = m_page->Geometry();
    ASSERT_GT(g.m_offset.x, 100) << "the tall picture stands in the middle";
    int hatch = 0;
    for (int y = 0; y < frame.height(); y += frame.height() / 20) {
        const QRgb p = frame.pixel(g.m_offset.x / 2, y);
        hatch += p == imagethread::kHatchBackground.rgb() || p == imagethread::kHatchForeground.rgb();
    }
    EXPECT_GE(hatch, 20) << "where the old, wide picture was drawn the hatch shows";
    EXPECT_NE(frame, before);
}

// Live pictures are decoded off the window's thread, one at a time: while a decoding is held the
// page keeps showing the picture before with its own labels; images arriving meanwhile are skipped
// but for the newest; a decoding the page no longer waits for (it was paused) never shows.
TEST_F(ImageViewPageTest, LiveDecodingOffTheWindowThread)
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held{0}, decodings{0};
    m_page->DecodeThread()->SetBeforeDecode([&held, &decodings, released](const CDecodeRequest& request) {
        ++decodings;
        if (GetFileNameWithExt(request.path).rfind("slow", 0) == 0) {
            ++held;
            released.wait_for(std::chrono::seconds(60));
        }
    });
    const std::unique_ptr<void, std::function<void(void*)>> unhook(
        this, [this](void*) { m_page->DecodeThread()->SetBeforeDecode(nullptr); });
    Receive("first.jpg", "cam1", 64, 48);
    ASSERT_EQ(m_page->ImagePath(), PathOf("first.jpg"));
    m_bWaitForDecoding = false;
    Receive("slow.jpg", "cam1", 80, 40);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return held.load() == 1; }));
    for (const char* name : {"skipped.jpg", "newest.jpg", "newest.xml"})
        Receive(name, "cam1", 32, 96);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_page->IsDecoding());
    EXPECT_EQ(m_page->ImagePath(), PathOf("first.jpg")) << "the window goes on while the decoding is held";
    EXPECT_EQ(Text(kDimensionsText), " Dimensions: 64 x 48");
    EXPECT_EQ(m_page->DecodedImage().size(), QSize(64, 48));
    release.set_value();
    ASSERT_TRUE(pdtest::ProcessUntil(
        [&] { return !m_page->IsDecoding() && m_page->ImagePath() == PathOf("newest.jpg"); }));
    EXPECT_EQ(decodings.load(), 3) << "first, slow and newest; the skipped one never";
    EXPECT_EQ(Text(kDimensionsText), " Dimensions: 32 x 96");
    EXPECT_EQ(m_page->DecodedImage().size(), QSize(32, 96));
    EXPECT_EQ(m_page->XmlPath(), PathOf("newest.xml")) << "its XML goes with it";
    EXPECT_EQ(m_page->DecodesDropped(), 0);

    // Held again, then paused: the paused page shows its own copy, the late result is dropped.
    std::promise<void> releaseAgain;
    const std::shared_future<void> releasedAgain = releaseAgain.get_future().share();
    m_page->DecodeThread()->SetBeforeDecode([&held, releasedAgain](const CDecodeRequest& request) {
        if (GetFileNameWithExt(request.path).rfind("slow", 0) == 0) {
            ++held;
            releasedAgain.wait_for(std::chrono::seconds(60));
        }
    });
    Receive("slow2.jpg", "cam1", 80, 40);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return held.load() == 2; }));
    m_page->OnCommand(kLiveMode);
    ASSERT_TRUE(m_page->IsPaused());
    releaseAgain.set_value();
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !m_page->IsDecoding(); }));
    EXPECT_EQ(m_page->DecodesDropped(), 1);
    EXPECT_EQ(m_page->ImagePath(), PathOf("newest.jpg"));
    EXPECT_EQ(Text(kDimensionsText), " Dimensions: 32 x 96");
    EXPECT_TRUE(DrawingsDone());
}

// A burst of redraws keeps at most two drawings under way, and every one comes back; a page that loads
// the next image while a drawing still holds the old one stays clean.
TEST_F(ImageViewPageTest, BurstOfRedraws)
{
    Receive("one.jpg", "cam1", 640, 480);
    for (int i = 0; i < 50; ++i) {
        m_page->Redraw();
        if (i % 10 == 0)
            Receive("n" + std::to_string(i) + ".jpg", "cam1", 320, 240);
    }
    EXPECT_LE(m_page->MostDrawsUnderWay(), kMaxDrawsUnderWay);
    EXPECT_TRUE(DrawingsDone());
    EXPECT_EQ(m_page->DrawsFinished(), m_page->DrawsRequested());
    EXPECT_EQ(m_page->Canvas()->Frame().size(), m_page->Canvas()->size());
}

// The slideshows stop at the newest or the oldest entry, and when the page is hidden.
TEST_F(ImageViewPageTest, SlideshowsStopAtTheEnds)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        Receive(name);
    m_page->OnCommand(kLiveMode);
    EXPECT_FALSE(m_page->IsCommandEnabled(kSlideshowForward));
    m_page->OnCommand(kSlideshowBackward);
    ASSERT_TRUE(m_page->IsSlideshowRunning(false));
    EXPECT_TRUE(m_page->IsCommandChecked(kSlideshowBackward));
    m_page->OnSlideshowTimer(kSlideshowBackwardTimer);
    EXPECT_EQ(m_page->ImagePath(), PathOf("b.jpg"));
    m_page->OnSlideshowTimer(kSlideshowBackwardTimer);
    EXPECT_EQ(m_page->ImagePath(), PathOf("a.jpg"));
    EXPECT_TRUE(m_page->IsSlideshowRunning(false));
    m_page->OnSlideshowTimer(kSlideshowBackwardTimer);
    EXPECT_FALSE(m_page->IsSlideshowRunning(false));

    m_page->OnCommand(kSlideshowForward);
    m_page->OnSlideshowTimer(kSlideshowForwardTimer);
    EXPECT_EQ(m_page->ImagePath(), PathOf("b.jpg"));
    m_page->hide();
    m_page->OnSlideshowTimer(kSlideshowForwardTimer);
    EXPECT_FALSE(m_page->IsSlideshowRunning(true));
    EXPECT_EQ(m_page->ImagePath(), PathOf("b.jpg"));
    EXPECT_TRUE(DrawingsDone());
}

// The tools on the real canvas through mouse events.
TEST_F(ImageViewPageTest, ZoomTools)
{
    Receive("z.jpg", "cam1", 400, 200);
    ASSERT_TRUE(DrawingsDone());
    CImageCanvas* canvas = m_page->Canvas();
    CViewGeometry& g = m_page->Geometry();

    // The wheel zooms also while live; the next image resets z.
    QWheelEvent wheel(QPointF(10, 10), canvas->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_FLOAT_EQ(g.m_fZ, 2.0f);
    Receive("z2.jpg", "cam1", 400, 200);
    EXPECT_FLOAT_EQ(g.m_fZ, 1.0f);

    m_page->OnCommand(kZoomTool);
    EXPECT_FALSE(m_page->IsZoomTool()) << "tools work only while paused";
    m_page->OnCommand(kLiveMode);
    m_page->OnCommand(kZoomTool);
    ASSERT_TRUE(m_page->IsZoomTool());
    EXPECT_TRUE(m_page->IsCommandChecked(kZoomTool));

    QTest::mouseClick(canvas, Qt::LeftButton, {}, PointOf(200, 100));
    EXPECT_FLOAT_EQ(g.m_fZ, 2.0f);
    QTest::mouseClick(canvas, Qt::RightButton, {}, PointOf(200, 100));
    EXPECT_FLOAT_EQ(g.m_fZ, 1.0f);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(2, 2));  // off the image (hatch above it)
    EXPECT_FLOAT_EQ(g.m_fZ, 1.0f);

    // The band: held for the timer, dragged over a quarter of the width.
    canvas->m_nBandDelayMs = 0;
    const QPoint start = PointOf(40, 40), end = PointOf(140, 80);  // a quarter of the width
    QTest::mousePress(canvas, Qt::LeftButton, {}, start);
    QMouseEvent inside(QEvent::MouseMove, QPointF(start), canvas->mapToGlobal(QPointF(start)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(canvas, &inside);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return canvas->IsBandRunning(); }));
    EXPECT_TRUE(canvas->Band()->isVisible());
    QMouseEvent drag(QEvent::MouseMove, QPointF(end), canvas->mapToGlobal(QPointF(end)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &drag);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
    EXPECT_FALSE(canvas->IsBandRunning());
    EXPECT_GT(g.m_fZ, 3.0f);
    EXPECT_EQ(g.m_anchor, g.CanvasCentre());
    ASSERT_TRUE(DrawingsDone());
}

// Ctrl+M moves the picture and the scroll position; the scroll bars redraw only when released;
// Ctrl+P shows coordinates, grey value and distance.
TEST_F(ImageViewPageTest, MoveScrollAndPipette)
{
    Receive("m.jpg", "cam1", 100, 50);
    m_page->OnCommand(kLiveMode);
    CImageCanvas* canvas = m_page->Canvas();
    CViewGeometry& g = m_page->Geometry();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, PointOf(50, 25));  // no tool: nothing zooms
    EXPECT_FLOAT_EQ(g.m_fZ, 1.0f);
    m_page->OnCommand(kZoomTool);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, PointOf(50, 25));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, PointOf(50, 25));
    ASSERT_TRUE(DrawingsDone());
    auto* bar = pdtest::Find<QScrollBar>(m_page.get(), "ctl1045");
    ASSERT_TRUE(bar->isEnabled());

    m_page->OnCommand(kMoveTool);
    ASSERT_TRUE(m_page->IsMoveTool());
    EXPECT_FALSE(m_page->IsZoomTool());
    const CViewPoint before = g.m_offset;
    const QPoint from = PointOf(50, 25);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(-30, -10);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    EXPECT_EQ(g.m_offset, (CViewPoint{before.x - 30, before.y - 10}));
    EXPECT_EQ(bar->value(), -g.m_offset.x);
    const int requested = m_page->DrawsRequested();
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    EXPECT_EQ(m_page->DrawsRequested(), requested + 1);
    ASSERT_TRUE(DrawingsDone());

    // Scrolling: line steps move the picture without drawing; the release draws once.
    const int drawn = m_page->DrawsRequested();
    const int position = bar->value();
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), position + 3 * (bar->maximum() / 100));
    EXPECT_EQ(g.m_offset.x, -bar->value());
    EXPECT_EQ(m_page->DrawsRequested(), drawn);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return m_page->DrawsRequested() == drawn + 1; }));
    ASSERT_TRUE(DrawingsDone());

    // The pipette: coordinates and grey of the pixel under the pointer, and the distance while held.
    m_page->OnCommand(kPipette);
    ASSERT_TRUE(m_page->IsPipette());
    const QPoint p0 = PointOf(40, 20), p1 = PointOf(43, 23);
    QTest::mousePress(canvas, Qt::LeftButton, {}, p0);
    QMouseEvent held(QEvent::MouseMove, QPointF(p1), canvas->mapToGlobal(QPointF(p1)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &held);
    EXPECT_EQ(Text(kCoordinatesText), " [x:y] 43 23");
    EXPECT_EQ(Text(kGreyText), QStringLiteral(" Gray: %1").arg(qRed(m_page->DecodedImage().pixel(43, 23))));
    EXPECT_EQ(Text(kDistanceText), " Distance: 4");
    // The distance is drawn as a line between the two pixels, over the picture.
    ASSERT_TRUE(canvas->IsMeasureLineShown());
    const QImage grabbed = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint middle = (p0 + p1) / 2;
    int core = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            core += grabbed.pixel(middle + QPoint(dx, dy)) == CImageCanvas::kMeasureCore;
    EXPECT_GT(core, 0) << "the line's core crosses the middle";
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, p1);
    m_page->OnCommand(kPipette);
    EXPECT_EQ(Text(kDistanceText), "");
    const QImage after = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(after.pixel(middle), CImageCanvas::kMeasureCore) << "the line goes with the pipette";
}

// The test-pattern analysis on a picture cropped to its parcel: the results lie in the cropped
// picture, the outline and the click in the full image, shifted by the crop origin (100, 20).
TEST_F(ImageViewPageTest, TestPatternOnCroppedImage)
{
    m_page.reset();
    m_host->m_settings.m_bDoCropping = 1;  // read once, when the page initialises
    m_page = std::make_unique<CImageViewPage>(*m_host);
    m_page->InitDialog();
    m_page->resize(800, 600);
    m_page->show();
    m_page->FillUserList(m_host->m_users, "cam1");
    const std::string chart = PathOf("P.bmp");
    ASSERT_EQ(std::system((std::string(SYSTEM_PYTHON)
                           + testpaths::Join(" ", DXP_SOURCE_DIR, "/data/tools/make_test_chart.py ") + chart
                           + " --size 1280x1024 --dpi 300 296 --rotate 4")
                              .c_str()),
              0);
    basetest::WriteFileBytes(PathOf("P.xml"), "<camera name=\"c\" device=\"d\"><image><trayindex>1</trayindex>"
                                             "<parcel pos=\"100 20 1180 20 1180 1010 100 1010\" objectid=\"1\"/></image></camera>");
    Receive("P.xml", "cam1", 0, 0, true);
    Receive("P.bmp", "cam1", 0, 0, true);
    m_page->OnCommand(kLiveMode);
    ASSERT_TRUE(DrawingsDone());
    ASSERT_EQ(m_page->DecodedImage().width(), 1080) << "cropped to the parcel";
    ASSERT_TRUE(m_page->IsCommandEnabled(kTestPattern));
    m_page->OnCommand(kTestPattern);
    const CGridcheckDialog* dialog = m_page->GridcheckDialog();
    ASSERT_EQ(dialog->KeptResults().size(), 1u);
    EXPECT_EQ(m_host->m_sStatus, "Gridcheck Analysis: Processed P.bmp");
    const CGridcheckResult r = dialog->KeptResults()[0];
    EXPECT_NEAR(r.m_nCentreX, 540, 3);
    ASSERT_EQ(dialog->Marks().size(), 2u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog->Marks()[0].points[i].x, r.m_corners[i].x + 100) << i;
        EXPECT_EQ(dialog->Marks()[0].points[i].y, r.m_corners[i].y + 20) << i;
    }
    EXPECT_EQ(dialog->Marks()[1].points, CViewGeometry::MarkCorners(r.m_nCentreX, r.m_nCentreY, r.m_nExtentX, r.m_nExtentY,
                                                                    r.m_nRotation, {100, 20}));

    // Just inside the chart's right edge in the cropped picture, which is outside it without the shift.
    const CViewGeometry& g = m_page->Geometry();
    const double S = g.TotalScale();
    const int x = static_cast<int>(r.m_nCentreX + r.m_nExtentX) - 4, y = static_cast<int>(r.m_nCentreY);
    m_page->ClickAt({g.m_offset.x + static_cast<int>(x * S), g.m_offset.y + static_cast<int>(y * S)});
    EXPECT_EQ(dialog->KeptResults().size(), 2u);

    // Another image takes the outline and the dialog away; the kept results stay for the report.
    m_page->OnCommand(kLiveMode);
    EXPECT_TRUE(dialog->Marks().empty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->KeptResults().size(), 2u);
}
