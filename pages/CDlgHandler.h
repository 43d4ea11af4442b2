#pragma once
// CDlgHandler: a parameter page, and the page root of a device family.
//
// A page is a GwView on one named dialog of the family's resource file; its subclass binds the
// dialog's children to control views (BindRows). The root is the same class built with the
// root constructor: it registers the family file with its callback table, holds the page list
// that every page of the family shares (the parent view on "ParentDialog" first, then the pages
// of the factory, then the auto-setup result dialog), builds the page tree from "AllDialogs" and
// shows pages as tabs of the main frame's "ID_TAB".
//
// The rule texts of the family file (user data of the key, enable/disable and timer callbacks)
// reach EnableDisable, which runs them through the rule interpreter (RuleInterpreter.h) on this page.

#include "views/GwView.h"

#include <memory>
#include <vector>

class CCommandHandler;
struct ControlParam;
class EwExtraCommands;
class GwTree;
class GwTreeEntry;

// One binding row of a page: the widget (= parameter) names and the control-view kind with its
// arguments, in the compact form of data/tools/pagebindings.txt ("AFW,ADD SE").
struct PageBindingRow {
    const char* dialogName;
    const char* rows;
};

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
    void DeletePages();
    bool ReadAll();
    bool StoreActivePage();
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
    void SetTreeEntryColour(const GwString& name, bool enabled);
    // The dialog names of the pages whose tab is on the strip, in page-list order.
    std::vector<GwString> ShownPages() const;
    // The page of that dialog name (pages without dialog included), null when none.
    CDlgHandler* FindPageByName(const GwString& name) const;

    // ---- every page
    void MoveChildBy(const char* childName, int dx, int dy);
    void ResizeChildBy(const char* childName, int dx, int dy);
    // Binds the dialog's children named in the rows; a row whose widget the dialog lacks is skipped.
    void BindRows(const char* rows);
    EwExtraCommands* ExtraCommands() const { return m_pExtraCommands.get(); }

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

private:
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
    std::unique_ptr<EwExtraCommands> m_pExtraCommands;  // only the "Edit Extras" page has them
};

// The icons of the page tree, by name, ending with "EndOfList".
extern const char* const g_PageIcons[];
