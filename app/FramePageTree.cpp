/*
 * Builds the page tree docked at the frame's side and handles its callbacks. CreateDockingTree
 * swaps the placeholder for a docking container, then creates the docked frame and the tree and
 * registers their callbacks by name. OnViewDeviceTree serves both the menu toggle and the docked
 * frame's own show and hide callbacks, keeping the two in step. The tree handlers read the
 * selected entry: its user-data text is the page name, and a grey entry counts as a disabled page.
 * Every handler returns 1.
 */
#include "app/FramePageTree.h"

#include "app/AppConstants.h"
#include "app/ApplFrameMgr.h"
#include "app/CDeviceDoc.h"
#include "core/InitMgr.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CDlgHandler.h"
#include "pages/PageConstants.h"

int FramePageTree::OnViewDeviceTree(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // Before CreateDockingTree has run there is nothing to show or hide.
    if (!m_pcoDockingFrame)
        return 1;
    GwCore* item = m_frame->child("VIEW_DEVICE_TREE");
    // Called from the menu item: its value decides. Otherwise the call comes from the frame's show
    // or hide callback, and the toggle follows; for example a hide event gives shown false, so the
    // item is set to 0.
    if (w && w == item) {
        if (item->value() != 0)
            m_pcoDockingFrame->show();
        else
            m_pcoDockingFrame->hide();
    } else if (item) {
        // The hide event comes while the frame is still visible: the event says where it goes.
        const bool shown = e ? e->reason() != GwCB_HIDE : m_pcoDockingFrame->is_visible();
        item->set_value(shown ? 1 : 0);
    }
    return 1;
}

int FramePageTree::OnTreeShowDialog(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwTreeEntry* entry = m_pcoTree ? m_pcoTree->selected_entry() : nullptr;
    // A greyed entry stands for a page that cannot be shown, so a double click on it does nothing.
    if (!entry || entry->text_colour() == "grey")
        return 1;
    // An entry with no page name in its user data has no page to show.
    if (CDlgHandler* root = m_frame->Document()->GetPageRoot(); root && !entry->user_data().text().isEmpty())
        root->ShowDialog(entry->user_data().text());
    return 1;
}

namespace {

// Gives the selected entry through the out-parameter and its page name as the result; the entry is
// null and the name empty when nothing is selected or there is no tree.
GwString selectedTreePage(GwTree* tree, GwTreeEntry** entry)
{
    *entry = tree ? tree->selected_entry() : nullptr;
    return *entry ? (*entry)->user_data().text() : GwString();
}

}  // namespace

int FramePageTree::OnTreeHideDialog(GwCore*, GwEvent*, const GwUD&)
{
    GwTreeEntry* entry = nullptr;
    const GwString page = selectedTreePage(m_pcoTree, &entry);
    if (CDlgHandler* root = m_frame->Document()->GetPageRoot(); root && !page.isEmpty())
        root->ClosePage(page);
    return 1;
}

int FramePageTree::OnTreePopupShown(GwCore* w, GwEvent*, const GwUD&)
{
    GwTreeEntry* entry = nullptr;
    const GwString page = selectedTreePage(m_pcoTree, &entry);
    // The items are found in the pop-up that opens (the widget, or the menu above an item).
    GwCore* menu = w;
    // Climbs from the widget until it reaches one holding "HIDE", or the top of the parents.
    while (menu && !menu->child("HIDE") && menu->parent())
        menu = menu->parent();
    GwCore* hide = menu ? menu->child("HIDE") : nullptr;
    GwCore* show = menu ? menu->child("SHOW") : nullptr;
    // Both items are enabled first and then disabled case by case, so with no selected entry both
    // stay enabled.
    if (hide)
        hide->enable();
    if (show)
        show->enable();
    if (!entry)
        return 1;
    // Only a page whose tab is in the tab container can be hidden.
    GwCore* tabs = m_frame->child(pages::kTabContainer);
    GwCore* tab = nullptr;
    // A tab matches when its id equals the page name; if several match, the last one is kept.
    for (int i = 0; tabs && !page.isEmpty() && i < tabs->child_count(); ++i)
        if (tabs->nth_child(i)->id() == page)
            tab = tabs->nth_child(i);
    // "HIDE" is offered only for a tab that is present and considered.
    if (hide && (!tab || !tab->is_considered()))
        hide->disable();
    if (show && entry->text_colour() == "grey")
        show->disable();
    return 1;
}

void FramePageTree::CreateDockingTree()
{
    GwCore* prototype = gw_def_mgr()->load("DockingFrames");
    GwCore* placeholder = m_frame->child("DockingContainer");
    if (!placeholder || !placeholder->parent())
        return;
    // The container takes the placeholder's id and parent, so a lookup of "DockingContainer" finds
    // the container once the placeholder is deleted.
    auto* container = new GwCore(GwKind::DockingContainer, placeholder->id(), placeholder->parent());
    container->set_rectangle(placeholder->rectangle());
    // Children and resources are copied before the placeholder is deleted.
    CopyChildrenAndResources(placeholder, container);
    delete placeholder;
    container->show();  // made after its parent was shown

    GwCore* treeProto = prototype ? prototype->child("ID_TREE") : nullptr;
    // The rectangle comes from the prototype's tree, or a default one when there is none; either
    // way its width is replaced by the stored "DockTreeWidth", which falls back to
    // kDefaultTreeWidth.
    GwRectangle rect = treeProto ? treeProto->rectangle() : GwRectangle{0, 0, app::kDefaultTreeWidth, 0};
    rect.width = gb_InitMgr->ReadReg("DockTreeWidth", app::kDefaultTreeWidth);
    m_pcoDockingFrame = new GwCore(GwKind::DockingFrame, "DockedTree", container);
    m_pcoDockingFrame->set_rectangle(rect);
    m_pcoDockingFrame->show();
    m_pcoTree = new GwTree("TREE_CONTROL", m_pcoDockingFrame);
    // The tree is inset by one pixel on each side: a width of 200 gives a tree at 1,1 that is 198
    // wide.
    m_pcoTree->set_rectangle({1, 1, rect.width - 2, rect.height - 2});
    // Callbacks are bound by name, so the frame's handlers of these names receive the events.
    m_pcoTree->add_callback(GwCB_DEFAULT, GwString("ApplFrameMgr::TreeShowDialog_CB"));
    m_pcoDockingFrame->add_callback(GwCB_HIDE, GwString("ApplFrameMgr::ViewDeviceTree_CB"));
    m_pcoDockingFrame->add_callback(GwCB_SHOW, GwString("ApplFrameMgr::ViewDeviceTree_CB"));
    if (treeProto)
        m_pcoTree->set_background(treeProto->background());
    // The prototype is freed only when it was loaded.
    if (prototype)
        gw_def_mgr()->free("DockingFrames");
}

void FramePageTree::CopyChildrenAndResources(GwCore* source, GwCore* target)
{
    // Children are copied through the definition manager; resources are then copied one by one by
    // name.
    for (int i = 0; i < source->child_count(); ++i)
        gw_def_mgr()->copy(source->nth_child(i), target);
    for (const GwString& name : source->resource_names())
        target->set_resource(name, source->resource(name));
}
