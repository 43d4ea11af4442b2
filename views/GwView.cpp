/*
 * Links one dialog widget to the control views that show its parameters, and to the repository
 * (and optionally the document) behind them. install stores the dialog, its alive token and this
 * view in the widget's user data, so kit callbacks can find the view again by walking up from any
 * child. lesen copies repository values into every control view and speichern writes them back.
 * Most handlers call speichern before running an editor dialog and lesen after it, so the editor
 * works on current repository data and the page then shows its result. Control views handed to
 * AddCtrlVw are owned by the view and deleted with it.
 */
#include "views/GwView.h"

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "core/EwExtraCommands.h"
#include "core/EwRepository.h"
#include "core/EwType.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"
#include "kit/GwRcMgr.h"
#include "platform/NetworkInterfaces.h"
#include "views/CDocumentSeam.h"
#include "views/ListDlgMgr.h"
#include "views/NorvCharDialogMgr.h"
#include "views/NorvForMaskMgr.h"
#include "views/NorvStrDialogMgr.h"
#include "views/ViewCallbacks.h"
#include "views/ViewConstants.h"

#include <algorithm>
#include <iterator>

bool GwView::_CBactive = false;
// The control view whose popup was last opened. It is static, so it is shared by every view; the
// destructor nulls it when it deletes that control view.
EwCtrlVw* GwView::m_pcoPopUpCallCtrlVw = nullptr;

namespace {

// Null-safe: a null event is never a key event.
bool isKeyEvent(const GwEvent* e)
{
    return e && e->reason() == GwCB_KEY;
}

// The release of a key whose press already acted.
bool isKeyReleaseOnly(const GwEvent* e)
{
    return isKeyEvent(e) && e->key_released() && !e->key_pressed();
}

// For example, isKeyIn(e, {GwKEY_TAB}) is true only for a key event whose key is Tab; other events
// give false.
bool isKeyIn(const GwEvent* e, std::initializer_list<int> keys)
{
    return isKeyEvent(e) && std::find(keys.begin(), keys.end(), e->key()) != keys.end();
}

bool isRightButtonPress(const GwEvent* e)
{
    return e && e->right_button() && e->pressed();
}

// Widgets whose user data may carry a GwView: tab pages and any frame.
bool holdsView(const GwCore* w)
{
    return w->is_a(GwTABPAGE_CLASS) || w->is_frame();
}

// A narrower set than holdsView: only tab pages and dialog frames. GetViewMgrFromCtrl uses it.
bool holdsDialogView(const GwCore* w)
{
    return w->is_a(GwTABPAGE_CLASS) || w->is_a(GwDIALOGFRAME_CLASS);
}

// The walk starts at w itself, so a widget counts as its own ancestor.
bool isAncestorOf(const GwCore* ancestor, const GwCore* w)
{
    for (const GwCore* p = w; p; p = p->parent())
        if (p == ancestor)
            return true;
    return false;
}

// For "Page2\nmore" this gives "Page2"; text with no newline comes back whole.
GwString firstLine(const GwString& text)
{
    const int end = text.find('\n');
    return end < 0 ? text : text.left(end);
}

// The PC's own IPv4 addresses, loopback left out.
DynGwStringPtrArray localAddresses()
{
    DynGwStringPtrArray addresses(10, 10);
    for (const std::string& address : platform::localIPv4Addresses())
        addresses.appendString(GwString(address));
    return addresses;
}

}  // namespace

// ---- construction

GwView::GwView() = default;

// Loads the dialog without a parent, and only for a non-empty name; otherwise the view stays
// unbound.
GwView::GwView(const char* dialogName, EwRepository* repository) : m_pRepository(repository)
{
    if (dialogName && *dialogName)
        LoadDialog(dialogName, nullptr);
}

