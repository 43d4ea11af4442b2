#pragma once
// GwView: the view behind one dialog, frame or tab page of the kit. It loads its dialog by name,
// installs itself as the dialog's user data, remembers the repository and the device document it
// works on and owns the control views that bind the dialog's widgets to parameters. Over them it
// reads (lesen), stores (speichern), clears (leeren), shows defaults (Defaults) and range-checks.
//
// It also receives the kit's events: a resource names "GwView::Key_CB" and the like; the static
// callback finds the view of the widget (GET_VIEW_FROM) and calls the virtual On... member, which
// dialogs replace. The callbacks always forward; only the main program's handlers that must not
// run nested test _CBactive (see GwCallbackGuard).

#include "kit/GwEvent.h"
#include "kit/GwFuncDesc.h"
#include "kit/GwString.h"
#include "kit/GwUD.h"
#include "views/EwCtrlVw.h"

#include <memory>
#include <vector>

class CDocumentSeam;
class EwRepository;
struct ControlParam;
class GwCore;
class GwRcMgr;

class GwView {
public:
    // The callback guard of the main program's handlers; no code of the view layer tests it.
    static bool _CBactive;
    // The control view on which the last context pop-up was asked for.
    static EwCtrlVw* m_pcoPopUpCallCtrlVw;

    GwView();
    // Loads the named dialog without a parent (the name is not kept).
    GwView(const char* dialogName, EwRepository* repository);
    // Installs on an existing dialog, or on the kit's copy of it when asIs is false.
    GwView(GwCore* dialog, bool asIs, EwRepository* repository, CDocumentSeam* document);
    // Loads the named dialog under the parent when both are given.
    GwView(const char* dialogName, GwCore* parent, EwRepository* repository, CDocumentSeam* document);
    // Registers the resource file (and the table, when that worked), then loads the dialog
    // without a parent whether or not the registration worked.
    GwView(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, EwRepository* repository,
           CDocumentSeam* document);
    // Loads the dialog under the parent only when the file registers and a table is given.
    GwView(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
           EwRepository* repository, CDocumentSeam* document);
    // Deletes the control views and uninstalls; the dialog is left to the kit.
    virtual ~GwView();
    // Two views would delete the same control views.
    GwView(const GwView&) = delete;
    GwView& operator=(const GwView&) = delete;

    // ---- bulk operations over the control views
    virtual bool speichern();
    virtual bool lesen();
    // Reads one control view from the repository as lesen does: a value it cannot show is held.
    // False without its parameter or when the value is held.
    bool ReadControl(EwCtrlVw* ctrlVw);
    virtual bool leeren();
    virtual bool Defaults();
    virtual bool CheckRange(GwCore* w, GwEvent* e, EwRepository* repository);
    virtual GwView* FindPage(GwCore* w) { (void)w; return nullptr; }
    virtual bool AddItems(EwRepository* repository);
    virtual EwCtrlVw* GetCtrlVwFromCtrl(GwCore* w);
    virtual void SetDocument(CDocumentSeam* document) { m_pDocument = document; }
    virtual void HighLightControls();
    virtual void ResetHighLightControls();
    virtual EwRepository* GetRepo() { return m_pRepository; }
    // The page's values from now on come from this repository (null: none, the page reads nothing).
    void SetRepo(EwRepository* repository) { m_pRepository = repository; }
    // Hands a "{" script to the kit's interpreter while the widget itself is enabled.
    virtual void EnableDisable(GwCore* w, const GwString& script);
    // Runs a child frame of that name modally, storing before and reading after.
    virtual void ShowDialog(const GwString& name);
    virtual void OpenCtrlVwPopup() {}
    virtual void OpenVwMgrPopup() {}

