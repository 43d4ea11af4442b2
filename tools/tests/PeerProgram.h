#pragma once
// Outside programs the picture tests let judge our files: run without a shell, bounded in time.

#include <QProcess>
#include <QStringList>

#include <string>

namespace toolstest {

struct PeerResult {
    int exitCode = -1;
    std::string output;
};

inline PeerResult RunPeer(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    PeerResult result;
    if (!process.waitForStarted(10000))
        return result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput().toStdString();
    return result;
}

// PIL's view of an image file: "<width> <height> <mode>" and then the grey value of every pixel,
// row by row from the top, separated by blanks.
inline PeerResult PilDescribe(const std::string& path)
{
    const QString script = QStringLiteral(
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "im.load()\n"
        "g = im.convert('L')\n"
        "print(im.size[0], im.size[1], im.mode)\n"
        "print(' '.join(str(g.getpixel((x, y))) for y in range(g.size[1]) for x in range(g.size[0])))\n");
    return RunPeer("/usr/bin/python3", {"-c", script, QString::fromStdString(path)});
}

}  // namespace toolstest