// With asIs the view binds the given widget itself. Otherwise it binds a copy held in
// m_pcoOwnedCopy, so the copy lives and dies with the view. A null dialog leaves the view unbound.
GwView::GwView(GwCore* dialog, bool asIs, EwRepository* repository, CDocumentSeam* document)
    : m_pRepository(repository), m_pDocument(document)
{
    if (!dialog)
        return;
    if (asIs) {
        install(dialog);
        return;
    }
    m_pcoOwnedCopy.reset(gw_def_mgr()->copy(dialog, nullptr));
    install(m_pcoOwnedCopy.get());
}

// Loads only when both a name and a parent are given.
GwView::GwView(const char* dialogName, GwCore* parent, EwRepository* repository, CDocumentSeam* document)
    : m_pcoParent(parent), m_sDialogName(dialogName), m_pRepository(repository), m_pDocument(document)
{
    if (dialogName && *dialogName && parent)
        LoadDialog(dialogName, parent);
}

// The resource file is switched only when it is non-empty and use succeeds, and the function table
// is registered only then. The dialog is loaded in any case, from whichever resource file is
// current.
GwView::GwView(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, EwRepository* repository,
               CDocumentSeam* document)
    : m_sDialogName(dialogName), m_sResourceFile(resourceFile), m_pFuncDesc(table), m_pRepository(repository),
      m_pDocument(document)
{
    if (!dialogName || !*dialogName)
        return;
    if (resourceFile && *resourceFile && gw_def_mgr()->use(resourceFile) && table)
        gw_def_mgr()->use_func_desc(table);
    LoadDialog(dialogName, nullptr);
}

// Stricter than the constructor without a parent: a missing name, file or table, or a failed use,
// leaves the view unloaded and unbound.
GwView::GwView(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
               EwRepository* repository, CDocumentSeam* document)
    : m_pcoParent(parent), m_sDialogName(dialogName), m_sResourceFile(resourceFile), m_pFuncDesc(table),
      m_pRepository(repository), m_pDocument(document)
{
    if (!dialogName || !*dialogName || !resourceFile || !*resourceFile)
        return;
    if (!gw_def_mgr()->use(resourceFile) || !table)
        return;
    gw_def_mgr()->use_func_desc(table);
    LoadDialog(dialogName, parent);
}

// Control views are owned here. The shared popup pointer is cleared before its target is deleted,
// and the dialog is unbound last.
GwView::~GwView()
{
    for (EwCtrlVw*& ctrlVw : m_aCtrlVw) {
        if (m_pcoPopUpCallCtrlVw == ctrlVw)
            m_pcoPopUpCallCtrlVw = nullptr;
        delete ctrlVw;
        ctrlVw = nullptr;
    }
    m_aCtrlVw.clear();
    uninstall();
}

void GwView::LoadDialog(const char* dialogName, GwCore* parent)
{
    // A failed load gives null, so install returns false and the view stays unbound.
    install(gw_def_mgr()->load(dialogName, parent, views::kLoadFlag));
}

// Takes ownership of the control view, which the destructor deletes; a null pointer is ignored and
// returned as is.
EwCtrlVw* GwView::AddCtrlVw(EwCtrlVw* ctrlVw)
{
    if (ctrlVw)
        m_aCtrlVw.append(ctrlVw);
    return ctrlVw;
}

// ---- binding to the kit

bool GwView::install(GwCore* widget)
{
    // Does not unbind an earlier dialog; set_view_obj does that before calling here. The alive
    // token lets dialog() report null once the kit deletes the widget.
    if (!widget)
        return false;
    m_pcoDialog = widget;
    m_pDialogAlive = widget->alive_token();
    SET_VIEW_IN(widget, this);
    return true;
}

bool GwView::uninstall()
{
    // Clears the user data only while it still points to this view. A dialog the kit deleted
    // yields null from dialog(), and one that another view took over keeps that view.
    if (GwCore* d = dialog(); d && d->user_data().typed_pointer<GwView>() == this)
        SET_VIEW_IN(d, nullptr);
    m_pcoDialog = nullptr;
    m_pDialogAlive.reset();
    return true;
}

bool GwView::set_view_obj(GwCore* widget)
{
    if (m_pcoDialog)
        uninstall();
    return install(widget);
}

