// The Preview in the whole window: curl uploads to cam1 fill its grid (checked in a PNG grab read by
// PIL), and a double click shows the image in the Image View.

#include "AppTestSupport.h"

#include "imagetransfer/gui/PdTest.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/ThumbnailList.h"

#include <QComboBox>
#include <QImage>

#include <fstream>

using namespace pdapptest;

TEST_F(WindowFixture, PreviewFillsLiveAndHandsAnImageToTheImageView)
{
    ShowWithAccounts({"cam1"});
    dlg->OnCommand(PageCommand(pdcmd::kPreview));  // Ctrl+2
    CPreviewPage* preview = dlg->PreviewPage();
    ASSERT_TRUE(preview->isVisible());
    // Setting the index alone does not emit activated, so the signal is emitted by hand to switch
    // the preview to cam1.
    auto* users = preview->findChild<QComboBox*>("ctl1031");
    users->setCurrentIndex(users->findText("cam1"));
    emit users->activated(users->currentIndex());

    // Each upload is a solid red 300x150 JPEG that curl -T sends to the account's root folder.
    for (const char* name : {"A.jpg", "B.jpg"}) {
        QImage picture(300, 150, QImage::Format_RGB32);
        picture.fill(qRgb(200, 30, 30));
        const std::string path = Folder(name);
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPEG"));
        std::string out;
        ASSERT_EQ(RunCommand("curl -sS -T " + path + " --user cam1:cam1 ftp://127.0.0.1:" + std::to_string(Port()) + "/", &out), 0) << out;
    }
    // Uploads reach the grid asynchronously, and both thumbnails are given up to 30 seconds.
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return preview->List()->count() == 2; }, 30000));
    const std::string png = Folder("grid.png");
    ASSERT_TRUE(pdtest::GrabPng(preview->List(), QString::fromStdString(png)));
    // The script counts strongly red pixels (red above 150, green and blue below 80), so slight
    // colour shifts from JPEG compression and scaling still count.
    std::ofstream(Folder("judge.py")) << "from PIL import Image\nimport sys\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                         "print(sum(1 for p in im.getdata() if p[0] > 150 and p[1] < 80 and p[2] < 80))\n";
    std::string out;
    ASSERT_EQ(RunCommand(std::string(SYSTEM_PYTHON) + " " + Folder("judge.py") + " " + png, &out), 0) << out;
    // The bound 2 * 100 * 50 = 10000 asks for about 100x50 red pixels per thumbnail, each side
    // half that of the source.
    EXPECT_GT(std::stoi(out), 2 * 100 * 50) << "two red thumbnails";

    // item(1) is the second entry, and the check below expects it to be B.jpg.
    emit preview->List()->itemDoubleClicked(preview->List()->item(1));
    ASSERT_TRUE(pdtest::ProcessUntil([&] { return dlg->CurrentPage() == 207; }));
    EXPECT_NE(dlg->ImageViewPage()->ImagePath().find("B.jpg"), std::string::npos);
    EXPECT_EQ(dlg->ImageViewPage()->ControlText(117), " USERLOADED");
}
