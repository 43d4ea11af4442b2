/*
 * Builds, writes and removes the bus service file that names the server and its Exec line.
 * registerServer checks the text first, creates the directory, then writes through QSaveFile, so
 * the file only appears whole on commit; unregisterServer treats an absent file as success.
 */
#include "portserver/dbus/ServiceRegistration.h"

#include "portserver/core/FanlinkConstants.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace fanlink {

namespace {

// The bus splits Exec like a shell; quote the path unless it is plain.
QString execArgument(const QString& path)
{
    // Paths made only of these characters need no quoting for the bus's shell-like split.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    // Each single quote closes the quoted run, adds an escaped quote and reopens it, so /tmp/a b's
    // becomes '/tmp/a b'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString userServiceDirectory()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME is ignored, as the base directory rules require.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QLatin1String("/.local/share");
    return dataHome + QLatin1String("/dbus-1/services");
}

QString serviceFilePath()
{
    return userServiceDirectory() + QLatin1Char('/') + QLatin1String(kServiceName) + QLatin1String(".service");
}

QString serviceFileText(const QString& programPath)
{
    // A newline would end the Exec line and start another key, so such paths give empty text,
    // which registerServer takes as failure.
    if (programPath.isEmpty() || programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r')))
        return {};
    return QLatin1String("[D-BUS Service]\nName=") + QLatin1String(kServiceName) + QLatin1String("\nExec=")
        + execArgument(programPath) + QLatin1Char('\n');
}

bool registerServer(const QString& programPath)
{
    const QString text = serviceFileText(programPath);
    if (text.isEmpty() || !QDir().mkpath(userServiceDirectory()))
        return false;
    QSaveFile file(serviceFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // On a short write commit is never called, so QSaveFile discards its temporary file and any
    // earlier file stays as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}

bool unregisterServer()
{
    QFile file(serviceFilePath());
    return !file.exists() || file.remove();
}

}  // namespace fanlink