void GwView::SET_VIEW_IN(GwCore* widget, GwView* view)
{
    if (widget)
        widget->set_ud_typed(view);
}

GwView* GwView::GET_VIEW_FROM(GwCore* widget)
{
    // Walks from the widget itself up through its parents. The first tab page or frame carrying a
    // GwView wins, so a control in nested frames gets the innermost view.
    for (GwCore* w = widget; w; w = w->parent())
        if (holdsView(w))
            if (GwView* view = w->user_data().typed_pointer<GwView>())
                return view;
    return nullptr;
}

GwView* GwView::GetViewMgrFromCtrl(GwCore* widget)
{
    // The loop needs a parent, so the topmost widget is never asked for a view.
    for (GwCore* w = widget; w && w->parent(); w = w->parent())
        if (holdsDialogView(w))
            if (GwView* view = w->user_data().typed_pointer<GwView>())
                return view;
    return nullptr;
}

GwView* GwView::GetViewMgrFromCtrl(EwCtrlVw* ctrlVw)
{
    return ctrlVw ? GetViewMgrFromCtrl(ctrlVw->control()) : nullptr;
}

GwCore* GwView::dialog() const
{
    // Null when never bound, after uninstall, or once the kit cleared the alive token.
    return m_pDialogAlive && *m_pDialogAlive ? m_pcoDialog : nullptr;
}

GwCore* GwView::child(const char* name) const
{
    GwCore* d = dialog();
    if (!d || !name || !*name)
        return nullptr;
    return d->find(name);
}

GwRcMgr* GwView::get_resource_mgr()
{
    return gw_def_mgr();
}

// ---- bulk operations

bool GwView::lesen()
{
    // Every control view is read even after a failure: ReadControl comes first in the && so it is
    // never short-circuited. The result is true only when all reads showed their values.
    bool result = true;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw)
            result = ReadControl(ctrlVw) && result;
    return result;
}

bool GwView::ReadControl(EwCtrlVw* ctrlVw)
{
    const GwString name = ctrlVw ? ctrlVw->DataBaseID() : GwString();
    // A parameter the repository does not know gives false and leaves the control untouched.
    if (!m_pRepository || !m_pRepository->GetTypePtr(name))
        return false;
    const GwString v = m_pRepository->value(name, false);
    // Counts as shown only when the control accepted the value and its widget displays that value.
    const bool shown = ctrlVw->ReadValue(v) && ShowsAsItStands(ctrlVw, name, v);
    // A device value the profile cannot hold stays on the device through its extra command line,
    // which a download sends after the groups: that value is the one the control stands for.
    if (const GwString kept = KeptByExtraCommand(name); !kept.isEmpty()) {
        // When an extra command keeps the value, the control view records that value as not shown,
        // and the read counts as failed.
        ctrlVw->NoteRead(kept, false);
        return false;
    }
    ctrlVw->NoteRead(v, shown);
    return shown;
}

GwString GwView::KeptByExtraCommand(const GwString& name) const
{
    // With no document, no extra commands or no command lines, nothing is kept.
    EwExtraCommands* extras = m_pDocument ? m_pDocument->GetExtraCommands() : nullptr;
    const DynGwStringPtrArray* lines = extras ? extras->item_list() : nullptr;
    if (!lines || lines->isEmpty())
        return {};
    Parser parser;
    const GwString kept = parser.value_in_commands(m_pRepository, *lines, name);
    if (kept.isEmpty())
        return {};
    // The profile value serves as scratch for the check and goes back as it was.
    EwType* parameter = m_pRepository->GetTypePtr(name);
    const GwString held = parameter->stored_prf_value();
    // Tries the command value as the profile value. It is restored right after, whatever the
    // outcome.
    const bool taken = m_pRepository->set_prf_value(name, kept, true);
    parameter->restore_prf_value(held);
    // A value the profile accepts is not reported as kept; only a rejected value comes back.
    return taken ? GwString() : kept;
}

