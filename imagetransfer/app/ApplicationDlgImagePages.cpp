// The main window's side of its image pages: what the Image View reads and asks of the window
// (CViewerHost), the overlay command and the image thread's settings.

#include "imagetransfer/app/ApplicationDlg.h"

#include "imagetransfer/app/AppCommands.h"
#include "imagetransfer/app/FTPServerApp.h"
#include "imagetransfer/viewer/gui/ImageSearchDialog.h"
#include "imagetransfer/viewer/gui/ImageViewPage.h"
#include "imagetransfer/viewer/gui/InfoPages.h"
#include "imagetransfer/viewer/gui/PreviewPage.h"
#include "imagetransfer/viewer/gui/TunnelViewPage.h"
#include "imagetransfer/gui/SplitterControl.h"
#include "imagetransfer/app/gui/UserAccountsPage.h"
#include "imagetransfer/viewer/gui/VisualSettingsDlg.h"

#include <algorithm>

#include <QAction>
#include <QMetaObject>
#include <QScreen>

using namespace pdcmd;

// Implements what the image pages ask of the main window. Settings, users and file queues come
// from the application object, and commands or messages posted by a page run later on the window's
// event loop. WireInfoPanes connects the Image View's callbacks to the code and parcel panes, and
// ReloadInfoColumns sets those panes' column keys by camera type. ShowVisualSettings writes the
// accepted options and then reloads the overlay, the image thread, the preview, the tunnel and the
// info panes before saving the viewer options.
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
    // With a queued connection the call returns at once and OnCommand runs on a later event-loop
    // turn, so a page can post a command from inside its own handler without the window's handler
    // running inside it.
    QMetaObject::invokeMethod(this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
}

void CApplicationDlg::PostWindowMessage(int message, std::vector<std::string> texts)
{
    // The texts are moved into the lambda, so the vector stays alive until the queued call runs.
    QMetaObject::invokeMethod(
        this, [this, message, texts = std::move(texts)] { OnWindowMessage(message, texts); }, Qt::QueuedConnection);
}

void CApplicationDlg::ShowSearchDialog()
{
    // Only a dialog that was hidden is placed; one already open keeps the position the user gave
    // it.
    const bool wasVisible = m_pSearch->isVisible();
    m_pSearch->show();
    if (!wasVisible) {
        // Over the middle of the window, kept inside the screen the window is on; the frame counts,
        // and it is known once the dialog shows.
        QRect placed(QPoint(0, 0), m_pSearch->frameGeometry().size());
        placed.moveCenter(frameGeometry().center());
        if (const QScreen* shown = screen()) {
            const QRect area = shown->availableGeometry();
            // The upper bound is raised to the area's left edge when the dialog is wider than the
            // area, which keeps std::clamp's low bound at or below its high one. For example, with
            // an area 1920 wide at x 0 and an 800-wide dialog whose centred left is 1500, the
            // bound is 1120 and the dialog moves to 1120.
            placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.left() + area.width() - placed.width())));
            placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.top() + area.height() - placed.height())));
        }
        m_pSearch->move(placed.topLeft());
    }
    // Raised and activated on every call, so a dialog that is already open comes to the front.
    m_pSearch->raise();
    m_pSearch->activateWindow();
}

void CApplicationDlg::FillImageViewUsers()
{
    m_pImageView->FillUserList(UserManager(), m_sCurUser);
    // The preview is filled with the user the Image View selected, so the Image View must be
    // filled first.
    m_pPreview->FillUserList(UserManager(), m_pImageView->SelectedUser());
}

void CApplicationDlg::ReloadImageThreadSettings()
{
    m_pImageView->ReloadImageThreadSettings(0);
}

void CApplicationDlg::WireInfoPanes()
{
    connect(m_pImageView, &CImageViewPage::drawingFinished, this, [this] { ClearStaleStatus(true); });
    // The Image View hands over its decoded lists, and ownership moves into the panes. The parcel
    // pane also gets the descriptor's index as text.
    m_pImageView->m_setInfoPanes = [this](std::vector<std::unique_ptr<CDiagSymbol>>& symbols,
                                          std::vector<std::unique_ptr<CDiagParcel>>& parcels) {
        m_pImageCode->Fill(std::move(symbols));
        m_pImageParcel->Fill(std::move(parcels), std::to_string(m_pImageView->XmlDescriptor().m_nIndex));
    };
    m_pImageView->m_selectSymbolAt = [this](int x, int y) { m_pImageCode->SelectSymbolAt(x, y); };
    m_pImageView->m_selectParcelAt = [this](int x, int y) { m_pImageParcel->SelectParcelAt(x, y); };
}

