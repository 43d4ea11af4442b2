// The code and parcel panes under the Image View in the whole window: a camera uploads a picture and
// its diagnostic XML with curl; the panes list the code and the parcel, and a click on the code in
// the image selects its row.

#include "AppTestSupport.h"

#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/DiagRecords.h"
#include "imagetransfer/viewer/gui/ImageCanvas.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/InfoPages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include <fstream>

using namespace pdapptest;

TEST_F(WindowFixture, CodeAndParcelPanesFollowTheShownImage)
{
    ShowWithAccounts({"cam1"});
    dlg->OnCommand(PageCommand(pdcmd::kImageView));  // Ctrl+1
    CImageViewPage* page = dlg->ImageViewPage();
    auto* users = page->findChild<QComboBox*>("ctl1103");
    users->setCurrentIndex(users->findText("cam1"));
    emit users->activated(users->currentIndex());

    QImage picture(200, 100, QImage::Format_Grayscale8);
    picture.fill(128);
    const std::string jpg = Folder("T_0001.jpg"), xml = Folder("T_0001.xml");
    ASSERT_TRUE(picture.save(QString::fromStdString(jpg), "JPEG"));
    std::ofstream(xml) << "<camera name=\"cam1\" device=\"MPT17x\"><image><trayindex>3</trayindex>"
                          "<parcel pos=\"0 0 199 0 199 99 0 99\"><dimension length=\"1\" width=\"2\" height=\"3\" unit=\"mm\"/>"
                          "<volume value=\"6\" unit=\"l\"/></parcel>"
                          "<symbol type=\"DMX\" pos=\"50 20 150 20 150 80 50 80\"><result coding=\"HexAscii\">616263</result>"
                          "<verifier><sc value=\"3.2\" grade=\"B\" desc=\"ok\" color=\"0 0 255\"/></verifier></symbol>"
                          "</image></camera>";
    for (const std::string& file : {jpg, xml}) {
        std::string out;
        ASSERT_EQ(RunCommand("curl -sS -T " + file + " --user cam1:cam1 ftp://127.0.0.1:" + std::to_string(Port()) + "/", &out), 0) << out;
    }
    CCodeInfoPage* codes = dlg->ImageCodePane();
    CParcelInfoPage* parcels = dlg->ImageParcelPane();
    ASSERT_TRUE(pdtest::ProcessUntil([&] {
        return page->IsXmlLoaded() && codes->List()->topLevelItemCount() == 1 && page->DrawsUnderWay() == 0;
    }, 30000));
    ASSERT_TRUE(codes->isVisible());
    EXPECT_FALSE(codes->List()->size().isEmpty());
    EXPECT_TRUE(dlg->rect().contains(codes->mapTo(dlg.get(), QPoint(0, 0))));
    EXPECT_EQ(codes->List()->topLevelItem(0)->text(0), "DMX");
    EXPECT_EQ(codes->List()->topLevelItem(0)->text(1), "abc");
    ASSERT_EQ(parcels->List()->topLevelItemCount(), 1);
    EXPECT_EQ(parcels->List()->topLevelItem(0)->text(0), "3");
    EXPECT_EQ(parcels->List()->topLevelItem(0)->text(4), "6 l");

    // A click on the code in the image selects its row.
    const CViewGeometry& g = page->Geometry();
    const double S = g.TotalScale();
    page->ClickAt({g.m_offset.x + static_cast<int>(100 * S), g.m_offset.y + static_cast<int>(50 * S)});
    EXPECT_EQ(codes->List()->currentItem(), codes->List()->topLevelItem(0));
    EXPECT_TRUE(codes->List()->topLevelItem(0)->isSelected());
}

TEST_F(WindowFixture, FullScreenHidesThePanesUntilItEndsAndCtrlIOnlyHides)
{
    Start();
    dlg->resize(1000, 800);
    dlg->show();
    dlg->OnCommand(PageCommand(pdcmd::kImageView));  // Ctrl+1
    CCodeInfoPage* codes = dlg->ImageCodePane();
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return codes->isVisible() && codes->height() > 0; }));
    dlg->OnCommand(pdcmd::kFullScreen);  // F11
    ASSERT_TRUE(dlg->ImageViewPage()->IsFullScreen());
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !codes->isVisible() || codes->height() == 0; }));
    dlg->OnCommand(pdcmd::kInfoPanes);  // Ctrl+I in full screen: the panes stay hidden
    QCoreApplication::processEvents();
    EXPECT_TRUE(!codes->isVisible() || codes->height() == 0);
    dlg->OnCommand(pdcmd::kFullScreen);  // leaving full screen brings them back by itself
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return codes->isVisible() && codes->height() > 0; }));
    EXPECT_TRUE(dlg->ShowDiagnostics());
    dlg->OnCommand(pdcmd::kInfoPanes);  // out of full screen Ctrl+I toggles them
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return !codes->isVisible() || codes->height() == 0; }));

    // Hidden before full screen, they stay hidden after it.
    dlg->OnCommand(pdcmd::kFullScreen);
    dlg->OnCommand(pdcmd::kFullScreen);
    pdtest::ProcessUntil([] { return false; }, 100);
    EXPECT_FALSE(dlg->ShowDiagnostics());
    EXPECT_TRUE(!codes->isVisible() || codes->height() == 0);
}

// The parcel pane beside the code pane, at the first start and after a restart: every column shows
// without scrolling where the window allows, also once the columns hold values, and the code pane
// keeps its share.
TEST_F(WindowFixture, ParcelPaneShowsAllItsColumnsAtTheFirstWindowAndAfterARestart)
{
    const auto expectWholeColumns = [](CParcelInfoPage* parcels) {
        QTreeWidget* list = parcels->List();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        const QHeaderView* header = list->header();
        EXPECT_LE(header->sectionViewportPosition(4) + header->sectionSizeHint(4), list->viewport()->width())
            << "Volume";
    };
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "first start");
        Start();
        dlg->show();
        CParcelInfoPage* parcels = dlg->ImageParcelPane();
        ASSERT_TRUE(pdtest::ProcessUntil([&] { return parcels->isVisible() && parcels->width() > 0; }));
        // The window as the program places it on the offscreen screen (800 wide): after a restart
        // the columns come back as wide as their values were, more than such a window allows.
        if (!restart)
            expectWholeColumns(parcels);
        EXPECT_GE(dlg->ImageCodePane()->width(), 390) << "the code pane's least share";
        EXPECT_TRUE(dlg->rect().contains(parcels->mapTo(dlg.get(), parcels->rect().bottomRight())));

        dlg->resize(1024, 740);  // a usual first window on a desktop
        QCoreApplication::processEvents();
        expectWholeColumns(parcels);
        std::vector<std::unique_ptr<CDiagParcel>> rows;
        rows.push_back(std::make_unique<CDiagParcel>());
        rows.back()->m_sLength = "1200";
        rows.back()->m_sWidth = rows.back()->m_sHeight = "800";
        rows.back()->m_sDimensionUnit = "mm";
        rows.back()->m_sVolume = "768";
        rows.back()->m_sVolumeUnit = "l";
        parcels->Fill(std::move(rows), "3");
        QCoreApplication::processEvents();
        expectWholeColumns(parcels);
        dlg->CloseProgram(true);
        dlg.reset();
        app->StopServices();
        app.reset();
    }
}