bool GwView::ShowsAsItStands(const EwCtrlVw* ctrlVw, const GwString& name, const GwString& v) const
{
    const GwCore* widget = ctrlVw->control();
    // A field of its own shows the text itself, converted for display where its view converts.
    if (!widget || widget->is_a(GwKind::Edit) || widget->is_a(GwKind::Text) || widget->is_a(GwKind::ComboBox) ||
        widget->is_a(GwKind::SpinButton))
        return true;
    // Reads back what the widget shows; an exact match needs no repository check.
    const GwString back = ctrlVw->value();
    if (back == v)
        return true;
    // Another form of the same value ("08" for "8") is the same once the repository converted it;
    // the profile value serves as scratch and goes back as it was.
    EwType* parameter = m_pRepository->GetTypePtr(name);
    const GwString held = parameter->stored_prf_value();
    const bool taken = m_pRepository->set_prf_value(name, back, false);
    const bool same = taken && m_pRepository->prf_value(name, true) == m_pRepository->value(name, true);
    // The restore runs whether or not set_prf_value took the value, so the check leaves the
    // profile as it was.
    parameter->restore_prf_value(held);
    return same;
}

bool GwView::speichern()
{
    bool result = true;
    // Without a repository, Store is never called and every control view counts as failed.
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        if (!ctrlVw)
            continue;
        // What the user did not touch goes back as it came (the control view knows).
        result = m_pRepository && ctrlVw->Store(*m_pRepository) && result;
    }
    return result;
}

bool GwView::leeren()
{
    bool result = true;
    // Empties each control by giving it an empty value.
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw)
            result = ctrlVw->set_value(GwString()) && result;
    return result;
}

bool GwView::Defaults()
{
    bool result = true;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        if (!ctrlVw)
            continue;
        // The repository's default is chosen for each control view; without a repository an empty
        // value is chosen.
        const GwString v = m_pRepository ? m_pRepository->Default(ctrlVw->DataBaseID(), false) : GwString();
        result = ctrlVw->ChooseValue(v) && result;
    }
    return result;
}

bool GwView::AddItems(EwRepository* repository)
{
    bool result = true;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw)
            result = ctrlVw->AddItems(repository) && result;
    return result;
}

bool GwView::CheckRange(GwCore* w, GwEvent* e, EwRepository* repository)
{
    // Here true counts as passing. Only key releases reach the range check; presses, and special
    // keys while pressed, pass unchecked. Non-key events and a null event are always checked.
    if (isKeyEvent(e)) {
        // Checked once per key: a character when it is released, a special key when released.
        if (!e->is_char_key() && e->key_pressed())
            return true;
        if (!e->key_released())
            return true;
    }
    EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(w);
    // A widget without a control view, or a missing repository, gives false. OnCheckToggleArray
    // resets the toggle on that false.
    if (!ctrlVw || !repository)
        return false;
    return ctrlVw->CheckRange(repository);
}

void GwView::HighLightControls()
{
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw)
            ctrlVw->HighLight();
}

void GwView::ResetHighLightControls()
{
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw)
            ctrlVw->ResetHighLight();
}

// ---- finding the control view of a widget

EwCtrlVw* GwView::GetCtrlVwFromCtrl(GwCore* w)
{
    if (!w)
        return nullptr;
    // Name matching is tried before containment in a bound widget.
    if (EwCtrlVw* found = FindCtrlVwByName(w))
        return found;
    return FindCtrlVwByAncestor(w);
}

// A widget whose name contains a control view's name belongs to it (a label "L_LKX" to "LKX"); a
// control view for several parameters is taken at once only when the help ids agree as well.
EwCtrlVw* GwView::FindCtrlVwByName(const GwCore* w)
{
    // Keeps the last name match. A control view for one parameter, or one whose widget's help id
    // matches w's, returns at once.
    EwCtrlVw* remembered = nullptr;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        if (!ctrlVw)
            continue;
        const GwString name = ctrlVw->id();
        if (name.isEmpty()) {
            // A control view with an empty id is reported on every search and skipped.
            ErrorHandler::show_error(views::kCtrlViewArrayError);
            continue;
        }
        if (!w->id().contains(name))
            continue;
        remembered = ctrlVw;
        if (!ctrlVw->IsMultiple() || ctrlVw->control()->help_id() == w->help_id())
            return ctrlVw;
    }
    return remembered;
}

