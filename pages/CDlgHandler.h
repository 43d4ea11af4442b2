#pragma once
// CDlgHandler: a parameter page, and the page root of a device family.
//
// A page is a GwView on one named dialog of the family's resource file; its subclass binds the
// dialog's children to control views (the protected Bind helpers). The root is the same class built with the
// root constructor: it registers the family file with its callback table, holds the page list
// that every page of the family shares (the parent view on "ParentDialog" first, then the pages
// of the factory, then the auto-setup result dialog), builds the page tree from "AllDialogs" and
// shows pages as tabs of the main frame's "ID_TAB".
//
// The rule texts of the family file (user data of the key, enable/disable and timer callbacks)
// reach EnableDisable, which runs them through the rule interpreter (RuleInterpreter.h) on this page.

#include "kit/GwCore.h"
#include "views/EwCtrlVw.h"
#include "views/GwView.h"

#include <initializer_list>
#include <utility>

#include <memory>
#include <vector>

class CCommandHandler;
struct ControlParam;
class EwExtraCommands;
class GwTree;
class GwTreeEntry;

class CDlgHandler : public GwView {
public:
    // Root: registers the family's resource file (full path with ".cgw") and the table, loads
    // "ParentDialog" under the parent and starts the shared page list with it.
    CDlgHandler(EwRepository* repository, const GwString& resourceFile, const GwFuncDesc* table, GwCore* parent,
                CDocumentSeam* document);
    // Page: loads the named dialog under the parent (the device view) and joins the root's list.
    CDlgHandler(const GwString& dialogName, GwCore* parent, EwRepository* repository, CDocumentSeam* document);
    ~CDlgHandler() override;

    // ---- the root's operations
    bool CreatePages(EwRepository* repository);
    // The root and every page read and store through this repository from now on (null: nothing);
    // the pages keep their widgets, tabs and tree entries.
    void RebindPages(EwRepository* repository);
    void DeletePages();
    bool ReadAll();
    bool StoreActivePage();
    // The page in front reads the repository again (no other page does).
    bool ReadActivePage();
    bool HasPages() const;
    GwCore* GetParentDialog() const;
    EwExtraCommands* GetExtraCommands() const;
    void ClearExtraCommands();
    void DisableInAllPages(const char* childName);
    DynVwPtrArray* GetPageList() const { return m_pPageList; }
    void FillPageTree(GwTree* tree);
    void ShowDialog(const GwString& name) override;
    virtual void ClosePage(const GwString& name);
    void SaveShownPages();
    void RestoreShownPages();
    // Brings the first page of the shown list to the front, as RestoreShownPages leaves it, for
    // pages that are already on the strip.
    void ShowFrontPage();
    void SetTreeEntryColour(const GwString& name, bool enabled);
    // The dialog names of the pages whose tab is on the strip, in page-list order.
    std::vector<GwString> ShownPages() const;
    // The page of that dialog name (pages without dialog included), null when none.
    CDlgHandler* FindPageByName(const GwString& name) const;

    // ---- every page
    void MoveChildBy(const char* childName, int dx, int dy);
    void ResizeChildBy(const char* childName, int dx, int dy);
    // The extra command lines; only the "Edit Extras" page has them.
    virtual EwExtraCommands* ExtraCommands() const { return nullptr; }

    // ---- rules
    void EnableDisable(GwCore* w, const GwString& rules) override;
    virtual void EnableDialog(const GwString& pageName, bool enable);

    // ---- pop-ups
    void OpenCtrlVwPopup() override;
    void OpenVwMgrPopup() override;
    // The text of the pop-up's "ID_ID" item: identifier and device-form value of each parameter.
    static GwString PopupInfoText(EwCtrlVw* ctrlVw, EwRepository* repository);
    // What a transfer of the page needs of its controls, in the page's order: per control view its
    // parameter, or each of its parameters when it binds several, with the widget's help id.
    static std::vector<ControlParam> ControlParamsOf(GwView& page);

