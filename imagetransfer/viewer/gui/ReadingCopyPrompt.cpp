/*
 * Runs the shared copy flow: a modal folder dialog, a copier built on the chosen path, the
 * caller's callback doing the copying and counting, and a message box with the counts and the
 * copier's destination.
 */
#include "imagetransfer/viewer/gui/ReadingCopyPrompt.h"

#include "imagetransfer/gui/WindowUtils.h"

#include <QCoreApplication>
#include <QMessageBox>

void CopyReadingsToChosenFolder(QWidget* parent, std::string& lastFolder,
                                const std::function<void(const CReadingCopier&, CopiedReadings&)>& copyAll)
{
    CFolderDialog dialog(parent, QCoreApplication::translate("CopyReadings", "Select destination folder:"),
                         QString::fromStdString(lastFolder));
    if (dialog.DoModal() != 1)
        return;
    const CReadingCopier copier(dialog.GetFolderPath().toStdString());
    // lastFolder takes the copier's Destination rather than the raw dialog text, so the next
    // prompt opens on the same path the box reports.
    lastFolder = copier.Destination();
    // The counts start at zero from the struct defaults, so a callback that copies nothing reports
    // 0 and 0.
    CopiedReadings copied;
    copyAll(copier, copied);
    QMessageBox::information(parent, QStringLiteral("PictureDrop"),
                             QCoreApplication::translate("CopyReadings", "Copied %1 images and %2 XML files to\n%3.")
                                 .arg(copied.images)
                                 .arg(copied.xmls)
                                 .arg(QString::fromStdString(copier.Destination())));
}
