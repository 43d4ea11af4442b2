#include "KitFixture.h"
#include "platform/testing/TestPaths.h"

#include "kit/GwCore.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>

using GwScreenshotTest = KitTest;

// The offscreen grab of a sample dialog shows its controls: many colours, not one blank fill. The
// picture is kept in the build folder for a look by eye.
TEST_F(GwScreenshotTest, SampleDialogRendersAsARealDialog)
{
    ASSERT_TRUE(gw_def_mgr()->use(kitTestData("sample.cgw")));
    GwCore* dlg = gw_def_mgr()->load("Settings");
    ASSERT_NE(dlg, nullptr);
    dlg->child("NAME")->set_text("Reader 1");
    dlg->show();
    const QImage image = dlg->widget()->grab().toImage();
    EXPECT_EQ(image.size(), QSize(360, 230));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
    EXPECT_TRUE(image.save(testpaths::Join(DXP_BINARY_DIR, "/kit_sample_dialog.png"), "PNG"));
}
