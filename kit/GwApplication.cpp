/*
 * Ties the kit's start and end to a QApplication, creating one only when no application object
 * exists and deleting only the one it created. It also keeps process-wide values (the debug level,
 * the exception handler and the optional hooks) in plain globals, and starts external programs.
 */
#include "kit/GwApplication.h"

#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"

#include <QApplication>

#include <QCoreApplication>
#include <QProcess>

#include <memory>

GwHook inter_init = nullptr;
GwHook inter_exit = nullptr;
GwHook gwsql_init = nullptr;
GwHook gwsql_exit = nullptr;

namespace {

int g_nDebugLevel = 0;
GwExceptionHandler g_pfnExceptionHandler = nullptr;

// Holds only an application that this file created; it stays null when the host made its own.
std::unique_ptr<QApplication>& ownApplication()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

}  // namespace

int GwInitApplication()
{
    // The cast fails for a plain QCoreApplication as well as when there is none, so a non-widget
    // application gives 0.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    gw_def_mgr();
    return 1;
}

int GwInitApplication(int& argc, char** argv)
{
    if (!QCoreApplication::instance())
        ownApplication() = std::make_unique<QApplication>(argc, argv);
    return GwInitApplication();
}

GwString GwApplicationFileName()
{
    return QCoreApplication::instance() ? GwFromQString(QCoreApplication::applicationFilePath()) : GwString();
}

void GwCleanupApplication(int how)
{
    (void)how;
    gw_def_mgr()->reset();
    gw_def_mgr()->clear_search_dirs();
    GwClearInterpreterLog();
    // The owned application is deleted last, so the manager and the interpreter log are cleared
    // while it still exists.
    ownApplication().reset();
}

void GwSetDebugLevel(int level)
{
    g_nDebugLevel = level;
}

int GwDebugLevel()
{
    return g_nDebugLevel;
}

void GwBeep()
{
    if (GwTest::enabled())
        GwTest::on_beep();
    else
        QApplication::beep();
}

bool GwExecute(const GwString& commandLine)
{
    // Quotes group words into one argument; an empty or blank line gives no parts and so false.
    QStringList parts = QProcess::splitCommand(GwToQString(commandLine));
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    // The child is not waited for; false only when the program could not be started.
    return QProcess::startDetached(program, parts);
}

void GwSetExceptionHandler(GwExceptionHandler handler)
{
    g_pfnExceptionHandler = handler;
}

GwExceptionHandler GwGetExceptionHandler()
{
    return g_pfnExceptionHandler;
}