    // ---- handlers
    int OnShowDialog(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnPageShown(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnPageHidden(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnCloseButton(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnBackButton(GwCore* w, GwEvent* e, const GwUD& ud);
    // The control pop-up's help and quick info act on the control the pop-up was opened for; the
    // pop-ups hang under the main frame, which no page owns, so these need no page.
    static int OnContextHelp(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OnQuickInfo(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnRunCommand(GwCore* w, GwEvent* e, const GwUD& ud);
    int OnSyncData(GwCore* w, GwEvent* e, const GwUD& ud);
    // The close of the device view: the document closes the script file; 0 keeps the view.
    int OnClose(GwCore* w, GwEvent* e, const GwUD& ud);

    static int ShowDialog_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int PageShown_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int PageHidden_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int CloseButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int BackButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ContextHelp_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int QuickInfo_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int RunCommand_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int SyncData_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Close_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // The process-wide command handler of the page buttons (created with the first page).
    static CCommandHandler* CommandHandler();
    // A new handler in place of the current one (its commands start with nothing kept).
    static void ResetCommandHandler();

protected:
    // ---- binding helpers of the pages' constructors
    // A control view of class V on the dialog's child of exactly that name, appended to the page's
    // list; null (and nothing appended) when the dialog has no such child.
    template <class V, class... A>
    V* Bind(const char* widget, A&&... args)
    {
        return BindWidget<V>(child(widget), std::forward<A>(args)...);
    }
    // The same on the child of that name inside the container; null without the container.
    template <class V, class... A>
    V* BindIn(GwCore* container, const char* widget, A&&... args)
    {
        return BindWidget<V>(container ? container->child(widget) : nullptr, std::forward<A>(args)...);
    }
    // One control view of class V for each name, in order, each with the same arguments.
    template <class V, class... A>
    void BindEach(std::initializer_list<const char*> widgets, const A&... args)
    {
        for (const char* widget : widgets)
            Bind<V>(widget, args...);
    }
    // A length in mm or inch (the unit setting), and one in 1/100 mm or inch.
    EwCtrlVw* BindMillimetres(const char* widget);
    EwCtrlVw* BindHundredthMillimetres(const char* widget);
    // Whether the dialog's child is of the kind or a subclass of it; ...Exactly: of the kind itself,
    // where a class the resource file names for the widget does not count.
    bool WidgetIs(const char* widget, GwKind kind) const;
    bool WidgetIsExactly(const char* widget, GwKind kind) const;
    // The friend function of the control view appended last; nothing on an empty list.
    void SetFriendOnLast(EwFriendViewFunc function);
    // The model name of the document's device interface, empty without one.
    GwString DeviceName() const;

private:
    template <class V, class... A>
    V* BindWidget(GwCore* widget, A&&... args)
    {
        if (!widget)
            return nullptr;
        auto view = std::make_unique<V>(widget, std::forward<A>(args)...);
        V* bound = view.get();
        AddCtrlVw(view.release());
        return bound;
    }

    bool IsRoot() const { return m_bRoot; }
    CDlgHandler* Root() const;
    GwCore* TabContainer() const;
    GwTreeEntry* FindTreeEntry(const GwString& name) const;
    int TabOrderOf(const GwString& name, GwCore* tabs, bool* found) const;
    void EnsureTabButtons(GwCore* tabs);
    void StartTimer(const GwString& childName);
    static void LoadSharedPopups();
    // The page's own dialog under the device view; its content moves to the tab page when shown.
    GwCore* OwnDialog() const;
    // The tab page the page is installed on once shown, else null.
    GwCore* TabPage() const;
    void ReleaseTabButtons();

    DynVwPtrArray* m_pPageList = nullptr;  // owned by the root, shared by its pages
    bool m_bRoot = false;
    CDlgHandler* m_pRoot = nullptr;  // set by the factory for its pages
    GwCore* m_pcoOwnDialog = nullptr;
    std::shared_ptr<bool> m_pOwnDialogAlive;
};

// The icons of the page tree, by name, ending with "EndOfList".
extern const char* const g_PageIcons[];
