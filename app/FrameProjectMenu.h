#pragma once
// FrameProjectMenu: the main window's project menu and member menu. Its actions open, save, detect
// and transfer the document's project; its items show the recent projects and the open project's
// members. The frame owns it and hands it the frame itself, through which it reaches the document
// and the window's items.

#include "kit/GwString.h"

class ApplFrameMgr;
class GwCore;
class GwEvent;
class GwUD;

class FrameProjectMenu {
public:
    explicit FrameProjectMenu(ApplFrameMgr* frame) : m_frame(frame) {}
    FrameProjectMenu(const FrameProjectMenu&) = delete;
    FrameProjectMenu& operator=(const FrameProjectMenu&) = delete;

    // ---- the actions (guarded: dropped while another action runs)
    int OnNewProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnOpenProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCloseProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSaveProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSaveAsProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSettingsProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDetectProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnDownloadProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnUploadProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStoreEntireProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnStoreSelectedProject(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSelectDevice(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- the items
    // The recent-project items "PROJECT0".."PROJECT9" of "ID_PROJECT", after a separator.
    void CreateRecentProjectItems();
    // The project heads the recent list (when named) and the items show the list.
    void UpdateProjectMenu(const GwString& newProject);
    // The member menu's entries and the save item's text by the open project.
    void UpdateProjectItems();

private:
    ApplFrameMgr* m_frame;
};
