#pragma once
// The Qt set-up that the fuzz targets share: one application object of the kind the target needs,
// on the offscreen platform, made once and kept for the life of the process (fonts, plug-ins and
// the kit's windows hold on to it). Qt's warnings about broken inputs would drown the fuzzer's own
// output, so they are silenced. The application sees only the program's name, never the fuzzer's
// options. Include this header from the one source file of a fuzz target only.
//
//   FuzzApplication<QApplication>();   // first thing in LLVMFuzzerTestOneInput or LLVMFuzzerInitialize

#include <QByteArray>
#include <QString>
#include <QtGlobal>

template <class Application>
Application& FuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static Application* const app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // check-source: allow raw-owner (kept for the life of the process, never deleted: see above)
        return new Application(argc, argv);
    }();
    return *app;
}

// What Qt's font libraries load for the life of the process is no leak of an input's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libfontconfig.so\n";
}
