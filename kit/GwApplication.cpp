#include "kit/GwApplication.h"

#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"

#include <QApplication>

#include <QCoreApplication>
#include <QProcess>

GwHook inter_init = nullptr;
GwHook inter_exit = nullptr;
GwHook gwsql_init = nullptr;
GwHook gwsql_exit = nullptr;

namespace {

int g_nDebugLevel = 0;

}  // namespace

int GwInitApplication()
{
    if (!QCoreApplication::instance())
        return 0;
    gw_def_mgr();
    return 1;
}

void GwCleanupApplication(int how)
{
    (void)how;
    gw_def_mgr()->reset();
    gw_def_mgr()->clear_search_dirs();
    GwClearInterpreterLog();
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
    QStringList parts = QProcess::splitCommand(GwToQString(commandLine));
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}
