/*
 * Builds a copy's target path from the chosen folder, the source's title and extension and the
 * account, then replaces any earlier file of that name with a copy of the source.
 */
#include "imagetransfer/viewer/ReadingCopy.h"

#include "imagetransfer/base/FileUtils.h"

#include <QFile>

CReadingCopier::CReadingCopier(std::string destination) : m_sDestination(std::move(destination))
{
    if (m_sDestination.empty() || m_sDestination.back() != '/')
        m_sDestination += '/';
}

std::string CReadingCopier::TargetOf(const std::string& source, const std::string& account) const
{
    std::string name = GetFileTitle(source) + "_" + account + GetFileExtension(source);
    RemoveInvalidFileNameChars(name);
    return m_sDestination + name;
}

bool CReadingCopier::Copy(const std::string& source, const std::string& account) const
{
    const QString target = QString::fromStdString(TargetOf(source, account));
    // QFile::copy refuses an existing target, so the old copy is removed first; a removal that
    // fails shows up as a failed copy.
    QFile::remove(target);
    return QFile::copy(QString::fromStdString(source), target);
}
