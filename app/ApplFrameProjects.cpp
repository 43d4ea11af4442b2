// ApplFrameMgr: the project menu, the recent projects and the member menu.

#include "app/ApplFrameMgr.h"

#include "app/AppConstants.h"
#include "app/CDeviceDoc.h"
#include "app/CProject.h"
#include "app/ProjectConstants.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"

using namespace project;

// Each project action runs inside guarded, so it is dropped while another guarded action is still
// running, and the handler answers 1 either way.
int ApplFrameMgr::OnNewProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->NewProject(); });
}

int ApplFrameMgr::OnOpenProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_pcoDocument->OpenProject(w); });
}

int ApplFrameMgr::OnCloseProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->CloseProject(); });
}

int ApplFrameMgr::OnSaveProject(GwCore*, GwEvent*, const GwUD&)
{
    // Saving needs an open project, but Refresh runs in both cases, so the title and menus always
    // follow the document afterwards.
    return guarded([this] {
        if (CProject* project = m_pcoDocument->GetProject())
            project->Save();
        Refresh();
    });
}

int ApplFrameMgr::OnSaveAsProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->SaveAsProject(); });
}

int ApplFrameMgr::OnSettingsProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] {
        // The member editor opens only on an open project; as with saving, the window is refreshed
        // whether or not it opened.
        if (CProject* project = m_pcoDocument->GetProject())
            project->EditMembers(false, *m_pcoDocument);
        Refresh();
    });
}

int ApplFrameMgr::OnDetectProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->DetectProject(); });
}

int ApplFrameMgr::OnDownloadProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->DownloadProject(); });
}

int ApplFrameMgr::OnUploadProject(GwCore*, GwEvent*, const GwUD&)
{
    return guarded([this] { m_pcoDocument->UploadProject(); });
}

int ApplFrameMgr::OnStoreEntireProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        // A store needs an open project and a current field. ChooseMenuField takes the field that
        // held the focus before the menu opened, else the last current field on the pages; with
        // neither it tells the user, naming the entry's text without access-key marks, and nothing
        // is stored.
        if (m_pcoDocument->GetProject() && m_pcoDocument->ChooseMenuField(EntryText(w)))
            m_pcoDocument->StoreEntireProject();
    });
}

int ApplFrameMgr::OnStoreSelectedProject(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] {
        if (m_pcoDocument->GetProject() && m_pcoDocument->ChooseMenuField(EntryText(w)))
            m_pcoDocument->StoreSelectedProject();
    });
}

int ApplFrameMgr::OnSelectDevice(GwCore* w, GwEvent*, const GwUD&)
{
    return guarded([this, w] { m_pcoDocument->SelectDevice(w); });
}

void ApplFrameMgr::CreateRecentProjectItems()
{
    GwCore* menu = child(kProjectMenu);
    // Without the project menu no recent items are made, and UpdateProjectMenu later finds none to
    // fill.
    if (!menu)
        return;
    (new GwCore(GwKind::Separator, "ignore", menu))->show();
    // All kRecentEntries items are made hidden and share the open-project callback; the empty name
    // passed next selects no project and only shows the entries already stored.
    for (int i = 0; i < app::kRecentEntries; ++i) {
        auto* item = new GwCore(GwKind::Item, kRecentItemPrefix + GwString::number(i), menu);
        item->add_callback(GwCB_ACTIVATE, GwString(kOpenProjectCallback));
        item->hide();
    }
    UpdateProjectMenu(GwString());
}

void ApplFrameMgr::UpdateProjectMenu(const GwString& newProject)
{
    // A named project is first made the selected one, then every recent item is refilled by index,
    // and ShowRecentEntry hides those whose entry is empty.
    if (!newProject.isEmpty())
        gb_InitMgr->SelectProject(newProject);
    GwCore* menu = child(kProjectMenu);
    for (int i = 0; menu && i < app::kRecentEntries; ++i)
        ShowRecentEntry(menu->child(kRecentItemPrefix + GwString::number(i)), i, gb_InitMgr->GetProject(i));
}

void ApplFrameMgr::UpdateProjectItems()
{
    CProject* project = m_pcoDocument->GetProject();
    // With no open project the save item's text gets " " in place of a name.
    if (GwCore* save = child("ID_PRJ_SAVE"))
        save->set_text(ErrorHandler::GetStr(msg::kSaveItem, "SetupInfos", project ? project->GetProjectName() : " "));
    GwCore* members = child(kMemberMenu);
    if (!project || !members)
        return;
    project->FillMemberMenu(members);
    // The old value callback is removed before the new one is added, so repeated updates leave
    // each member item with one select-member callback.
    for (int i = 0; i < members->child_count(); ++i) {
        GwCore* item = members->nth_child(i);
        item->remove_callbacks(GwCB_VALUE);
        item->add_callback(GwCB_VALUE, GwString(kSelectMemberCallback));
    }
}