void CApplicationDlg::ReloadInfoColumns()
{
    const int type = m_config.m_nCameraType;
    // Only camera types 0 and 1 choose a code key; any other type leaves the code panes with the
    // keys they had. The tunnel panes use the same key with "TV" appended.
    if (type == 0 || type == 1) {
        const std::string code = type == 0 ? "SymbolListCtrl175" : "SymbolListCtrl105";
        m_pImageCode->SetColumnKey(code);
        m_pTunnelCode->SetColumnKey(code + "TV");
    }
    m_pImageParcel->SetColumnKey("ParcelListCtrl");
    m_pTunnelParcel->SetColumnKey("ParcelListCtrlTV");
    // Runs after every pane's key is set.
    for (CCodeInfoPage* pane : {m_pImageCode, m_pTunnelCode})
        pane->InitRows();
    for (CParcelInfoPage* pane : {m_pImageParcel, m_pTunnelParcel})
        pane->InitRows();
    // Until the user moves the bar, the parcel pane keeps the width its few columns need and the
    // code pane, with its many wide ones, takes the rest.
    m_pImageInfoSplit->SetDefaultFirstSize([pane = m_pImageParcel] { return pane->WantedWidth(); });
    m_pTunnelInfoSplit->SetDefaultFirstSize([pane = m_pTunnelParcel] { return pane->WantedWidth(); });
}

void CApplicationDlg::ShowVisualSettings()
{
    CProgramSettings& settings = m_app.Settings();
    const int type = m_config.m_nCameraType;
    CVisualSettingsDlg dialog(this, m_pImageView->Overlay());
    // The parcel options are offered only for camera type 1 on the Image View; otherwise the
    // dialog's parcel values are never read back.
    dialog.m_bEnableParcelOptions = type == 1 && m_nCurrentIndex == kImageView;
    dialog.m_bDoCropping = settings.m_bDoCropping != 0;
    dialog.m_bShowParcelInfo = settings.ShowParcelInfo(type) != 0;
    // When m_answerVisualSettings is set, it decides the dialog's answer in place of the modal
    // exec.
    const int answer = m_answerVisualSettings ? m_answerVisualSettings(dialog) : dialog.exec();
    if (answer != QDialog::Accepted)
        return;
    if (dialog.m_bEnableParcelOptions) {
        settings.m_bDoCropping = dialog.m_bDoCropping;
        settings.m_nShowParcelInfo = dialog.m_bShowParcelInfo;
        m_pImageView->SetParcelOptions(settings.m_bDoCropping, settings.m_nShowParcelInfo);
    }
    // The overlay settings load first, so the image thread, preview, tunnel and a shown image all
    // reload from the new values; the options are saved last.
    m_pImageView->Overlay().LoadSettings(true, true);
    m_pImageView->ReloadImageThreadSettings(0);
    m_pPreview->ReloadOverlaySettings();
    m_pTunnelView->ReloadDrawingSettings();
    if (m_pImageView->IsImageShown())
        m_pImageView->ReloadImage();
    ApplyImageInfoPanes();
    settings.WriteViewerOptions();
}

void CApplicationDlg::ShowPreviewInImageView()
{
    const std::vector<std::string> paths = m_pPreview->Paths();
    // If the chosen path is not among the preview's paths, nothing happens; otherwise its position
    // becomes the start index.
    const auto chosen = std::find(paths.begin(), paths.end(), m_pPreview->ChosenPath());
    if (chosen == paths.end())
        return;
    SwitchPage(kPages[kImageView].templateId);
    m_pImageView->ShowImageList(paths, static_cast<int>(chosen - paths.begin()));
}

std::string CApplicationDlg::RunAccountWizard(const std::string& presetName)
{
    // A stop signal may end the program while the tunnel asks: no further wizard then.
    if (m_bClosing || m_bClosed)
        return {};
    return m_pUserAccounts->RunAccountWizard(presetName);
}

void CApplicationDlg::ShowTunnelHandOver()
{
    const std::vector<std::string> list = m_pTunnelView->HandOverList();
    if (list.empty())
        return;
    SwitchPage(kPages[kImageView].templateId);
    // The hand-over position is reduced by one and clamped at zero: 3 gives index 2, and 0 or less
    // gives index 0.
    m_pImageView->ShowImageList(list, std::max(0, m_pTunnelView->HandOverPosition() - 1),
                                m_pTunnelView->HandOverAccount());
}

void CApplicationDlg::StartTunnelView()
{
    // The user list and the project list are filled before the current project loads, then the
    // info panes are applied.
    m_pTunnelView->UpdateUserList(UserManager());
    m_pTunnelView->FillProjectList();
    m_pTunnelView->LoadProject(m_pTunnelView->CurrentProjectPath(), false);
    ApplyTunnelInfoPanes();
}