EwCtrlVw* GwView::FindCtrlVwByAncestor(const GwCore* w)
{
    EwCtrlVw* remembered = nullptr;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        if (!ctrlVw)
            continue;
        const GwString name = ctrlVw->id();
        // Resolves the control view's id to a child of the dialog. It matches when w is that child
        // or lies inside it, for example a button within a group named "LKX".
        GwCore* bound = name.isEmpty() ? nullptr : child(name.c_str());
        if (!bound || !isAncestorOf(bound, w))
            continue;
        remembered = ctrlVw;
        if (!ctrlVw->IsMultiple() || ctrlVw->control()->help_id() == w->help_id())
            return ctrlVw;
    }
    return remembered;
}

// ---- children and values by name

int GwView::EnableChild(const char* name, int on)
{
    // Returns 1 when the child was found and set, and 0 otherwise.
    GwCore* d = dialog();
    if (!d)
        return 0;
    GwCore* c = child(name);
    if (!c) {
        // A child missing from the dialog is looked up in the frame of the dialog's parent, such
        // as a frame holding the page this dialog sits in.
        GwCore* frame = d->parent() ? d->parent()->frame() : nullptr;
        c = frame && name ? frame->child(name) : nullptr;
    }
    if (!c)
        return 0;
    c->set_enabled(on != 0);
    return 1;
}

int GwView::ShowChild(const char* name, int on)
{
    GwCore* c = child(name);
    if (!c)
        return 0;
    // Tab pages are not hidden; they are marked as considered or not.
    if (c->is_a(GwTABPAGE_CLASS))
        c->set_considered(on != 0);
    else if (on)
        c->show();
    else
        c->hide();
    return 1;
}

int GwView::ShowAndEnableChild(const char* name, int on)
{
    GwCore* c = child(name);
    if (!c)
        return 0;
    // Showing comes before enabling, and disabling before hiding.
    if (on) {
        c->show();
        c->enable();
    } else {
        c->disable();
        c->hide();
    }
    return 1;
}

GwString GwView::value(const GwString& name) const
{
    // The first control view whose id equals the name answers; no match gives an empty value.
    for (EwCtrlVw* ctrlVw : m_aCtrlVw)
        if (ctrlVw && ctrlVw->id() == name)
            return ctrlVw->value();
    return {};
}

bool GwView::set_value(const GwString& v, const GwString& name)
{
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        if (ctrlVw && ctrlVw->id() == name) {
            // Returns true once a control view matched, whatever ChooseValue returned.
            ctrlVw->ChooseValue(v);
            return true;
        }
    }
    return false;
}

// ---- scripts and child dialogs

void GwView::EnableDisable(GwCore* w, const GwString& script)
{
    // Disabled or null widgets run nothing. Only text starting with "{" is handed to GwInterpret
    // as a script.
    if (!w || !w->is_enabled())
        return;
    if (script.startsWith("{"))
        GwInterpret(w, script);
}

void GwView::ShowDialog(const GwString& name)
{
    // Only a frame child is run. Values are stored before it runs and read afterwards, so it sees
    // current values and the page shows any changes.
    GwCore* frame = child(name.c_str());
    if (!frame || !frame->is_frame())
        return;
    speichern();
    frame->go();
    lesen();
}

// ---- handlers

int GwView::OnKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // OnKey and OnEnableDisable take the same three steps; only the moment the timer stops
    // differs.
    EnableDisable(w, ud.text());
    if (w)
        w->stop_timer();
    CheckRange(w, e, m_pRepository);
    return 1;
}

int GwView::OnEnableDisable(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (w)
        w->stop_timer();
    EnableDisable(w, ud.text());
    CheckRange(w, e, m_pRepository);
    return 1;
}

int GwView::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (w)
        w->stop_timer();
    // Each show first reads all values, then makes sure every child of the dialog has the
    // application popup on button events.
    lesen();
    if (GwCore* d = dialog())
        d->walk_through_children([](GwCore* c) { AddPopupCallback(c, nullptr); });
    return 1;
}