    // ---- event handlers (widget, event, callback data); the result goes back to the kit
    virtual int OnKey(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnShow(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnSave(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnScrollSlider(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnCheckToggleArray(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnStringEdit(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnFormatMaskEdit(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnListEdit(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnListKey(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnAddTableItem(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnRemoveTableItem(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnShowDialog(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnEnableDisable(GwCore* w, GwEvent* e, const GwUD& ud);
    virtual int OnDetectLocalIP(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- the kit's callbacks (bound by name in the resource files)
    static int Key_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Show_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Save_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Quit_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ScrollSlider_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int CheckToggleArray_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int CharEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int StringEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int FormatMaskEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ListEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ListKey_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int AddTableItem_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int RemoveTableItem_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int ShowDialog_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int EnableDisable_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int DetectLocalIP_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int OpenPopup_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    // ---- binding to the kit
    bool install(GwCore* widget);
    bool uninstall();
    static void SET_VIEW_IN(GwCore* widget, GwView* view);
    // The nearest tab page or frame, the widget included, that holds a view.
    static GwView* GET_VIEW_FROM(GwCore* widget);
    // The nearest dialog frame or tab page that holds a view; a top-level window is never asked.
    static GwView* GetViewMgrFromCtrl(GwCore* widget);
    static GwView* GetViewMgrFromCtrl(EwCtrlVw* ctrlVw);

    // ---- accessors
    GwCore* dialog() const;
    GwCore* child(const char* name) const;
    GwString GetDialogName() const { return m_sDialogName; }
    GwString usedCGW() const { return m_sResourceFile; }
    static GwRcMgr* get_resource_mgr();
    DynEwCtrlVwPtrArray* GetCtrlArray() { return &m_aCtrlVw; }
    // What a transfer of this view needs of its controls, in the view's order: per control view
    // its parameter, or each of its parameters when it binds several, with the widget's help id
    // (a controller reads its channels' names from there).
    std::vector<ControlParam> ControlParams();
    int ctrlSize() const { return m_aCtrlVw.size(); }
    CDocumentSeam* GetDocument() const { return m_pDocument; }
    bool is_valid() const { return dialog() != nullptr; }
    static void ResetCallBackMutex() { _CBactive = false; }

    // Appends a control view that the view then owns; returns it (null stays out).
    EwCtrlVw* AddCtrlVw(EwCtrlVw* ctrlVw);

    // ---- children by name; 1 when found, else 0
    int EnableChild(const char* name, int on);
    int ShowChild(const char* name, int on);
    int ShowAndEnableChild(const char* name, int on);

    // ---- values by the widget name of a control view
    GwString value(const GwString& name) const;
    bool set_value(const GwString& v, const GwString& name);

protected:
    int OnOpenPopup(GwCore* w, GwEvent* e, const GwUD& ud);
    static int AddPopupCallback(GwCore* widget, void* userData);
    bool set_view_obj(GwCore* widget);

    // The editor dialogs. Each runs its editor modally on the control view and answers whether one
    // ran (none when its dialog is not registered).
    virtual bool RunCharEditor(EwCtrlVw* ctrlVw, bool container, GwCore* field);
    virtual bool RunStringEditor(EwCtrlVw* ctrlVw);
    virtual bool RunFormatMaskEditor(EwCtrlVw* ctrlVw);
    enum class ListEdit { Edit, Add, Remove };
    virtual bool RunListEditor(GwCore* list, ListEdit mode);

    GwCore* m_pcoParent = nullptr;
    GwString m_sDialogName;
    GwString m_sResourceFile;
    const GwFuncDesc* m_pFuncDesc = nullptr;
    DynEwCtrlVwPtrArray m_aCtrlVw{10, 10};
    EwRepository* m_pRepository = nullptr;
    CDocumentSeam* m_pDocument = nullptr;

private:
    // Whether the control view shows the value it took as it stands: what it gives back is the
    // same value. A control of buttons or of several fields can take a value it shows only in
    // part (a letter without a button, fewer parts than fields, a number beyond its range).
    bool ShowsAsItStands(const EwCtrlVw* ctrlVw, const GwString& name, const GwString& v) const;
    // The device-form value an extra command line gives the parameter where the profile cannot
    // hold it; empty when none does.
    GwString KeptByExtraCommand(const GwString& name) const;
    void LoadDialog(const char* dialogName, GwCore* parent);
    EwCtrlVw* FindCtrlVwByName(const GwCore* w);
    EwCtrlVw* FindCtrlVwByAncestor(const GwCore* w);
    GwCore* ListOf(GwCore* w, const GwUD& ud);
    int CallAppPopup(GwCore* target, GwEvent* e, const GwUD& ud);

    GwCore* m_pcoDialog = nullptr;
    std::shared_ptr<bool> m_pDialogAlive;   // the kit clears it when it deletes the dialog
    std::unique_ptr<GwCore> m_pcoOwnedCopy;  // the kit's copy of a dialog, made for this view
};

// The guard protocol of handlers that must not run nested: a handler entered while another one
// runs is dropped (entered() is false); otherwise the flag is set until the guard goes.
class GwCallbackGuard {
public:
    GwCallbackGuard() : m_bEntered(!GwView::_CBactive) { GwView::_CBactive = true; }
    ~GwCallbackGuard()
    {
        if (m_bEntered)
            GwView::_CBactive = false;
    }
    GwCallbackGuard(const GwCallbackGuard&) = delete;
    GwCallbackGuard& operator=(const GwCallbackGuard&) = delete;

    bool entered() const { return m_bEntered; }

private:
    bool m_bEntered;
};

// The other side of the protocol: a modal run opened from a guarded handler (its own buttons and
// timers must work) or a close that must not be dropped clears the flag for the scope's time and
// gives the holder its state back on every way out.
class GwCallbackRelease {
public:
    GwCallbackRelease() : m_bWasActive(GwView::_CBactive) { GwView::_CBactive = false; }
    ~GwCallbackRelease() { GwView::_CBactive = m_bWasActive; }
    GwCallbackRelease(const GwCallbackRelease&) = delete;
    GwCallbackRelease& operator=(const GwCallbackRelease&) = delete;

private:
    bool m_bWasActive;
};

// A list of views that does not own them (the pages a frame shows, for instance).
class DynVwPtrArray : public GwDynArray<GwView> {
public:
    explicit DynVwPtrArray(int initialSize = 10, int growthStep = 10) : GwDynArray<GwView>(initialSize, growthStep) {}
};
