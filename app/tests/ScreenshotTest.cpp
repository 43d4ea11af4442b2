// The main window after its start-up against the simulated DXP73x, rendered offscreen into a PNG
// that an independent image library reads back: the window's size, and the menu bar, the page
// tree's strip and the status bar are drawn, not blank.

#include "AppFixture.h"
#include "platform/testing/TestPaths.h"

#include "kit/GwTree.h"

using namespace apptest;

TEST_F(DeviceAppTest, MainWindowRendersWithMenusTreeAndStatusBar)
{
    startDevice();
    writeIni({.immediateConnect = true});
    startProgram();
    ASSERT_NE(doc()->GetRepository(), nullptr);
    const GwString png = testpaths::Join(DXP_BINARY_DIR, "/dxpmain_main_window.png");
    ASSERT_TRUE(GwTest::grab(m_frame->window(), png));
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys\n"
                  "from PIL import Image\n"
                  "im = Image.open(sys.argv[1]).convert('RGB')\n"
                  "w, h = im.size\n"
                  "def colours(box): return len(set(im.crop(box).getdata()))\n"
                  "print(w, h, colours((0, 0, w, 20)), colours((0, 80, 180, h - 60)), colours((0, h - 24, w, h)))",
                  QString::fromStdString(png.str())});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList numbers = QString::fromUtf8(python.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 5) << python.readAllStandardError().toStdString();
    EXPECT_EQ(numbers[0].toInt(), 1000);
    EXPECT_EQ(numbers[1].toInt(), 700);
    EXPECT_GT(numbers[2].toInt(), 2) << "menu bar";
    EXPECT_GT(numbers[3].toInt(), 2) << "page tree";
    EXPECT_GT(numbers[4].toInt(), 2) << "status bar";
}
