#pragma once
// FramePageTree: the page tree docked at the main window's side. It builds the docking container
// and the tree at the first show, keeps the menu toggle "VIEW_DEVICE_TREE" in step with the docked
// frame, and carries the tree's actions: a double click shows the page, the pop-up menu hides a
// page's tab. The frame owns it and hands it the frame itself, through which it reaches the
// window's items and the document's page root; the widgets belong to the window's object tree.

class ApplFrameMgr;
class GwCore;
class GwEvent;
class GwTree;
class GwUD;

class FramePageTree {
public:
    explicit FramePageTree(ApplFrameMgr* frame) : m_frame(frame) {}
    FramePageTree(const FramePageTree&) = delete;
    FramePageTree& operator=(const FramePageTree&) = delete;

    // The placeholder "DockingContainer" becomes a docking container holding the docked frame and
    // its tree, as wide as the stored width.
    void CreateDockingTree();

    // The docked frame shown or hidden: by the menu toggle, or the toggle follows the frame.
    int OnViewDeviceTree(GwCore* w, GwEvent* e, const GwUD& ud);
    // The selected entry's page is shown, unless it is greyed.
    int OnTreeShowDialog(GwCore* w, GwEvent* e, const GwUD& ud);
    // The tree's pop-up: "HIDE" takes the selected page's tab away; as the menu opens, "HIDE" is
    // offered for a page with a tab and "SHOW" for an enabled page.
    int OnTreeHideDialog(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnTreePopupShown(GwCore* w, GwEvent* e, const GwUD& ud);

    GwTree* Tree() const { return m_pcoTree; }
    GwCore* DockingFrame() const { return m_pcoDockingFrame; }

private:
    static void CopyChildrenAndResources(GwCore* source, GwCore* target);

    ApplFrameMgr* m_frame;
    GwCore* m_pcoDockingFrame = nullptr;  // in the window's object tree, which deletes it
    GwTree* m_pcoTree = nullptr;          // in the docking frame
};
