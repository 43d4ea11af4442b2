/*
 * Edits strings shown as token lists. Init shows the repository value without trailing whitespace
 * and lists the parameter's allowed variable codes, each as "identifier|description" from the
 * process-wide tables FetchVarcodes builds once from a separate dialog. Typed printable characters
 * and clicked codes are inserted as tokens at the cursor, and Backspace removes the token before
 * it, with the parameter's length capping the token count. OK stores the field's text. The
 * destructor removes listed rows by identifier and restores the title.
 */
#include "views/NorvStrDialogMgr.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "views/EditorSupport.h"
#include "views/EwScrolledTable.h"
#include "views/ViewConstants.h"
#include "views/ViewCallbacks.h"

// Filled together, so the description at index i belongs to the identifier at index i.
std::unique_ptr<DynGwStringPtrArray> NorvStrDialogMgr::m_papszVarCodeIdent;
std::unique_ptr<DynGwStringPtrArray> NorvStrDialogMgr::m_papszVarCodeDescr;

namespace {

bool takesTypedChar(const GwEvent* e)
{
    // Control and Alt held together are AltGr, which types characters; one of them alone does not.
    return e->is_char_key() && e->key_text().length() == 1 && e->ctrl() == e->alt();
}

}  // namespace

NorvStrDialogMgr::NorvStrDialogMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : GwView(dialogName.c_str(), parent, repository, document)
{
    if (dialog())
        m_sSavedTitle = dialog()->title();
}

NorvStrDialogMgr::~NorvStrDialogMgr()
{
    // Init adds code rows without ever clearing the list, so they are removed here, matched by
    // identifier in column 0; otherwise they would pile up across editors.
    RemoveVarcodes();
    if (dialog())
        dialog()->set_title(m_sSavedTitle);
}

int NorvStrDialogMgr::Init(EwCtrlVw* control)
{
    if (!control || !control->control() || !dialog())
        return 0;
    GwCore* list = child(views::kEditorList);
    GwCore* field = child(views::kEditorField);
    m_sCtrlName = control->id();
    m_sParamName = control->DataBaseID();
    dialog()->set_title(m_sSavedTitle + m_sCtrlName);
    editors::TakeHelpTopic(dialog(), control->control());
    if (field) {
        editors::ClearRefused(field);
        // The display form ends with a blank; without it typing at the end keeps single blanks.
        field->set_text(EraseTrailingWhitespace(m_pRepository ? m_pRepository->value(m_sParamName, false) : GwString()));
        field->set_cursor_position(field->text().length());
    }
    // Fetched before the list check, once per process, since the tables are static.
    if (!m_papszVarCodeIdent)
        FetchVarcodes();
    if (!list || !list->is_a(GwMULTICOLUMNLIST_CLASS))
        return 0;
    // Only codes the parameter's enumeration allows are listed. Empty rows and the no-code entry
    // are skipped, and a code the tables do not describe appears as its bare identifier.
    if (const DynGwStringPtrArray* codes = m_pRepository ? m_pRepository->Enumeration(m_sParamName) : nullptr) {
        for (const GwString* code : *codes) {
            const GwString row = code ? get_var_text(*code) : GwString();
            if (!row.isEmpty() && row != views::kNoCode)
                list->add_item(row, 0);
        }
    }
    return 1;
}

void NorvStrDialogMgr::FetchVarcodes()
{
    m_papszVarCodeIdent = std::make_unique<DynGwStringPtrArray>(views::kVarCodeTableSize, views::kVarCodeTableGrowth);
    m_papszVarCodeDescr = std::make_unique<DynGwStringPtrArray>(views::kVarCodeTableSize, views::kVarCodeTableGrowth);
    GwCore* frame = ErrorHandler::GetParent();
    // The variables dialog goes under the error handler's parent when there is one; it is
    // destroyed on return, after its texts are copied.
    std::unique_ptr<GwView> variables =
        frame ? std::make_unique<GwView>(views::kVarCodeDialog, frame, m_pRepository, m_pDocument)
              : std::make_unique<GwView>(views::kVarCodeDialog, m_pRepository);
    GwCore* container = variables->child(views::kVarCodeContainer);
    // A missing container leaves both tables empty but allocated, so FetchVarcodes is not tried
    // again in this process.
    if (!container)
        return;
    for (int i = 0; i < container->child_count(); ++i) {
        const GwCore* code = container->nth_child(i);
        m_papszVarCodeIdent->appendString(code->id());
        m_papszVarCodeDescr->appendString(code->text());
    }
}

