/*
 * Handles the project menu: each handler passes its work to guarded as a lambda and returns
 * guarded's result, while the document does the project work. CreateRecentProjectItems adds a
 * separator and a fixed number of hidden recent-project items, then lets UpdateProjectMenu fill
 * them from the init manager's project list. UpdateProjectItems sets the save item's label from
 * the current project and refills the member menu, binding every member item to the select
 * callback.
 */
#include "app/FrameProjectMenu.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "app/CProject.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"

int FrameProjectMenu::OnNewProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->NewProject(); });
}

int FrameProjectMenu::OnOpenProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_frame->Document()->OpenProject(w); });
}

int FrameProjectMenu::OnCloseProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->CloseProject(); });
}

int FrameProjectMenu::OnSaveProject(GwCore*, GwEvent*, const GwUD&)
{
    // The frame is refreshed even when there is no project to save.
    return guarded([this] {
        if (CProject* project = m_frame->Document()->GetProject())
            project->Save();
        m_frame->Refresh();
    });
}

int FrameProjectMenu::OnSaveAsProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->SaveAsProject(); });
}

int FrameProjectMenu::OnSettingsProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        CDeviceDoc* document = m_frame->Document();
        if (CProject* project = document->GetProject())
            project->EditMembers(false, *document);
        m_frame->Refresh();
    });
}

int FrameProjectMenu::OnDetectProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->DetectProject(); });
}

int FrameProjectMenu::OnDownloadProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->DownloadProject(); });
}

int FrameProjectMenu::OnUploadProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_frame->Document()->UploadProject(); });
}

int FrameProjectMenu::OnStoreEntireProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        CDeviceDoc* document = m_frame->Document();
        // The store runs only with a project open and when the document accepts the chosen menu
        // entry's text.
        if (document->GetProject() && document->ChooseMenuField(ApplFrameMgr::EntryText(w)))
            document->StoreEntireProject();
    });
}

int FrameProjectMenu::OnStoreSelectedProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        CDeviceDoc* document = m_frame->Document();
        if (document->GetProject() && document->ChooseMenuField(ApplFrameMgr::EntryText(w)))
            document->StoreSelectedProject();
    });
}

int FrameProjectMenu::OnSelectDevice(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_frame->Document()->SelectDevice(w); });
}

void FrameProjectMenu::CreateRecentProjectItems()
{
    GwCore* menu = m_frame->child(project::kProjectMenu);
    if (!menu)
        return;
    (new GwCore(GwKind::Separator, "ignore", menu))->show();
    // Creates kRecentEntries items, named by the prefix plus their index (the prefix followed by
    // "0", "1" and so on). All of them open a project and start hidden until ShowRecentEntry fills
    // them.
    for (int i = 0; i < app::kRecentEntries; ++i) {
        auto* item = new GwCore(GwKind::Item, project::kRecentItemPrefix + GwString::number(i), menu);
        item->add_callback(GwCB_ACTIVATE, GwString(project::kOpenProjectCallback));
        item->hide();
    }
    // An empty name selects no new project; it only draws the entries as they stand.
    UpdateProjectMenu(GwString());
}

void FrameProjectMenu::UpdateProjectMenu(const GwString& newProject)
{
    // A non-empty name is selected into the init manager's list first, so the redraw below already
    // includes it.
    if (!newProject.isEmpty())
        gb_InitMgr->SelectProject(newProject);
    GwCore* menu = m_frame->child(project::kProjectMenu);
    // Entry i shows the init manager's project i; when the menu is missing nothing is drawn.
    for (int i = 0; menu && i < app::kRecentEntries; ++i)
        ApplFrameMgr::ShowRecentEntry(menu->child(project::kRecentItemPrefix + GwString::number(i)), i,
                                      gb_InitMgr->GetProject(i));
}

void FrameProjectMenu::UpdateProjectItems()
{
    CProject* project = m_frame->Document()->GetProject();
    // The save item names the current project, or gets " " when there is none.
    if (GwCore* save = m_frame->child("ID_PRJ_SAVE"))
        save->set_text(ErrorHandler::GetStr(project::msg::kSaveItem, "SetupInfos", project ? project->GetProjectName() : " "));
    GwCore* members = m_frame->child(project::kMemberMenu);
    if (!project || !members)
        return;
    project->FillMemberMenu(members);
    for (int i = 0; i < members->child_count(); ++i) {
        GwCore* item = members->nth_child(i);
        // Removing the value callbacks first keeps an item that is filled again from carrying the
        // select callback twice.
        item->remove_callbacks(GwCB_VALUE);
        item->add_callback(GwCB_VALUE, GwString(project::kSelectMemberCallback));
    }
}