int GwView::AddPopupCallback(GwCore* widget, void* userData)
{
    (void)userData;
    const DXPPopupCallback popup = DXPApplication::OpenPopup_CB();
    // Without an application popup callback nothing is added.
    if (!popup || !widget)
        return 1;
    // Every show walks the children again; one entry per widget is enough.
    for (const GwCallback& callback : widget->callbacks(GwCB_BUTTON))
        if (callback.func == popup)
            return 1;
    // Added only when the loop found no existing entry for this popup, so repeated shows never
    // stack duplicates.
    widget->add_callback(GwCB_BUTTON, popup);
    return 1;
}

int GwView::OnSave(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    speichern();
    return 1;
}

int GwView::OnQuit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Stores first, then hides the frame holding w; the dialog itself is not deleted.
    speichern();
    if (GwCore* frame = w ? w->frame() : nullptr)
        frame->hide();
    return 1;
}

int GwView::OnScrollSlider(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Asking is what makes a slider's control view refresh its value labels.
    if (EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(w))
        (void)ctrlVw->value();
    return 1;
}

int GwView::OnCheckToggleArray(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w)
        return 1;
    // The toggle's parent (the toggle array) is checked with a null event, so no key filtering
    // applies; a failed check sets the toggle to 0.
    if (!CheckRange(w->parent(), nullptr, m_pRepository))
        w->set_value(0);
    return 1;
}

int GwView::OnShowDialog(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    if (w)
        w->stop_timer();
    // The frame to run is named by the first line of the callback's user data text.
    ShowDialog(firstLine(ud.text()));
    return 1;
}

int GwView::OnListKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Anything that is not a key event, and releases of keys already pressed, pass. Insert adds a
    // table item and Delete removes one.
    if (!isKeyEvent(e) || isKeyReleaseOnly(e))
        return 1;
    if (e->key() == GwKEY_INSERT)
        return OnAddTableItem(w, e, ud);
    if (e->key() == GwKEY_DELETE)
        return OnRemoveTableItem(w, e, ud);
    return 1;
}

int GwView::CallAppPopup(GwCore* target, GwEvent* e, const GwUD& ud)
{
    if (const DXPPopupCallback popup = DXPApplication::OpenPopup_CB())
        popup(target, e, ud);
    // Returns 0 after the popup, where most handlers return 1.
    return 0;
}

int GwView::OnCharEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (!m_pRepository || !w)
        return 1;
    GwCore* parent = w->parent();
    // The field counts as part of a container when its parent's id is one of
    // kCharContainerParents, or its grandparent's id is kCharContainerGrandparent.
    const bool container =
        parent && (std::any_of(std::begin(views::kCharContainerParents), std::end(views::kCharContainerParents),
                               [&](const char* name) { return parent->id() == name; }) ||
                   (parent->parent() && parent->parent()->id() == views::kCharContainerGrandparent));
    // For a container, the editor and popup target the parent, and no store or read surrounds the
    // edit.
    GwCore* target = container ? parent : w;
    if (!container)
        speichern();
    if (isRightButtonPress(e))
        return CallAppPopup(target, e, ud);
    // Tab and releases of keys already pressed leave the field alone.
    if (isKeyIn(e, {GwKEY_TAB}) || isKeyReleaseOnly(e))
        return 1;
    // The edited field itself is passed on so the editor can tell which part of the container was
    // hit.
    RunCharEditor(GetCtrlVwFromCtrl(target), container, w);
    if (!container)
        lesen();
    return 0;
}

int GwView::OnStringEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (!m_pRepository || !w)
        return 1;
    // Values are stored on every event reaching here, even one that is then ignored.
    speichern();
    w->stop_timer();
    if (isRightButtonPress(e))
        return CallAppPopup(w, e, ud);
    if (isKeyIn(e, {GwKEY_LEFT, GwKEY_RIGHT, GwKEY_TAB}) || isKeyReleaseOnly(e))
        return 1;
    RunStringEditor(GetCtrlVwFromCtrl(w));
    lesen();
    return 0;
}