GwString NorvStrDialogMgr::get_var_text(const GwString& ident) const
{
    if (!m_papszVarCodeIdent || ident.isEmpty())
        return ident;
    // Linear search; the first matching identifier wins.
    for (int i = 0; i < m_papszVarCodeIdent->size(); ++i)
        if (m_papszVarCodeIdent->stringAt(i) == ident)
            return CellText(ident) + GwString(views::kCellSeparator) + CellText(m_papszVarCodeDescr->stringAt(i));
    return ident;
}

void NorvStrDialogMgr::RemoveVarcodes()
{
    GwCore* list = child(views::kEditorList);
    if (!list || !m_papszVarCodeIdent)
        return;
    for (const GwString* ident : *m_papszVarCodeIdent) {
        if (!ident)
            continue;
        const int row = list->item_position_column0(*ident);
        if (row >= 0)
            list->delete_item(row);
    }
}

int NorvStrDialogMgr::MaxTokens() const
{
    return m_pRepository ? m_pRepository->length(m_sParamName).toInt() : 0;
}

int NorvStrDialogMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return 1;
}

int NorvStrDialogMgr::OnKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // Releases and other widgets return 1 with nothing changed, as do the arrow and F1 keys below.
    if (!w || !e || w->id() != views::kEditorField || !e->key_pressed())
        return 1;
    const int key = e->key();
    if (key == GwKEY_LEFT || key == GwKEY_RIGHT || key == GwKEY_F1)
        return 1;
    const int pos = w->cursor_position();
    const GwString text = w->text();
    if (takesTypedChar(e)) {
        const int c = static_cast<unsigned char>(e->key_text()[0]);
        // A character is inserted only while the token count is below the parameter's length and
        // its code lies in the typed range, read as unsigned. With length 3, "a b c" takes no
        // more.
        if (token_count(text, " ") < MaxTokens() && c >= views::kFirstTypedChar && c <= views::kLastTypedChar) {
            w->set_text(editors::InsertToken(text, pos, e->key_text()));
            w->set_cursor_position(pos + 2);
        }
        return 1;
    }
    // At position 0 there is no token to delete; DeleteTokenBefore supplies the new cursor.
    if (key == GwKEY_BACKSPACE && pos > 0) {
        int cursor = pos;
        w->set_text(editors::DeleteTokenBefore(text, pos, &cursor));
        w->set_cursor_position(cursor);
    }
    return 1;
}

int NorvStrDialogMgr::OnButton(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // A click is a press and a release; the press picks.
    if (!w || !e || !w->is_a(GwMULTICOLUMNLIST_CLASS) || !e->pressed())
        return 1;
    GwCore* field = w->frame_child(views::kEditorField);
    const int row = w->locate(e->x(), e->y());
    if (!field || row < 0)
        return 1;
    const GwString text = field->text();
    // The same token limit as for typed characters applies.
    if (token_count(text, " ") >= MaxTokens())
        return 1;
    const GwString inserted = editors::InsertToken(text, field->cursor_position(), w->item_text(row, 0));
    field->set_text(inserted);
    // Unlike a typed character, a picked code leaves the cursor at the end of the text.
    field->set_cursor_position(inserted.length());
    return 1;
}

int NorvStrDialogMgr::OnOK(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* field = child(views::kEditorField)) {
        if (!m_pRepository || !m_pRepository->set_value(m_sParamName, field->text(), false)) {
            editors::MarkRefused(field);
            return 1;
        }
    }
    dialog()->hide();
    return 1;
}

int NorvStrDialogMgr::OnCancel(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return editors::CloseWithoutStoring(this);
}

int NorvStrDialogMgr::Button_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<NorvStrDialogMgr, &NorvStrDialogMgr::OnButton>(w, e, ud);
}
int NorvStrDialogMgr::OK_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<NorvStrDialogMgr, &NorvStrDialogMgr::OnOK>(w, e, ud); }
int NorvStrDialogMgr::Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<NorvStrDialogMgr, &NorvStrDialogMgr::OnCancel>(w, e, ud);
}
