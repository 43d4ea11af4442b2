// The kit's demo program renders each editor dialog and the sample page with its curve offscreen
// to PNG files that another reader opens.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include "platform/testing/TestPaths.h"

namespace {

// Runs the demo program once per dialog with the resource file, the dialog name, "--grab" and a
// PNG path in the temporary directory, then opens that image.
TEST(DialogRenderingTest, EditorDialogsAndTheCurveRenderOffscreen)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString library = QString(testpaths::Join(DXP_SOURCE_DIR, "/data/dxpdll.cgw"));
    const QString family = QString(testpaths::Join(DXP_SOURCE_DIR, "/data/DevDescr/DXP73x/DXP73x.cgw"));
    const std::pair<QString, QString> dialogs[] = {
        {library, "EditStr"}, {library, "EditChar"}, {library, "EditForMask"}, {library, "EditList"},
        {family, "Controls"},
    };
    for (const auto& [file, dialog] : dialogs) {
        const QString png = out.filePath(dialog + ".png");
        QProcess demo;
        // Merged channels let readAll put both output streams into the failure message.
        demo.setProcessChannelMode(QProcess::MergedChannels);
        demo.start(QString(DXP_KIT_DEMO), {file, dialog, "--grab", png});
        // Each dialog gets at most 30 seconds; a hang stops the test with a failure instead of
        // blocking the run.
        ASSERT_TRUE(demo.waitForFinished(30000)) << dialog.toStdString();
        EXPECT_EQ(demo.exitCode(), 0) << dialog.toStdString() << ": " << demo.readAll().toStdString();
        QImage image(png);
        ASSERT_FALSE(image.isNull()) << dialog.toStdString();
        QSet<QRgb> colours;
        // Samples every fourth pixel in both directions; more than three distinct colours means
        // the image is more than a plain fill.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << dialog.toStdString() << " is one blank fill";
    }
}

}  // namespace