int GwView::OnFormatMaskEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (!m_pRepository || !w)
        return 1;
    speichern();
    // The control view is looked up before the popup check, though only the editor uses it.
    EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(w);
    if (isRightButtonPress(e))
        return CallAppPopup(w, e, ud);
    if (isKeyIn(e, {GwKEY_LEFT, GwKEY_RIGHT}) || isKeyReleaseOnly(e))
        return 1;
    RunFormatMaskEditor(ctrlVw);
    lesen();
    return 0;
}

GwCore* GwView::ListOf(GwCore* w, const GwUD& ud)
{
    // Empty user data text means the widget itself is the list. Otherwise the text names a frame
    // child of the dialog, or of w when the view has no dialog.
    if (ud.text().isEmpty())
        return w;
    GwCore* from = dialog() ? dialog() : w;
    return from ? from->frame_child(ud.text()) : nullptr;
}

int GwView::OnListEdit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (w)
        w->stop_timer();
    // Edits w itself; user data text is not used to find another list.
    RunListEditor(w, ListEdit::Edit);
    lesen();
    return 1;
}

int GwView::OnAddTableItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    GwCore* list = ListOf(w, ud);
    // Adding is wrapped in a store and a read, while removing runs bare.
    speichern();
    RunListEditor(list, ListEdit::Add);
    lesen();
    return 1;
}

int GwView::OnRemoveTableItem(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    RunListEditor(ListOf(w, ud), ListEdit::Remove);
    return 1;
}

// The editors run on their dialogs of the library's resource file; a dialog that is not registered
// runs nothing. Init needs the control's widget.
bool GwView::RunCharEditor(EwCtrlVw* ctrlVw, bool container, GwCore* field)
{
    // Every editor needs a control view with a live widget; otherwise nothing runs and false is
    // returned.
    if (!ctrlVw || !ctrlVw->control())
        return false;
    NorvCharDialogMgr editor(m_pRepository, views::kCharEditorDialog, m_pDocument, dialog());
    if (!editor.dialog())
        return false;
    // Only a container gets the field passed; other callers pass null.
    editor.Init(ctrlVw, container, container ? field : nullptr);
    editor.dialog()->go();
    return true;
}

bool GwView::RunStringEditor(EwCtrlVw* ctrlVw)
{
    if (!ctrlVw || !ctrlVw->control())
        return false;
    NorvStrDialogMgr editor(m_pRepository, views::kStringEditorDialog, m_pDocument, dialog());
    if (!editor.dialog())
        return false;
    editor.Init(ctrlVw);
    editor.dialog()->go();
    return true;
}

bool GwView::RunFormatMaskEditor(EwCtrlVw* ctrlVw)
{
    if (!ctrlVw || !ctrlVw->control())
        return false;
    NorvForMaskMgr editor(m_pRepository, views::kFormatMaskEditorDialog, m_pDocument, dialog());
    if (!editor.dialog())
        return false;
    editor.Init(ctrlVw);
    editor.dialog()->go();
    return true;
}

bool GwView::RunListEditor(GwCore* list, ListEdit mode)
{
    if (!list)
        return false;
    ListDlgMgr editor(m_pRepository, views::kListEditorDialog, dialog(), list);
    if (!editor.dialog())
        return false;
    // Edit stops when EditInit fails, and Add always opens the dialog. Remove returns RemoveItem's
    // result and never opens the dialog.
    switch (mode) {
    case ListEdit::Edit:
        if (!editor.EditInit())
            return false;
        break;
    case ListEdit::Add:
        editor.AddInit();
        break;
    case ListEdit::Remove:
        return editor.RemoveItem();
    }
    editor.dialog()->go();
    return true;
}

