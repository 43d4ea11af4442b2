/*
 * Implements the page handler in two roles. The root, built from a resource file, owns the page
 * list with its parent view first, and creates and deletes the pages. Pages, built by dialog name,
 * own their control views. The root shows pages as tabs in the frame's tab container, ordered by
 * the document's device tree; it records shown pages in a shared history and saves and restores
 * their names. Pages evaluate enable rules, open the shared pop-up menus, run button commands
 * through one shared handler and sync values with the device.
 */
#include "pages/CDlgHandler.h"

#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "core/InitMgr.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTree.h"
#include "pages/CCommandHandler.h"
#include "pages/CStringStack.h"
#include "pages/PageConstants.h"
#include "pages/PageFactory.h"
#include "pages/RuleInterpreter.h"
#include "views/CDocumentSeam.h"
#include "views/EwScaledCtrlVw.h"
#include "views/HelpManager.h"
#include "views/ViewCallbacks.h"

#include <vector>

using namespace pages;

// Shared history of shown page ids, limited to kHistorySize entries: OnPageShown pushes and
// OnBackButton pops.
CStringStack g_PageHistory(kHistorySize);

namespace {

// The pop-up menus outlive every root; a kit reset (tests) deletes them, so each is reloaded when
// its object is gone.
struct SharedPopup {
    const char* name;
    // Not owned here; it is used only while alive points to true.
    GwCore* menu = nullptr;
    // Token from the menu's alive_token. When it is missing or false, sharedPopup returns null and
    // LoadSharedPopups loads the menu again.
    std::shared_ptr<bool> alive;
};
SharedPopup g_aPopups[] = {{kCtrlPopup, nullptr, nullptr}, {kViewPopup, nullptr, nullptr}, {kTreePopup, nullptr, nullptr}};

GwCore* sharedPopup(const char* name)
{
    for (SharedPopup& popup : g_aPopups)
        if (GwString(popup.name) == name)
            return popup.alive && *popup.alive ? popup.menu : nullptr;
    return nullptr;
}

std::unique_ptr<CCommandHandler>& commandHandlerSlot()
{
    // One handler is shared by every page. It is created lazily by the dialog-name constructor or
    // CommandHandler and replaced by ResetCommandHandler.
    static std::unique_ptr<CCommandHandler> handler;
    return handler;
}

// The direct child of that name (tab pages are the container's children; widgets inside a tab
// may bear any name).
GwCore* directChild(GwCore* parent, const GwString& name)
{
    // A null parent ends the loop at once and gives null.
    for (int i = 0; parent && i < parent->child_count(); ++i)
        if (GwCore* c = parent->nth_child(i); c && c->id() == name)
            return c;
    return nullptr;
}

GwString firstLine(const GwString& text)
{
    GwString copy = text;
    // The token is taken from a copy, so the caller's text stays unchanged; the result is
    // everything before the first newline.
    return copy.nextToken("\n");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// construction

CDlgHandler::CDlgHandler(EwRepository* repository, const GwString& resourceFile, const GwFuncDesc* table,
                         GwCore* parent, CDocumentSeam* document)
    : m_bRoot(true)
{
    // Root constructor: the parent view built from the resource file is element 0 of the page
    // list, which HasPages, GetParentDialog and DeletePages rely on.
    m_pRepository = repository;
    m_pDocument = document;
    m_pFuncDesc = table;
    m_sResourceFile = resourceFile;
    m_pcoParent = parent;
    m_pPageList = new DynVwPtrArray(10, 10);
    auto* parentView = new GwView(kParentDialog, resourceFile.c_str(), table, parent, repository, document);
    m_pPageList->append(parentView);
    // An invalid description only shows an error; the view stays in the list, and HasPages then
    // reports false.
    if (!parentView->is_valid())
        ErrorHandler::show_error(kInvalidDescription);
}

CDlgHandler::CDlgHandler(const GwString& dialogName, GwCore* parent, EwRepository* repository, CDocumentSeam* document)
    : GwView(dialogName.c_str(), parent, repository, document)
{
    // Page constructor: the dialog seen here is kept with its alive token, so OwnDialog can later
    // tell whether it still exists and TabPage can tell it apart from a tab.
    m_sDialogName = dialogName;
    m_pcoOwnDialog = dialog();
    if (m_pcoOwnDialog)
        m_pOwnDialogAlive = m_pcoOwnDialog->alive_token();
    // Each new page reloads any shared pop-up whose menu has gone.
    LoadSharedPopups();
    if (!commandHandlerSlot())
        commandHandlerSlot() = std::make_unique<CCommandHandler>();
}

CDlgHandler::~CDlgHandler()
{
    // A root only deletes its pages; the control-view and tab teardown below applies to pages.
    if (m_bRoot) {
        DeletePages();
        return;
    }
    // The control views go before the tab page that holds their widgets.
    for (EwCtrlVw*& ctrlVw : m_aCtrlVw) {
        // The pointer used by the pop-ups is cleared when it names a view being deleted.
        if (m_pcoPopUpCallCtrlVw == ctrlVw)
            m_pcoPopUpCallCtrlVw = nullptr;
        delete ctrlVw;
        ctrlVw = nullptr;
    }
    m_aCtrlVw.clear();
    GwCore* tab = TabPage();
    uninstall();
    // As in DeletePages, the show and hide callbacks are removed first, so taking the tab away
    // cannot read or store through this page.
    if (tab) {
        tab->remove_callbacks(GwCB_SHOW);
        tab->remove_callbacks(GwCB_HIDE);
        delete tab;
    }
    // The own dialog's view pointer is cleared only while that dialog is alive and still points to
    // this handler.
    if (GwCore* own = OwnDialog(); own && own->user_data().typed_pointer<GwView>() == this)
        SET_VIEW_IN(own, nullptr);
}

void CDlgHandler::LoadSharedPopups()
{
    for (SharedPopup& popup : g_aPopups) {
        // A menu that is still alive is kept; dead menus and menus never loaded are loaded again
        // under the application frame.
        if (popup.alive && *popup.alive)
            continue;
        popup.menu = gw_def_mgr()->load(popup.name, ErrorHandler::AppFrm());
        // A failed load leaves no token, so the next page tries again.
        popup.alive = popup.menu ? popup.menu->alive_token() : nullptr;
    }
}

CCommandHandler* CDlgHandler::CommandHandler()
{
    // Creates the shared handler on first use, so the result is never null.
    if (!commandHandlerSlot())
        commandHandlerSlot() = std::make_unique<CCommandHandler>();
    return commandHandlerSlot().get();
}

void CDlgHandler::ResetCommandHandler()
{
    // The old handler goes with its commands; the new one is filled by whichever factory is
    // installed at that moment.
    commandHandlerSlot() = std::make_unique<CCommandHandler>();
}

// ---------------------------------------------------------------------------------------------
// the root

bool CDlgHandler::CreatePages(EwRepository* repository)
{
    // Only a root that still has a page list creates pages.
    if (!m_pPageList || !m_bRoot)
        return false;
    m_pRepository = repository;
    for (const PageFactoryRow& row : kPageFactory) {
        // Each page gets the root's dialog as parent and shares the root's list. The list follows
        // the order of kPageFactory, with the auto-setup finish page appended last.
        CDlgHandler* page = row.create(repository, row.dialogName, m_pDocument, dialog());
        page->m_pPageList = m_pPageList;
        page->m_pRoot = this;
        m_pPageList->append(page);
    }
    m_pPageList->append(CreateAutoSetupFinish(repository, m_pDocument, dialog()));
    return true;
}

void CDlgHandler::RebindPages(EwRepository* repository)
{
    if (!m_pPageList || !m_bRoot)
        return;
    // The root's own repository is replaced, then that of every view in the list, the parent view
    // included.
    SetRepo(repository);
    for (GwView* view : *m_pPageList)
        if (view)
            view->SetRepo(repository);
}

void CDlgHandler::DeletePages()
{
    if (!m_pPageList)
        return;
    // The tab buttons' callbacks carry this root, so they are removed before the pages go.
    ReleaseTabButtons();
    // Taking a tab off makes another one active: no page may read or store from here on (the
    // repository may be gone already).
    for (GwView* view : *m_pPageList)
        if (auto* page = dynamic_cast<CDlgHandler*>(view))
            if (GwCore* tab = page->TabPage()) {
                tab->remove_callbacks(GwCB_SHOW);
                tab->remove_callbacks(GwCB_HIDE);
            }
    // The parent dialog is fetched before the views are deleted, because it is reached through the
    // parent view.
    GwView* parentView = m_pPageList->at(0);
    GwCore* parentDialog = parentView ? parentView->dialog() : nullptr;
    if (parentView)
        gw_def_mgr()->unuse(parentView->usedCGW());
    for (GwView*& view : *m_pPageList) {
        // Each slot is nulled after deletion, element 0 (the parent view) first.
        delete view;
        view = nullptr;
    }
    delete parentDialog;  // loaded under the main frame by the root, which alone keeps it
    delete m_pPageList;
    m_pPageList = nullptr;
}

bool CDlgHandler::ReadAll()
{
    // A missing page list counts as success; the result is true on every path.
    if (!m_pPageList)
        return true;
    const UnitSettingScope unit;
    // Views without a repository are not read.
    for (GwView* view : *m_pPageList)
        if (view && view->GetRepo())
            view->lesen();
    // A page that a rule disabled takes no part in the display.
    for (GwView* view : *m_pPageList) {
        auto* page = dynamic_cast<CDlgHandler*>(view);
        // For a page, its own dialog is checked, even after its content moved into a tab; other
        // views use their dialog.
        GwCore* own = page ? page->OwnDialog() : (view ? view->dialog() : nullptr);
        if (!own || own->is_enabled())
            continue;
        own->set_considered(false);
        // If the page already has a tab, the tab is taken out of the display as well.
        if (GwCore* tab = page ? page->TabPage() : nullptr)
            tab->set_considered(false);
    }
    return true;
}

bool CDlgHandler::StoreActivePage()
{
    GwCore* tabs = TabContainer();
    GwCore* active = tabs ? tabs->active_tab() : nullptr;
    // Only the page of the active tab is stored, found through the tab's user data.
    GwView* view = active ? active->user_data().typed_pointer<GwView>() : nullptr;
    if (view)
        view->speichern();
    return true;
}

bool CDlgHandler::ReadActivePage()
{
    GwCore* tabs = TabContainer();
    GwCore* active = tabs ? tabs->active_tab() : nullptr;
    GwView* view = active ? active->user_data().typed_pointer<GwView>() : nullptr;
    // Unlike StoreActivePage, a view without a repository is skipped.
    if (view && view->GetRepo())
        view->lesen();
    return true;
}

bool CDlgHandler::HasPages() const
{
    // Any page answers through its root. The result is true only when the parent view exists and
    // its description is valid.
    const DynVwPtrArray* list = Root() ? Root()->m_pPageList : nullptr;
    return list && list->at(0) && list->at(0)->is_valid();
}

GwCore* CDlgHandler::GetParentDialog() const
{
    return HasPages() ? Root()->m_pPageList->at(0)->dialog() : nullptr;
}

EwExtraCommands* CDlgHandler::GetExtraCommands() const
{
    // The search runs from the root, so any page can reach the extras page.
    const CDlgHandler* page = FindPageByName(kExtrasPage);
    return page ? page->ExtraCommands() : nullptr;
}

void CDlgHandler::ClearExtraCommands()
{
    if (!m_pPageList)
        return;
    for (GwView* view : *m_pPageList)
        if (auto* page = dynamic_cast<CDlgHandler*>(view); page && page->GetDialogName() == kExtrasPage)
            if (EwExtraCommands* extras = page->ExtraCommands())
                extras->clear_extras();
}

void CDlgHandler::DisableInAllPages(const char* childName)
{
    if (!m_pPageList)
        return;
    for (GwView* view : *m_pPageList)
        if (view)
            view->EnableChild(childName, 0);
}

CDlgHandler* CDlgHandler::FindPageByName(const GwString& name) const
{
    const DynVwPtrArray* list = Root() ? Root()->m_pPageList : nullptr;
    if (!list)
        return nullptr;
    // The first page with that dialog name wins. The parent view is a plain GwView, so the
    // dynamic_cast skips it.
    for (GwView* view : *list)
        if (auto* page = dynamic_cast<CDlgHandler*>(view); page && page->GetDialogName() == name)
            return page;
    return nullptr;
}

CDlgHandler* CDlgHandler::Root() const
{
    // A page returns m_pRoot, which CreatePages sets.
    if (m_bRoot)
        return const_cast<CDlgHandler*>(this);
    return m_pRoot;
}

GwCore* CDlgHandler::TabContainer() const
{
    // The tab container is looked up by name on the application frame; the result is null when
    // either of them is missing.
    return ErrorHandler::AppFrm() ? ErrorHandler::AppFrm()->child(kTabContainer) : nullptr;
}

GwCore* CDlgHandler::OwnDialog() const
{
    // Null once the own dialog has been destroyed, although the pointer itself is kept.
    return m_pOwnDialogAlive && *m_pOwnDialogAlive ? m_pcoOwnDialog : nullptr;
}

GwCore* CDlgHandler::TabPage() const
{
    GwCore* d = dialog();
    // A page counts as tabbed only when dialog() is no longer its own dialog and is a tab page.
    return d && d != OwnDialog() && d->is_a(GwTABPAGE_CLASS) ? d : nullptr;
}

// ---------------------------------------------------------------------------------------------
// the page tree

namespace {

void addTreeEntries(GwCore* container, GwTreeEntry* under)
{
    // Mirrors the container's children recursively as tree entries. Each entry holds the child's
    // id as user data, which FindTreeEntry and TabOrderOf compare with page names.
    for (int i = 0; i < container->child_count(); ++i) {
        GwCore* child = container->nth_child(i);
        if (!child)
            continue;
        GwString icon;
        // g_PageIcons ends with the marker "EndOfList"; a bitmap that is not in the table leaves
        // the icon empty.
        for (int k = 0; GwString(g_PageIcons[k]) != "EndOfList"; ++k)
            if (child->bitmap() == g_PageIcons[k]) {
                icon = g_PageIcons[k];
                break;
            }
        GwTreeEntry* entry = under->append(child->text(), GwUD(child->id()), icon);
        // The tree's menu, when the family file has one (its items belong to the frame).
        entry->set_popup(sharedPopup(kTreePopup));
        addTreeEntries(child, entry);
    }
}

}  // namespace

void CDlgHandler::FillPageTree(GwTree* tree)
{
    (void)tree;  // the entries go under the document's device entry, wherever its tree is
    // Nothing is added without a device entry or without the kAllDialogs container in the parent
    // dialog.
    GwTreeEntry* device = m_pDocument ? m_pDocument->GetDeviceEntry() : nullptr;
    GwCore* parentDialog = GetParentDialog();
    GwCore* all = parentDialog ? parentDialog->child(kAllDialogs) : nullptr;
    if (device && all)
        addTreeEntries(all, device);
}

GwTreeEntry* CDlgHandler::FindTreeEntry(const GwString& name) const
{
    GwTreeEntry* device = m_pDocument ? m_pDocument->GetDeviceEntry() : nullptr;
    GwTreeEntry* found = nullptr;
    if (device)
        device->walk([&](GwTreeEntry* entry) {
            if (!found && entry->user_data().text() == name)
                found = entry;
        });
    return found;
}

void CDlgHandler::SetTreeEntryColour(const GwString& name, bool enabled)
{
    GwTreeEntry* entry = FindTreeEntry(name);
    if (!entry)
        return;
    // The entry and its direct children take the colour; deeper entries keep theirs.
    const char* colour = enabled ? kColourEnabled : kColourDisabled;
    entry->set_text_colour(colour);
    for (int i = 0; i < entry->child_count(); ++i)
        entry->nth_child(i)->set_text_colour(colour);
}

// ---------------------------------------------------------------------------------------------
// tabs

int CDlgHandler::TabOrderOf(const GwString& name, GwCore* tabs, bool* found) const
{
    *found = false;
    // Counts, in tree-walk order, the entries before the named one that already have a tab; that
    // count is the new tab's position. Example: entries A, B and C, with tabs open for A and C,
    // give B the order 1.
    int order = 0;
    GwTreeEntry* device = m_pDocument ? m_pDocument->GetDeviceEntry() : nullptr;
    // Without a device entry, found stays false, so ShowDialog shows nothing.
    if (!device)
        return 0;
    device->walk([&](GwTreeEntry* entry) {
        if (*found)
            return;
        const GwString page = entry->user_data().text();
        if (page == name)
            *found = true;
        else if (directChild(tabs, page))
            ++order;
    });
    return order;
}

void CDlgHandler::ReleaseTabButtons()
{
    GwCore* tabs = TabContainer();
    // Only the callbacks are removed; the buttons stay on the container.
    for (const char* name : {kCloseButton, kBackButton})
        if (GwCore* button = directChild(tabs, name))
            button->remove_callbacks(GwCB_ACTIVATE);
}

// The buttons sit on the tab container, outside every page: their callbacks carry the root.
void CDlgHandler::EnsureTabButtons(GwCore* tabs)
{
    struct TabButton {
        const char* name;
        int x;
        const char* bitmap;
        GwCallbackFunc callback;
    };
    const TabButton buttons[] = {{kCloseButton, kCloseButtonX, kCloseBitmap, &CDlgHandler::CloseButton_CB},
                                  {kBackButton, kBackButtonX, kBackBitmap, &CDlgHandler::BackButton_CB}};
    for (const TabButton& tab : buttons) {
        GwCore* button = directChild(tabs, tab.name);
        // A button is created once and reused. Its callback is replaced on every call, so it
        // carries the current root.
        if (!button) {
            button = new GwCore(GwKind::Button, tab.name, tabs);
            button->move(tab.x, kTabButtonY);
            button->resize(kTabButtonSize, kTabButtonSize);
            button->set_button_type(kFlatButtonType);
            button->set_bitmap(tab.bitmap);
            button->set_style(kFlatButtonStyle);
            button->show();
        }
        GwUD root;
        root.set_typed(this);
        // Removing first keeps a single activate callback per button.
        button->remove_callbacks(GwCB_ACTIVATE);
        button->add_callback(GwCB_ACTIVATE, tab.callback, root);
    }
}

void CDlgHandler::ShowDialog(const GwString& name)
{
    // Pages forward to the root, which holds the page list and sets up the tabs.
    CDlgHandler* root = Root();
    if (root && root != this) {
        root->ShowDialog(name);
        return;
    }
    GwCore* tabs = TabContainer();
    // A root whose pages were deleted shows nothing.
    if (!tabs || !m_pPageList)
        return;
    tabs->set_indent(kTabIndent);
    EnsureTabButtons(tabs);
    for (GwView* view : *m_pPageList) {
        auto* page = dynamic_cast<CDlgHandler*>(view);
        // Only pages with a dialog and exactly this name are handled.
        if (!page || !page->dialog() || page->GetDialogName() != name)
            continue;
        bool found = false;
        const int order = TabOrderOf(name, tabs, &found);
        if (!found)
            return;  // a page without tree entry is never shown
        // found means that an entry with this name exists in the same tree, so the entry is used
        // without a null check.
        GwTreeEntry* entry = FindTreeEntry(name);
        entry->select();
        GwCore* tab = directChild(tabs, name);
        if (!tab) {
            // A new tab is inserted at the tree position found above and titled with the entry's
            // text. The dialog's first child moves into it, and the page is installed on the tab.
            tab = tabs->create_tab_page(name, order, entry->text(), true);
            if (GwCore* content = page->dialog()->first_child()) {
                content->reparent(tab);
                content->set_border(false);
            }
            page->install(tab);
            tab->add_callback(GwCB_SHOW, &CDlgHandler::PageShown_CB);
            tab->add_callback(GwCB_HIDE, &CDlgHandler::PageHidden_CB);
            // Help uses the help id of the same-named child of the parent dialog, or an empty id
            // when there is none.
            GwCore* description = GetParentDialog() ? GetParentDialog()->child(name) : nullptr;
            tab->add_callback(GwCB_HELP, GwString("HelpManager::ContextHelp"),
                              GwUD(description ? description->help_id() : GwString()));
            tab->set_focusable(true);
            tab->activate();
        } else {
            // An existing tab, perhaps taken out of the display by ClosePage, is made considered
            // again and activated.
            tab->set_focusable(true);
            tab->activate();
            tab->set_considered(true);
            tab->activate();
        }
        // AddPopupCallback runs on every child of the page each time it is shown.
        page->dialog()->walk_through_children([](GwCore* c) { AddPopupCallback(c, nullptr); });
    }
}

int CDlgHandler::OnShowDialog(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    // Only the first line of the user data names the page.
    ShowDialog(firstLine(ud.text()));
    return 1;
}

void CDlgHandler::ClosePage(const GwString& name)
{
    // Only known pages are closed. Their tree entry and everything below it are deselected and
    // collapsed, and the tab stays but leaves the display.
    if (!FindPageByName(name))
        return;
    if (GwTreeEntry* entry = FindTreeEntry(name)) {
        entry->deselect();
        entry->walk([](GwTreeEntry* below) { below->deselect(); });
        if (entry->is_expanded())
            entry->expand(false);
    }
    if (GwCore* tab = directChild(TabContainer(), name))
        tab->set_considered(false);
}

int CDlgHandler::OnPageShown(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The shown tab's user data points to the page's view, which reads its values on every
    // showing.
    GwView* view = w ? w->user_data().typed_pointer<GwView>() : nullptr;
    if (view)
        view->lesen();
    // Size is checked before the push, so the first page shown disables kBackButton and later
    // pages enable it.
    EnableChild(kBackButton, g_PageHistory.Size() > 0 ? 1 : 0);
    // A full history records nothing more.
    if (!g_PageHistory.IsFull() && w)
        g_PageHistory.Push(w->id());
    return 1;
}

int CDlgHandler::OnPageHidden(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Stored even while a guarded callback runs: skipping it would lose the page's edits.
    if (GwView* view = w ? w->user_data().typed_pointer<GwView>() : nullptr)
        view->speichern();
    return 1;
}

int CDlgHandler::OnCloseButton(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The button sits on the tab container, so its parent is the tab strip.
    GwCore* tabs = w ? w->parent() : nullptr;
    GwCore* active = tabs ? tabs->active_tab() : nullptr;
    if (!active)
        return 1;
    if (CDlgHandler* root = Root())
        root->ClosePage(active->id());
    // The closed page's tab stays but is no longer considered, and the previous tab becomes
    // active.
    tabs->activate_previous_tab();
    return 1;
}

int CDlgHandler::OnBackButton(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    GwCore* tabs = w ? w->parent() : nullptr;
    if (!tabs || !tabs->active_tab() || g_PageHistory.Size() == 0)
        return 1;
    // The top of the history is the current page; when it is the only entry, it is pushed back and
    // nothing changes.
    const GwString current = g_PageHistory.Pop();
    if (g_PageHistory.Size() == 0) {
        g_PageHistory.Push(current);
        return 1;
    }
    // The previous page is popped as well, since showing it pushes it again when its tab's show
    // callback runs.
    const GwString previous = g_PageHistory.Pop();
    if (CDlgHandler* root = Root())
        root->ShowDialog(previous);
    return 1;
}

std::vector<GwString> CDlgHandler::ShownPages() const
{
    std::vector<GwString> names;
    const DynVwPtrArray* list = Root() ? Root()->m_pPageList : nullptr;
    GwCore* tabs = TabContainer();
    if (!list || !tabs)
        return names;
    // Starts at 1 to skip the parent view; only tabs under the current container that are still
    // considered are listed.
    for (int i = 1; i < list->size(); ++i) {
        auto* page = dynamic_cast<CDlgHandler*>(list->at(i));
        if (!page || !page->dialog())
            continue;
        if (GwCore* tab = page->TabPage(); tab && tab->parent() == tabs && tab->is_considered())
            names.push_back(page->GetDialogName());
    }
    return names;
}

void CDlgHandler::SaveShownPages()
{
    if (!TabContainer())
        return;  // no tab strip: the list of the last run stays
    GwString text;
    // Each name is followed by ";", so pages A and B give "A;B;".
    for (const GwString& name : ShownPages())
        text += name + ";";
    gb_InitMgr->WriteReg(kLastShown, text);
}

void CDlgHandler::RestoreShownPages()
{
    const GwString text = gb_InitMgr->ReadReg(kLastShown, kDefaultShown);
    const int count = text.fieldCount(";");
    // Every saved page is shown in order, then the first one again, so that it ends up active.
    for (int i = 0; i < count; ++i)
        ShowDialog(text.field(i, ";"));
    if (count > 0)
        ShowDialog(text.field(0, ";"));
}

void CDlgHandler::ShowFrontPage()
{
    const GwString text = gb_InitMgr->ReadReg(kLastShown, kDefaultShown);
    // Only the first saved page is shown.
    if (text.fieldCount(";") > 0)
        ShowDialog(text.field(0, ";"));
}

// ---------------------------------------------------------------------------------------------
// every page

// ---------------------------------------------------------------------------------------------
// binding helpers

EwCtrlVw* CDlgHandler::BindMillimetres(const char* widget)
{
    return Bind<EwScaledEdtBtn>(widget, 25.4, "mm", "inch", 2, 1.0);
}

EwCtrlVw* CDlgHandler::BindHundredthMillimetres(const char* widget)
{
    return Bind<EwScaledEdtBtn>(widget, 2540.0, "1/100mm", "inch", 4, 1.0);
}

bool CDlgHandler::WidgetIs(const char* widget, GwKind kind) const
{
    GwCore* w = child(widget);
    return w && w->is_a(kind);
}

bool CDlgHandler::WidgetIsExactly(const char* widget, GwKind kind) const
{
    GwCore* w = child(widget);
    return w && w->is_exactly(kind);
}

void CDlgHandler::SetFriendOnLast(EwFriendViewFunc function)
{
    // Applies to the most recently added control view; an empty list changes nothing.
    if (m_aCtrlVw.size() > 0)
        m_aCtrlVw.at(m_aCtrlVw.size() - 1)->SetFriendViewFunc(function, this);
}

GwString CDlgHandler::DeviceName() const
{
    CDevRepoIf* device = m_pDocument ? m_pDocument->GetInterface() : nullptr;
    // Empty when there is no document or no device interface.
    return device ? device->GetDeviceName() : GwString();
}

void CDlgHandler::MoveChildBy(const char* childName, int dx, int dy)
{
    if (GwCore* c = child(childName)) {
        int x = 0;
        int y = 0;
        // The move is relative to the current position; a missing child is ignored, as it is in
        // ResizeChildBy.
        c->position(&x, &y);
        c->move(x + dx, y + dy);
    }
}

void CDlgHandler::ResizeChildBy(const char* childName, int dx, int dy)
{
    if (GwCore* c = child(childName)) {
        int width = 0;
        int height = 0;
        c->dimension(&width, &height);
        c->resize(width + dx, height + dy);
    }
}

// ---------------------------------------------------------------------------------------------
// rules

void CDlgHandler::EnableDisable(GwCore* w, const GwString& rules)
{
    RuleActions actions;
    // The value a rule compares is the control view's text, or the widget's own value when it has
    // no view; for a combo box, the text becomes its item position.
    actions.currentValue = [this](GwCore* fired) {
        EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(fired);
        GwString current = ctrlVw ? ctrlVw->value() : GwString::number(fired->value());
        if (fired->is_a(GwKind::ComboBox))
            current = GwString::number(fired->item_position(current));
        return current;
    };
    actions.enableChild = [this](const GwString& name, bool enable) { EnableChild(name.c_str(), enable ? 1 : 0); };
    actions.enableDialog = [this](const GwString& pageName, bool enable) { EnableDialog(pageName, enable); };
    actions.startTimer = [this](const GwString& name) { StartTimer(name); };
    // A rule block goes to the command interpreter together with the widget that fired.
    actions.runBlock = [](GwCore* fired, const GwString& block) { interprete_command(fired, nullptr, GwUD(), block, 1); };
    RunRules(actions, w, rules);
}

void CDlgHandler::StartTimer(const GwString& childName)
{
    if (GwCore* c = child(childName.c_str()))
        c->start_timer(kRuleTimerMs);
}

void CDlgHandler::EnableDialog(const GwString& pageName, bool enable)
{
    // An empty page name changes nothing.
    if (pageName.isEmpty())
        return;
    CDlgHandler* root = Root();
    // The page's description under the root dialog, its tab when there is one, the button "BT "
    // plus the page name on this page, and the tree colour all follow the new state.
    if (GwCore* view = root ? root->dialog() : nullptr)
        if (GwCore* pageDialog = view->child(pageName))
            pageDialog->set_enabled(enable);
    if (CDlgHandler* page = FindPageByName(pageName))
        if (GwCore* tab = page->TabPage())
            tab->set_enabled(enable);
    EnableChild(("BT " + pageName).c_str(), enable ? 1 : 0);
    if (root)
        root->SetTreeEntryColour(pageName, enable);
}

// ---------------------------------------------------------------------------------------------
// pop-ups

std::vector<ControlParam> CDlgHandler::ControlParamsOf(GwView& page)
{
    return page.ControlParams();
}

GwString CDlgHandler::PopupInfoText(EwCtrlVw* ctrlVw, EwRepository* repository)
{
    if (!ctrlVw)
        return {};
    // Builds each parameter's label followed by the shown value in device form, separating several
    // ids with spaces; text longer than kInfoTextMax is cut and ends in "...".
    const GwString shown = ctrlVw->value();
    auto deviceForm = [&](const GwString& id) {
        // The profile value serves as scratch, as the range check does; the value and the changed
        // flag of the parameter stay untouched, and the profile value goes back as it was stored
        // (setting its device form again would change its letters or padding, or be refused).
        EwType* type = repository ? repository->GetTypePtr(id) : nullptr;
        if (!type)
            return GwString();
        const GwString saved = type->stored_prf_value();
        // A value the type refuses gives an empty device form.
        const GwString raw = type->set_prf_value(shown, false) ? type->prf_value_str(true) : GwString();
        type->restore_prf_value(saved);
        return raw;
    };
    auto label = [](GwString id) {
        // Ids containing kNoName lose their last kNoNameSuffix characters, and never go below an
        // empty string.
        if (id.contains(kNoName))
            id.truncate(std::max(0, id.length() - kNoNameSuffix));
        return id;
    };
    GwString text;
    if (ctrlVw->IsMultiple()) {
        for (int i = 0; i < ctrlVw->NrOfMultiples(); ++i) {
            const GwString id = ctrlVw->MultipleID(i);
            text += label(id) + deviceForm(id) + " ";
        }
    } else {
        const GwString id = ctrlVw->DataBaseID();
        text = label(id) + deviceForm(id);
    }
    if (text.length() > kInfoTextMax)
        text = text.left(kInfoTextMax) + "...";
    return text;
}

void CDlgHandler::OpenCtrlVwPopup()
{
    EwCtrlVw* ctrlVw = m_pcoPopUpCallCtrlVw;
    // No view, or a view with kNoPopupId, opens no menu.
    if (!ctrlVw || ctrlVw->id() == kNoPopupId)
        return;
    if (m_pDocument)
        m_pDocument->SetCurrentCtrlVw(ctrlVw);
    GwCore* menu = sharedPopup(kCtrlPopup);
    if (!menu)
        return;
    // Quick info is offered only when the control has a tooltip.
    if (GwCore* quickInfo = menu->child(kQuickInfoItem))
        quickInfo->set_enabled(ctrlVw->control() && !ctrlVw->control()->tip().isEmpty());
    // A temporary item carrying the info text exists only for this run of the menu and is deleted
    // afterwards.
    auto* item = new GwCore(GwKind::Item, kInfoItem, menu);
    item->set_text(PopupInfoText(ctrlVw, m_pRepository));
    item->set_font(kInfoFont);
    ctrlVw->HighLight();
    menu->run_popup();
    ctrlVw->ResetHighLight();
    item->hide();
    delete item;
}

void CDlgHandler::OpenVwMgrPopup()
{
    // The view's controls are highlighted for the menu's run; without a view, the menu still
    // opens.
    GwView* view = GetViewMgrFromCtrl(m_pcoPopUpCallCtrlVw);
    if (m_pDocument)
        m_pDocument->SetCurrentCtrlVw(m_pcoPopUpCallCtrlVw);
    if (view)
        view->HighLightControls();
    if (GwCore* menu = sharedPopup(kViewPopup))
        menu->run_popup();
    if (view)
        view->ResetHighLightControls();
}

// ---------------------------------------------------------------------------------------------
// callbacks

int CDlgHandler::OnContextHelp(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    HelpManager::ContextHelp(m_pcoPopUpCallCtrlVw);
    return 1;
}

int CDlgHandler::OnQuickInfo(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    HelpManager::QuickHelp(m_pcoPopUpCallCtrlVw);
    return 1;
}

int CDlgHandler::OnRunCommand(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    GwCallbackGuard guard;
    if (!guard.entered() || !w)
        return 1;
    // Our files give the command as the user data; a button without one is named after it.
    const GwString text = ud.text().isEmpty() ? w->id() : firstLine(ud.text());
    // The command receives this page. Its result is not passed on: the callback returns 1.
    CommandHandler()->RunCommand(this, text);
    return 1;
}

namespace {

// One step of the sync exchange: up to kSyncTries telegrams while connected, acknowledged when
// the answer (or, after a "TT=" notice, the next telegram) contains the expected text.
struct SyncStep {
    bool acknowledged = false;
    bool error = false;
};

// Tries up to kSyncTries times and ends once the answer is acknowledged or the device is no longer
// connected; with stopOnError, it also ends after an error answer. An answer without the expected
// text but with errorMark is an error.
SyncStep syncStep(CDevRepoIf* device, const GwString& telegram, const GwString& expected, const GwString& errorMark,
                  bool stopOnError)
{
    SyncStep step;
    for (int attempt = 0; attempt < kSyncTries && !step.acknowledged && device->ConnectionState() == kConnected;
         ++attempt) {
        // Checked at the top, so the error of the last attempt is still returned.
        if (stopOnError && step.error)
            break;
        GwString answer = device->Command(telegram, true);
        // When the direct answer lacks the expected text but carries "TT=", the next received
        // telegram is examined instead.
        if (!answer.contains(expected) && answer.contains("TT="))
            answer = device->Receive();
        if (answer.contains(expected))
            step.acknowledged = true;
        else if (answer.contains(errorMark))
            step.error = true;
    }
    return step;
}

}  // namespace

int CDlgHandler::OnSyncData(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(w);
    CDevRepoIf* device = m_pDocument ? m_pDocument->GetInterface() : nullptr;
    // Only a connected device, a repository and a control view take part.
    if (!ctrlVw || !device || !m_pRepository || device->ConnectionState() != kConnected)
        return 1;
    const GwString shown = ctrlVw->value();
    std::vector<GwString> ids;
    if (ctrlVw->IsMultiple())
        for (int i = 0; i < ctrlVw->NrOfMultiples(); ++i)
            ids.push_back(ctrlVw->MultipleID(i));
    else
        ids.push_back(ctrlVw->DataBaseID());
    // A value the repository refuses is shown in red and never sent.
    for (const GwString& id : ids)
        if (!m_pRepository->set_value(id, shown, false)) {
            ctrlVw->HighLightError();
            return 0;
        }
    // SetTimeout returns the timeout it replaces. That value is doubled for the exchange and
    // restored at the end; for example, 500 becomes 1000 during the sync.
    const unsigned long previous = device->SetTimeout(kSyncProbeTimeout);
    device->SetTimeout(previous * 2);
    ctrlVw->HighLight();
    ctrlVw->set_value(shown);

    bool error = false;
    // Step one sends "13" and waits for "13"; an "ERR" answer stops before any write.
    SyncStep mode = syncStep(device, "13", "13", "ERR", true);
    error = mode.error;
    if (!error)
        for (const GwString& id : ids) {
            GwString name = id;
            if (name.contains(kNoName))
                name.truncate(std::max(0, name.length() - kNoNameSuffix));
            // Each write sends "3", the name and the repository's value, and is acknowledged by
            // "3" plus the name's first two letters. Example: name "AB12" with value "7" sends
            // "3AB127" and expects "3AB".
            const GwString telegram = "3" + name + m_pRepository->value(id, true);
            const SyncStep write = syncStep(device, telegram, "3" + name.left(2), "3ERR", true);
            // A write that reports an error or runs out of tries ends the loop.
            error = error || write.error || !write.acknowledged;
            if (error)
                break;
        }
    // The last step sends "11" even after an error, without stopping on error answers; a missing
    // acknowledgement fails the sync.
    const SyncStep back = syncStep(device, "11", "11", "ERR", false);
    if (!back.acknowledged)
        error = true;
    // The timeout and the highlight are undone on every path past the repository check.
    device->SetTimeout(previous);
    ctrlVw->ResetHighLight();
    return error ? 0 : 1;
}

int CDlgHandler::OnClose(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // 1 only when a document exists and CloseFile succeeds.
    return m_pDocument && m_pDocument->CloseFile() ? 1 : 0;
}

int CDlgHandler::ShowDialog_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnShowDialog>(w, e, ud);
}
int CDlgHandler::PageShown_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnPageShown>(w, e, ud);
}
int CDlgHandler::PageHidden_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnPageHidden>(w, e, ud);
}
int CDlgHandler::CloseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // The close and back buttons carry the root in their user data, set by EnsureTabButtons; a
    // missing root does nothing.
    CDlgHandler* root = ud.typed_pointer<CDlgHandler>();
    return root ? root->OnCloseButton(w, e, ud) : 1;
}
int CDlgHandler::BackButton_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    CDlgHandler* root = ud.typed_pointer<CDlgHandler>();
    return root ? root->OnBackButton(w, e, ud) : 1;
}
int CDlgHandler::ContextHelp_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Unlike most other callbacks, the help and quick-info callbacks call the member directly,
    // without ViewTrampoline.
    return OnContextHelp(w, e, ud);
}
int CDlgHandler::QuickInfo_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return OnQuickInfo(w, e, ud);
}
int CDlgHandler::RunCommand_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnRunCommand>(w, e, ud);
}
int CDlgHandler::SyncData_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnSyncData>(w, e, ud);
}
int CDlgHandler::Close_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<CDlgHandler, &CDlgHandler::OnClose>(w, e, ud);
}
