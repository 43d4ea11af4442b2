/*
 * Drives the one-character editor. Init picks where the result goes, fills the field from the
 * target widget or the repository, and rebuilds the list from the process-wide copy of all rows
 * less the parameter's exceptions. A typed character in range, or a press on a list row, replaces
 * the field's whole text. OK writes it to the target or the repository; Cancel hides the dialog
 * and writes the saved start text back to the target. Each write to the target first checks its
 * liveness token, so a widget destroyed while the dialog is open is skipped.
 */
#include "views/NorvCharDialogMgr.h"

#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "views/EditorSupport.h"
#include "views/ViewConstants.h"
#include "views/ViewCallbacks.h"

// Shared by every instance and filled from the first list Init finds. SetChars deletes exception
// rows from the widget itself, so later Inits must rebuild from this copy rather than re-read the
// widget.
std::unique_ptr<DynGwStringPtrArray> NorvCharDialogMgr::m_papszAll;

NorvCharDialogMgr::NorvCharDialogMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document,
                                     GwCore* parent)
    : GwView(dialogName.c_str(), parent, repository, document)
{
    // Kept so that each Init appends the control's id to the original title rather than to a
    // previous one, and the destructor can restore it.
    if (dialog())
        m_sSavedTitle = dialog()->title();
}

NorvCharDialogMgr::~NorvCharDialogMgr()
{
    if (dialog())
        dialog()->set_title(m_sSavedTitle);
}

int NorvCharDialogMgr::Init(EwCtrlVw* control, bool direct, GwCore* target)
{
    if (!control || !control->control() || !dialog())
        return 0;
    GwCore* list = child(views::kEditorList);
    GwCore* field = child(views::kEditorField);
    m_sCtrlName = control->id();
    dialog()->set_title(m_sSavedTitle + m_sCtrlName);
    m_sParamName = control->DataBaseID();
    // An explicit target wins; direct mode without one uses the control's own widget; otherwise
    // the target is null and OK writes to the repository under the parameter name.
    m_pcoTarget = target ? target : (direct ? control->control() : nullptr);
    // Taken now so OnOK and OnCancel can tell whether the target still exists.
    m_pTargetAlive = m_pcoTarget ? m_pcoTarget->alive_token() : nullptr;
    editors::TakeHelpTopic(dialog(), control->control());
    if (field) {
        editors::ClearRefused(field);
        // Only direct mode with a target keeps a start text for Cancel; a target given without
        // direct mode still starts the field from the repository.
        if (direct && m_pcoTarget) {
            m_sStartText = m_pcoTarget->text();
            field->set_text(m_sStartText);
        } else {
            field->set_text(m_pRepository ? m_pRepository->value(m_sParamName, false) : GwString());
        }
    }
    if (!list || !list->is_a(GwMULTICOLUMNLIST_CLASS))
        return 0;
    if (!m_papszAll)
        FetchChars(list);
    SetChars(list);
    return 1;
}

void NorvCharDialogMgr::FetchChars(GwCore* list)
{
    m_papszAll = std::make_unique<DynGwStringPtrArray>(views::kCharTableSize, views::kCharTableGrowth);
    for (int row = 0; row < list->item_count(); ++row)
        m_papszAll->appendString(list->item_text(row));
}

void NorvCharDialogMgr::SetChars(GwCore* list)
{
    list->delete_all_items();
    for (const GwString* row : *m_papszAll)
        list->add_item(row ? *row : GwString());
    const DynGwStringPtrArray* exceptions = m_pRepository ? m_pRepository->Exception(m_sParamName) : nullptr;
    if (!exceptions)
        return;
    for (const GwString* excluded : *exceptions) {
        const int row = excluded ? list->item_position_column0(*excluded) : -1;
        if (row >= 0)
            list->delete_item(row);
    }
}

int NorvCharDialogMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return 1;
}

int NorvCharDialogMgr::OnKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !e || w->id() != views::kEditorField)
        return 0;
    if (e->key() == GwKEY_F1)
        return 1;
    if (e->key_pressed() && e->is_char_key() && e->key_text().length() == 1) {
        // Converted through unsigned char so bytes above 127 compare as 128..255 rather than as
        // negatives.
        const int c = static_cast<unsigned char>(e->key_text()[0]);
        if (c >= views::kFirstTypedChar && c <= views::kLastTypedChar)
            w->set_text(e->key_text());
    }
    return 0;
}

int NorvCharDialogMgr::OnButton(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // A click is a press and a release; the press picks.
    if (!w || !e || !w->is_a(GwMULTICOLUMNLIST_CLASS) || !e->pressed())
        return 1;
    const int row = w->locate(e->x(), e->y());
    GwCore* field = w->frame_child(views::kEditorField);
    // Column 0 of the row under the pointer becomes the field's text; a press outside the rows
    // gives a negative row and changes nothing.
    if (row >= 0 && field)
        field->set_text(w->item_text(row, 0));
    return 1;
}

int NorvCharDialogMgr::OnOK(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* field = child(views::kEditorField)) {
        const GwString text = field->text();
        // Target mode never consults the repository and cannot be refused; a dead target is
        // skipped silently and the dialog still hides.
        if (m_pcoTarget) {
            if (m_pTargetAlive && *m_pTargetAlive)
                m_pcoTarget->set_text(text);
        } else if (!m_pRepository || !m_pRepository->set_value(m_sParamName, text, false)) {
            editors::MarkRefused(field);
            return 1;
        }
    }
    dialog()->hide();
    return 1;
}

int NorvCharDialogMgr::OnCancel(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (dialog())
        dialog()->hide();
    if (m_pcoTarget && m_pTargetAlive && *m_pTargetAlive)
        m_pcoTarget->set_text(m_sStartText);
    return 0;
}

int NorvCharDialogMgr::Button_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<NorvCharDialogMgr, &NorvCharDialogMgr::OnButton>(w, e, ud);
}
int NorvCharDialogMgr::OK_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<NorvCharDialogMgr, &NorvCharDialogMgr::OnOK>(w, e, ud); }
int NorvCharDialogMgr::Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<NorvCharDialogMgr, &NorvCharDialogMgr::OnCancel>(w, e, ud);
}
