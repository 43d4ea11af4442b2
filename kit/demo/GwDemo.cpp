// kit_demo: shows one dialog of a resource file as a real window, or renders it into a PNG.
//   kit_demo <file.cgw> <dialog> [--grab <out.png>]
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTextStream>

namespace {

// Prints the expected command line to standard error and returns 2, which main passes on as its
// exit code when the arguments are wrong.
int usage()
{
    QTextStream(stderr) << "usage: kit_demo <file.cgw> <dialog> [--grab <out.png>]\n";
    return 2;
}

// Writes the dialog's modal answer to standard output; the process exits 0 whatever that answer
// is.
int report(int answer)
{
    QTextStream(stdout) << "answer " << answer << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so 3 means just the file and the dialog, and 5 means
    // those plus --grab and the output path.
    if (args.size() != 3 && !(args.size() == 5 && args[3] == QLatin1String("--grab")))
        return usage();

    int rc = 0;
    GwRcMgr* mgr = gw_def_mgr();
    if (!mgr->use(GwFromQString(args[1]))) {
        QTextStream(stderr) << "cannot use " << args[1] << ": " << GwToQString(mgr->last_error()) << "\n";
        rc = 1;
    } else if (GwCore* dialog = mgr->load(GwFromQString(args[2]))) {
        if (args.size() == 5) {
            dialog->show();
            // Runs the pending events so the shown dialog can lay itself out and paint before its
            // widget is grabbed.
            QApplication::processEvents();
            rc = dialog->widget()->grab().save(args[4], "PNG") ? 0 : 1;
        } else {
            rc = report(dialog->go());
        }
    } else {
        QTextStream(stderr) << "no dialog named " << args[2] << "\n";
        rc = 1;
    }
    // Cleanup runs on every path, failures included, which is why the exit code is held in rc
    // until after it.
    GwCleanupApplication();
    return rc;
}
