/*
 * Opens a shared library by an absolute path only. When a program instance exists, a relative name
 * is joined to the program's folder. Any failure leaves the module closed with a message in
 * m_sError, and the library is unloaded on destruction only after set_do_unload(1).
 */
#include "kit/GwModule.h"

#include "kit/GwQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

GwModule::GwModule(const GwString& file)
{
    QString path = GwToQString(file);
    if (path.isEmpty()) {
        m_sError = "no module file";
        return;
    }
    // Without a QCoreApplication instance, a relative path stays relative and is then refused
    // below.
    if (QFileInfo(path).isRelative() && QCoreApplication::instance())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    const QFileInfo info(path);
    // An absolute path, so that the loader searches nothing.
    if (!info.isAbsolute() || !info.isFile()) {
        m_sError = file + ": no such module file";
        return;
    }
    m_pLibrary = std::make_unique<QLibrary>(info.absoluteFilePath());
    if (!m_pLibrary->load()) {
        m_sError = GwFromQString(m_pLibrary->errorString());
        // Resetting the library here is what makes is_open report false after a failed load.
        m_pLibrary.reset();
    }
}

GwModule::~GwModule()
{
    if (m_pLibrary && m_bUnload)
        m_pLibrary->unload();
}

bool GwModule::is_open() const
{
    return m_pLibrary != nullptr;
}

GwModule::Function GwModule::function(const GwString& name) const
{
    // QLibrary::resolve gives a generic function pointer; the caller has to cast it to the real
    // signature.
    if (!m_pLibrary || name.isEmpty())
        return nullptr;
    return m_pLibrary->resolve(name.c_str());
}
