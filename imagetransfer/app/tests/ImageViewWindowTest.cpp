// The Image View in the whole window: a camera uploads a picture and its diagnostic XML with curl, the
// page shows it live with the code outline drawn over it; the overlay command hides the outline; leaving
// the page and coming back shows the newest image again.

#include "AppTestSupport.h"

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QAction>
#include <QComboBox>
#include <QImage>

#include <fstream>
#include <sstream>

using namespace pdapptest;

namespace {

class ImageViewWindowTest : public WindowFixture {
protected:
    bool Upload(const std::string& file)
    {
        std::string out;
        const int rc = RunCommand("curl -sS -T " + file + " --user cam1:cam1 ftp://127.0.0.1:" + std::to_string(Port()) + "/",
                                  &out);
        EXPECT_EQ(rc, 0) << out;
        return rc == 0;
    }
    // PIL's reading of the canvas's grab: the colour at each point, and the number of pure green pixels.
    std::string Judge(const std::string& png, const std::vector<QPoint>& points)
    {
        std::ostringstream script;
        script << "from PIL import Image\nimport sys\nim=Image.open(sys.argv[1]).convert('RGB')\n"
                  "print(sum(1 for p in im.getdata() if p == (0, 255, 0)))\n";
        for (const QPoint& p : points)
            script << "print(*im.getpixel((" << p.x() << ", " << p.y() << ")))\n";
        std::ofstream(Folder("judge.py")) << script.str();
        std::string out;
        EXPECT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("judge.py") + " " + png, &out), 0) << out;
        return out;
    }
};

}  // namespace

TEST_F(ImageViewWindowTest, LiveImageWithOverlayThroughTheWindow)
{
    ShowWithAccounts({"cam1"});
    dlg->OnCommand(PageCommand(pdcmd::kImageView));  // Ctrl+1
    CImageViewPage* page = dlg->ImageViewPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    auto* users = page->findChild<QComboBox*>("ctl1103");
    const int cam1 = users->findText("cam1");
    ASSERT_GE(cam1, 0);
    users->setCurrentIndex(cam1);
    emit users->activated(cam1);

    // 200 x 100 mid grey; the XML outlines a code from (50, 20) to (150, 80).
    QImage picture(200, 100, QImage::Format_Grayscale8);
    picture.fill(128);
    const std::string jpg = Folder("T_0001.jpg"), xml = Folder("T_0001.xml");
    ASSERT_TRUE(picture.save(QString::fromStdString(jpg), "JPEG"));
    std::ofstream(xml) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>3</trayindex>"
                          "<CodeDMx>50 20 150 20 150 80 50 80</CodeDMx></image></camera>";
    ASSERT_TRUE(Upload(jpg));
    ASSERT_TRUE(Upload(xml));
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        return page->IsXmlLoaded() && page->ImagePath().find("T_0001.jpg") != std::string::npos &&
               page->DrawsUnderWay() == 0 && !page->Canvas()->Frame().isNull();
    }, 30000));
    EXPECT_EQ(page->ControlText(1099), " Dimensions: 200 x 100");

    CImageCanvas* canvas = page->Canvas();
    ASSERT_TRUE(canvas->isVisible());
    ASSERT_FALSE(canvas->size().isEmpty());
    const CViewGeometry& g = page->Geometry();
    const double S = g.TotalScale();
    // Beside the fitted picture: above it on a canvas wider than 2:1, else left of it.
    const QPoint hatch = g.m_offset.y > 3 ? QPoint(canvas->width() / 2, g.m_offset.y - 3)
                                          : QPoint(std::max(0, g.m_offset.x - 3), canvas->height() / 2);
    const QPoint inside(g.m_offset.x + static_cast<int>(100 * S), g.m_offset.y + static_cast<int>(50 * S));
    const std::string shown = Folder("shown.png");
    ASSERT_TRUE(pdtest::GrabPng(canvas, QString::fromStdString(shown)));
    std::istringstream judged(Judge(shown, {hatch, inside}));
    int green = 0, r = 0, gg = 0, b = 0, ir = 0, ig = 0, ib = 0;
    judged >> green >> r >> gg >> b >> ir >> ig >> ib;
    EXPECT_GT(green, 100) << "the code outline is drawn in green";
    EXPECT_TRUE((r == 212 && gg == 208 && b == 200) || (r == 255 && gg == 255 && b == 255)) << r << " " << gg << " " << b;
    EXPECT_NEAR(ir, 128, 6) << "the picture itself";

    // Alt+X (command 135) takes the overlay away.
    const int finished = page->DrawsFinished();
    dlg->OnCommand(pdcmd::kXmlOverlay);
    EXPECT_FALSE(page->XmlOverlay());
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->DrawsFinished() > finished && page->DrawsUnderWay() == 0; }));
    const std::string bare = Folder("bare.png");
    ASSERT_TRUE(pdtest::GrabPng(canvas, QString::fromStdString(bare)));
    std::istringstream judgedBare(Judge(bare, {}));
    judgedBare >> green;
    EXPECT_EQ(green, 0);
    dlg->OnCommand(pdcmd::kXmlOverlay);
    EXPECT_TRUE(page->XmlOverlay());

    // Ctrl+6 and Ctrl+1: the page shows the newest image again.
    dlg->OnCommand(PageCommand(pdcmd::kServerTrace));
    EXPECT_TRUE(page->DecodedImage().isNull()) << "leaving the page releases the image";
    dlg->OnCommand(PageCommand(pdcmd::kImageView));
    EXPECT_NE(page->ImagePath().find("T_0001.jpg"), std::string::npos);
    EXPECT_FALSE(page->DecodedImage().isNull());
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return page->DrawsUnderWay() == 0; }));
}
