// What the Image View's labels and the status bar say about the image on the canvas, in the whole
// window with curl as the camera: the zoom and the pipette follow each new image, live as paused, and
// an XML file that ends early is named, live, paused and stepped back to.

#include "AppTestSupport.h"

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <fstream>

using namespace pdapptest;

namespace {

class ImageViewLabelsTest : public WindowFixture {
protected:
    CImageViewPage* Page() const { return dlg->ImageViewPage(); }

    // The window on the Image View (Ctrl+1) of cam1.
    void ShowLiveViewOfCam1()
    {
        ShowWithAccounts({"cam1"});
        dlg->OnCommand(PageCommand(pdcmd::kImageView));
        ChooseAccount(Page(), "ctl1103", "cam1");
    }
    std::string Picture(const std::string& name, int width, int height)
    {
        QImage picture(width, height, QImage::Format_Grayscale8);
        picture.fill(128);
        const std::string path = Folder(name);
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "JPEG"));
        return path;
    }
    // The image of that name on the canvas, drawn.
    bool Shows(const std::string& name, bool withXml = false)
    {
        return pdtest::ProcessUntil(
            [&] {
                return Page()->ImagePath().find(name) != std::string::npos && (!withXml || Page()->IsXmlLoaded()) &&
                    Page()->DrawsUnderWay() == 0 && !Page()->Canvas()->Frame().isNull();
            },
            30000);
    }
    // A label of the page's bottom row, as the user sees it: shown inside the window.
    QString Shown(int id)
    {
        auto* label = Page()->findChild<QLabel*>(CAnchorDialog::ControlName(id));
        EXPECT_NE(label, nullptr) << id;
        if (!label)
            return {};
        EXPECT_TRUE(label->isVisible()) << id;
        EXPECT_TRUE(dlg->rect().contains(QRect(label->mapTo(dlg.get(), QPoint(0, 0)), label->size()))) << id;
        return Page()->ControlText(id);
    }
    // The percentage at which an image of w x h fits the canvas.
    int FitPercent(int w, int h) const
    {
        const QSize canvas = Page()->Canvas()->size();
        return static_cast<int>(100.0 * std::min(double(canvas.width()) / w, double(canvas.height()) / h) + 0.5);
    }
    static int ZoomOf(const QString& text)
    {
        const QString value = text.mid(QStringLiteral(" Zoom: ").size()).remove(QLatin1Char('%')).trimmed();
        bool ok = false;
        const int percent = value.toInt(&ok);
        return ok ? percent : -1;
    }
};

}  // namespace

TEST_F(ImageViewLabelsTest, ZoomAndPipetteFollowTheImageOnTheCanvas)
{
    ShowLiveViewOfCam1();
    ASSERT_FALSE(HasFatalFailure());
    Upload(Picture("S_0001.jpg", 200, 100));
    ASSERT_TRUE(Shows("S_0001.jpg"));
    EXPECT_NEAR(ZoomOf(Shown(imageview::kZoomText)), FitPercent(200, 100), 1) << "live";

    // Paused, the pipette reads the small image.
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Shows("S_0001.jpg"));
    EXPECT_NEAR(ZoomOf(Shown(imageview::kZoomText)), FitPercent(200, 100), 1) << "paused";
    dlg->OnCommand(pdcmd::kPipette);
    ASSERT_TRUE(Page()->IsPipette());
    const CViewGeometry& g = Page()->Geometry();
    const QPointF centre(g.m_offset.x + 100 * g.TotalScale(), g.m_offset.y + 50 * g.TotalScale());
    QMouseEvent move(QEvent::MouseMove, centre, Page()->Canvas()->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Page()->Canvas(), &move);
    EXPECT_TRUE(Shown(imageview::kCoordinatesText).startsWith(" [x:y] 10"))
        << Page()->ControlText(imageview::kCoordinatesText).toStdString();
    EXPECT_NE(Shown(imageview::kGreyText), " Gray: ");

    // Live again, a far larger image arrives: drawn at its own scale, and nothing of the pipette stays.
    dlg->OnCommand(pdcmd::kLiveMode);
    Upload(Picture("B_0002.jpg", 4000, 2000));
    ASSERT_TRUE(Shows("B_0002.jpg"));
    EXPECT_NEAR(ZoomOf(Shown(imageview::kZoomText)), FitPercent(4000, 2000), 1)
        << Page()->ControlText(imageview::kZoomText).toStdString();
    EXPECT_EQ(Shown(imageview::kCoordinatesText).toStdString(), " [x:y] ");
    EXPECT_EQ(Shown(imageview::kGreyText).toStdString(), " Gray: ");
}

TEST_F(ImageViewLabelsTest, AnXmlFileThatEndsEarlyIsNamedLivePausedAndSteppedBack)
{
    ShowLiveViewOfCam1();
    ASSERT_FALSE(HasFatalFailure());
    const auto incomplete = [this] {
        const QString text = dlg->StatusText();
        return text.startsWith("Incomplete XML file: ") && text.contains("X_0001.xml") &&
            text.endsWith(" (the overlay shows only its first part).");
    };
    // The camera's upload broke off inside the code's corners; the XML comes before its image.
    const std::string cut = Folder("X_0001.xml");
    std::ofstream(cut) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>3</trayindex><CodeDMx>50 20 150";
    Upload(cut);
    Upload(Picture("X_0001.jpg", 200, 100));
    ASSERT_TRUE(Shows("X_0001.jpg", true));
    EXPECT_TRUE(incomplete()) << "live: " << dlg->StatusText().toStdString();

    dlg->SetStatusText(QString());
    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Shows("X_0001.jpg", true));
    EXPECT_TRUE(incomplete()) << "paused: " << dlg->StatusText().toStdString();
    dlg->OnCommand(pdcmd::kLiveMode);

    // A whole pair after it, the XML after its image: nothing to say.
    const std::string whole = Folder("Y_0002.xml");
    std::ofstream(whole) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>4</trayindex></image></camera>";
    Upload(Picture("Y_0002.jpg", 200, 100));
    Upload(whole);
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return Page()->XmlPath().find("Y_0002.xml") != std::string::npos; }, 30000));
    ASSERT_TRUE(Shows("Y_0002.jpg", true));
    EXPECT_FALSE(dlg->StatusText().startsWith("Incomplete")) << dlg->StatusText().toStdString();

    dlg->OnCommand(pdcmd::kLiveMode);
    ASSERT_TRUE(Shows("Y_0002.jpg", true));
    dlg->OnCommand(pdcmd::kPrevious);
    ASSERT_TRUE(Shows("X_0001.jpg", true));
    EXPECT_TRUE(incomplete()) << "stepped back: " << dlg->StatusText().toStdString();
    dlg->OnCommand(pdcmd::kNext);
    ASSERT_TRUE(Shows("Y_0002.jpg", true));
    EXPECT_FALSE(dlg->StatusText().startsWith("Incomplete")) << dlg->StatusText().toStdString();
}
