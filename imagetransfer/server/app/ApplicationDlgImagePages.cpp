// The main window's side of its image pages: what the Image View reads and asks of the window
// (CViewerHost), the overlay command and the image thread's settings.

#include "imagetransfer/server/app/ApplicationDlg.h"

#include "imagetransfer/server/app/AppCommands.h"
#include "imagetransfer/server/app/FTPServerApp.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"

#include <QAction>
#include <QMetaObject>

using namespace pdcmd;

void CApplicationDlg::SetCurrentPath(const std::string& path)
{
    m_sCurrentPath = path;
}

const CUserHistoryArray& CApplicationDlg::UserHistory() const
{
    return m_history;
}

CUserManager& CApplicationDlg::UserManager()
{
    return m_app.Server().GetUserManager();
}

const CProgramSettings& CApplicationDlg::ProgramSettings() const
{
    return m_app.Settings();
}

bool CApplicationDlg::ShowDiagnostics() const
{
    // Any nonzero value counts as on.
    return m_nShowDiagnostics != 0;
}

void CApplicationDlg::QueueCopyFile(const std::string& source, const std::string& target)
{
    m_app.QueueCopyFile(source, target);
}

void CApplicationDlg::QueueDeleteFile(const std::string& path)
{
    m_app.QueueDeleteFile(path);
}

void CApplicationDlg::PostCommand(int command)
{
    // The command is queued rather than run here: OnCommand executes later from the event loop,
    // after the caller has returned, so a page can ask for a command without the window acting in
    // the middle of that page's own call.
    QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
}

void CApplicationDlg::FillImageViewUsers()
{
    m_pImageView->FillUserList(UserManager(), m_sCurUser);
}

void CApplicationDlg::ToggleXmlOverlay()
{
    // The new state is the inverse of the view's current one; the menu entry, when one exists for
    // kXmlOverlay, is made checkable and its check mark set to match before the view itself is
    // switched.
    const bool on = !m_pImageView->XmlOverlay();
    if (auto it = m_menuActions.find(kXmlOverlay); it != m_menuActions.end()) {
        it->second->setCheckable(true);
        it->second->setChecked(on);
    }
    m_pImageView->SetXmlOverlay(on);
}

void CApplicationDlg::ReloadImageThreadSettings()
{
    m_pImageView->ReloadImageThreadSettings(0);
}