int GwView::OnDetectLocalIP(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The parameter to set is named by the id of the widget's parent, and that parent is enabled
    // after a choice.
    GwCore* container = w ? w->parent() : nullptr;
    const GwString name = container ? container->id() : GwString();
    const DynGwStringPtrArray addresses = localAddresses();
    speichern();
    // The chooser dialog is loaded under the error handler's parent widget, not under this view's
    // dialog.
    GwCore* chooser = gw_def_mgr()->load(views::kSelectIPDialog, ErrorHandler::GetParent(), views::kLoadFlag);
    if (!chooser)
        return 1;
    if (GwCore* list = chooser->child(views::kSelectIPList)) {
        for (const GwString* address : addresses)
            list->add_item(*address);
        // Only OK with a selected item writes the address into the repository, rereads the page
        // and enables the container.
        if (chooser->go() == views::kAnswerOK && list->any_selected()) {
            if (m_pRepository)
                m_pRepository->set_value(name, list->item_text(list->selected_item()), false);
            lesen();
            if (container)
                container->enable();
        }
    }
    // Freed whenever the load succeeded, even when the list child was missing or the user
    // cancelled.
    gw_def_mgr()->free(views::kSelectIPDialog);
    return 1;
}

int GwView::OnOpenPopup(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // The spin edit button gets no popup; it returns 0.
    if (w && w->id() == views::kSpinEditButton)
        return 0;
    if (isRightButtonPress(e)) {
        // The popup opens for the clicked widget's control view. When none is found, the
        // view-level popup opens instead, with the first control view recorded as the one that
        // called it.
        m_pcoPopUpCallCtrlVw = GetCtrlVwFromCtrl(w);
        if (m_pcoPopUpCallCtrlVw)
            OpenCtrlVwPopup();
        if (!m_pcoPopUpCallCtrlVw && ctrlSize() > 0) {
            m_pcoPopUpCallCtrlVw = m_aCtrlVw.at(0);
            OpenVwMgrPopup();
        }
    }
    return 1;
}

// ---- the kit's callbacks

int GwView::Key_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnKey>(w, e, ud); }
// Each static *_CB is what the kit calls; it hands the call to the matching On* handler through
// ViewTrampoline.
int GwView::Show_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnShow>(w, e, ud); }
int GwView::Save_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnSave>(w, e, ud); }
int GwView::Quit_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnQuit>(w, e, ud); }
int GwView::ScrollSlider_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnScrollSlider>(w, e, ud);
}
int GwView::CheckToggleArray_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnCheckToggleArray>(w, e, ud);
}
int GwView::CharEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnCharEdit>(w, e, ud); }
int GwView::StringEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnStringEdit>(w, e, ud); }
int GwView::FormatMaskEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnFormatMaskEdit>(w, e, ud);
}
int GwView::ListEdit_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnListEdit>(w, e, ud); }
int GwView::ListKey_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnListKey>(w, e, ud); }
int GwView::AddTableItem_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnAddTableItem>(w, e, ud);
}
int GwView::RemoveTableItem_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnRemoveTableItem>(w, e, ud);
}
int GwView::ShowDialog_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnShowDialog>(w, e, ud); }
int GwView::EnableDisable_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnEnableDisable>(w, e, ud);
}
int GwView::DetectLocalIP_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<GwView, &GwView::OnDetectLocalIP>(w, e, ud);
}
int GwView::OpenPopup_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<GwView, &GwView::OnOpenPopup>(w, e, ud); }

// Lists one entry per parameter. A single control view gives its id with its widget's help id. A
// multiple one gives one entry per MultipleID(i), all sharing that help id, so a control view with
// three multiples adds three entries. A widget-less control view gets an empty help id.
std::vector<ControlParam> GwView::ControlParams()
{
    std::vector<ControlParam> params;
    for (EwCtrlVw* ctrlVw : m_aCtrlVw) {
        const GwCore* widget = ctrlVw->control();
        const GwString helpId = widget ? widget->help_id() : GwString();
        if (!ctrlVw->IsMultiple()) {
            params.push_back({ctrlVw->id(), helpId});
            continue;
        }
        for (int i = 0; i < ctrlVw->NrOfMultiples(); ++i)
            params.push_back({ctrlVw->MultipleID(i), helpId});
    }
    return params;
}
