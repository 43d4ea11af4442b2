// CDeviceDoc: the project actions. The document owns the open project; the project does the work on
// its file and members, the document what comes before and after, and turns a member's script into
// its own content.

#include "app/CDeviceDoc.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CProject.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "pages/CDlgHandler.h"
#include "views/CFileSelector.h"
#include "views/EwCtrlVw.h"
#include "views/FileRepositoryInterface.h"
#include "views/GwView.h"

using namespace project;

// Replaces the project without closing the old one or refreshing the frame; move assignment
// destroys any previous project unclosed.
void CDeviceDoc::AdoptProject(std::unique_ptr<CProject> project)
{
    m_pcoProject = std::move(project);
}

// True when there was no project or it closed. On false the project stays owned, and callers end
// their action there.
bool CDeviceDoc::CloseOldProject()
{
    if (!m_pcoProject)
        return true;
    if (!m_pcoProject->Close())
        return false;
    m_pcoProject.reset();
    return true;
}

void CDeviceDoc::TakeProject(std::unique_ptr<CProject> project)
{
    // Unlike AdoptProject, the frame is refreshed, and the project menu is updated only when the
    // new project is non-null.
    m_pcoProject = std::move(project);
    if (m_pcoFrame) {
        m_pcoFrame->Refresh();
        if (m_pcoProject)
            m_pcoFrame->UpdateProjectMenu(m_pcoProject->GetFileName());
    }
}

int CDeviceDoc::NewProject()
{
    // Each action returns 1 whatever happens. The document's file is closed before the project, so
    // a refused close stops the action before a new project is taken.
    if (!CloseFile() || !CloseOldProject())
        return 1;
    TakeProject(CProject::NewProject(*this));
    return 1;
}

int CDeviceDoc::OpenProject(GwCore* item)
{
    if (!CloseFile() || !CloseOldProject())
        return 1;
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    GwString path;
    const GwString itemName = item ? item->id() : GwString();
    const int prefix = GwString(kRecentItemPrefix).length();
    // Only an id of the recent-item prefix followed by a digit picks a stored project, prefix plus
    // "3" giving GetProject(3). Only that one digit is read, and any other item leaves the path
    // empty.
    if (itemName.startsWith(kRecentItemPrefix) && itemName.length() > prefix && itemName[prefix] >= '0' &&
        itemName[prefix] <= '9')
        path = gb_InitMgr->GetProject(itemName[prefix] - '0');
    TakeProject(CProject::OpenProject(*this, path));
    return 1;
}

int CDeviceDoc::CloseProject()
{
    if (!CloseFile() || !CloseOldProject())
        return 1;
    // Views are rebuilt because they can no longer show the closed project's data.
    RebuildViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::SaveAsProject()
{
    if (!m_pcoProject || QuerySave(false) == app::kAnswerCancel)
        return 1;
    CFileSelector selector(kFileSelector, ErrorHandler::GetParent(), 1);
    selector.SetFilter(m_pcoProject->GetFileFilter());
    selector.set_title(ErrorHandler::GetStr(msg::kSaveAsTitle, "SetupInfos"));
    // Anything but OK in the file selector, which opens at the project path, ends the action with
    // nothing saved.
    if (selector.Go(gb_InitMgr->GetProjectPath()) != app::kAnswerOk)
        return 1;
    // SaveAs returns nothing to check, so the menu shows whatever file name the project reports
    // afterwards.
    m_pcoProject->SaveAs(selector.GetFilename());
    if (m_pcoFrame)
        m_pcoFrame->UpdateProjectMenu(m_pcoProject->GetFileName());
    RebuildViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::DetectProject()
{
    // Only the project is closed here, not the document's file as in the other actions.
    if (!CloseOldProject() || QuerySave(false) == app::kAnswerCancel)
        return 1;
    std::unique_ptr<CProject> project = CProject::DetectProject(*this);
    // Read before the move, since project is null once moved into TakeProject.
    const bool found = project != nullptr;
    TakeProject(std::move(project));
    if (found)
        RebuildViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::DownloadProject()
{
    if (!m_pcoProject)
        return 1;
    StoreActiveView();
    // A mode of 0 ends the action after the active view was stored, with nothing transferred.
    const int mode = m_oTransfers.AskDownloadMode();
    if (mode == 0)
        return 1;
    // A modified document with a name is saved unasked; one without a name is asked about, since
    // rebuilding the views afterwards would drop its edits.
    if (QuerySave(CurrentFileName().isEmpty() ? false : true) == app::kAnswerCancel)
        return 1;
    // Passes false with the chosen mode; UploadProject passes true with -1 instead of a mode.
    m_pcoProject->ShowResult(false, *this, mode);
    RebuildViews();
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::UploadProject()
{
    if (!m_pcoProject)
        return 1;
    StoreActiveView();
    if (QuerySave(false) == app::kAnswerCancel)
        return 1;
    m_pcoProject->ShowResult(true, *this, -1);
    RebuildViews();
    // The message box stays up while the member script loads and is destroyed on every path, even
    // when there is no label.
    GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::GetStr(msg::kLoadingMember, "SetupInfos"));
    const GwString label = m_pcoProject->GetCurrentLabel();
    if (!label.isEmpty())
        m_oScriptFiles.OpenMemberScript(label, box);
    ErrorHandler::msgbox_destroy(box);
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::SelectDevice(GwCore* item)
{
    if (!m_pcoProject || !item)
        return 1;
    // The entry goes when the menu is rebuilt on the way.
    const GwString label = item->id();
    StoreActiveView();
    GwMessageBox* box = ErrorHandler::info_msg(ErrorHandler::GetStr(msg::kLoadingMember, "SetupInfos"));
    // The error is shown while the loading box is still up, and the box is destroyed right after.
    if (!m_oScriptFiles.OpenMemberScript(label, box))
        ErrorHandler::show_error(ErrorHandler::GetStr(msg::kMemberNotLoaded, "SetupInfos"));
    ErrorHandler::msgbox_destroy(box);
    if (m_pcoFrame)
        m_pcoFrame->Refresh();
    return 1;
}

int CDeviceDoc::StoreSelectedProject()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!m_pcoProject || !ctrlVw)
        return 1;
    // The control's page is stored first, so the project takes the parameter as last edited.
    if (GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw))
        page->speichern();
    m_pcoProject->StoreParameterInSelected(*this, ctrlVw->id());
    return 1;
}

int CDeviceDoc::StoreEntireProject()
{
    EwCtrlVw* ctrlVw = m_pcoCurrentCtrlVw;
    if (!m_pcoProject || !ctrlVw)
        return 1;
    // Anything but Yes to the question naming the control ends the action before any page or
    // member is stored.
    const GwString question = ErrorHandler::GetStr(msg::kStoreInAll, "SetupInfos", ctrlVw->id());
    if (ErrorHandler::Question(GwString(), question, app::kButtonsYesNo) != app::kAnswerYes)
        return 1;
    if (GwView* page = GwView::GetViewMgrFromCtrl(ctrlVw))
        page->speichern();
    m_pcoProject->StoreParameterInAll(*this, ctrlVw->id());
    return 1;
}
