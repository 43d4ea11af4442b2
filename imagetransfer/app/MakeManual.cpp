// pd-make-manual: turns the operating instructions, written in Markdown, into the PDF that PictureDrop
// opens with F1. Usage: pd-make-manual <manual.md> <output.pdf>

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pd-make-manual <manual.md> <output.pdf>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pd-make-manual: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    // The PDF is written to a temporary file that takes the name only when whole.
    QSaveFile target(QString::fromLocal8Bit(argv[2]));
    if (!target.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pd-make-manual: cannot write %s\n", argv[2]);
        return 1;
    }
    {
        QPdfWriter pdf(&target);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("PictureDrop Operating Instructions"));
        pdf.setCreator(QStringLiteral("PictureDrop"));
        document.print(&pdf);
    }
    return target.commit() ? 0 : 1;
}
