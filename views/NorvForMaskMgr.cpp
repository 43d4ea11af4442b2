/*
 * Converts format masks between the stored form, pairs of digits run together and possibly closed
 * by the closing marker, and the edit form, the same pairs separated by blanks. Init shows
 * EditForm of the repository value. OnKey lets the text grow only by digits through withDigit,
 * pads a lone digit when a blank is typed, and deletes the token before the cursor on Backspace,
 * with half the parameter's length as the limit on pairs. OnOK turns the field back through
 * StoredForm, adds the closing marker when the result is shorter than the parameter, and writes
 * it.
 */
#include "views/NorvForMaskMgr.h"

#include "core/EwRepository.h"
#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "views/EditorSupport.h"
#include "views/ViewConstants.h"
#include "views/ViewCallbacks.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The last token of the text is a single digit (a pair begun but not complete).
bool endsInSingleDigit(const GwString& t)
{
    // For example "01 2" and "5" give true; "01 23" and "" give false.
    const int last = t.length() - 1;
    return last >= 0 && t[last] != ' ' && (last == 0 || t[last - 1] == ' ');
}

// The mask with the digit typed at its end; the text unchanged when the digit is refused.
GwString withDigit(const GwString& t, char c)
{
    if (t.isEmpty())
        return GwString(c);
    const char last = t[t.length() - 1];
    // For example "12" with '3' gives "12 3".
    if (!endsInSingleDigit(t))
        return t + " " + GwString(c);  // a new pair
    if (last == '0' && c == '0')
        return t;  // "00" closes a mask, it is no code
    // So "9" with '2' gives "92", but with '3' stays "9".
    if (last == '9' && c > '2')
        return t;  // nothing above 92
    return t + GwString(c);
}

}  // namespace

NorvForMaskMgr::NorvForMaskMgr(EwRepository* repository, const GwString& dialogName, CDocumentSeam* document,
                               GwCore* parent)
    : GwView(dialogName.c_str(), parent, repository, document)
{
}

GwString NorvForMaskMgr::EditForm(const GwString& stored)
{
    GwString v = stored;
    if (v.endsWith(views::kMaskClosing))
        v.truncate(v.length() - 2);
    // Each inserted blank shifts the rest by one, hence the step of 3: "011292" becomes "01 1292"
    // and then "01 12 92". The bound of length minus one keeps a blank from being added after the
    // last pair.
    for (int i = 2; i < v.length() - 1; i += 3)
        v.insert(i, " ");
    return v;
}

GwString NorvForMaskMgr::StoredForm(const GwString& edited)
{
    GwString t = edited;
    // Only the last token can be single by the key rules; the first one found is completed.
    for (int i = 0; i < t.length(); ++i) {
        const bool alone = t[i] != ' ' && (i == 0 || t[i - 1] == ' ') && (i + 1 >= t.length() || t[i + 1] == ' ');
        if (!alone)
            continue;
        // A lone trailing '0' is dropped together with the blank before it, so "01 0" gives "01".
        // Any other lone digit is padded, so "01 5" gives "01 05" and then "0105".
        const bool lastToken = i + 1 >= t.length();
        if (lastToken && t[i] == '0')
            t.truncate(i > 0 ? i - 1 : 0);
        else
            t.insert(i, "0");
        break;
    }
    t.replaceAll(" ", "");
    return t;
}

int NorvForMaskMgr::Length() const
{
    return m_pRepository ? m_pRepository->length(m_sParamName).toInt() : 0;
}

int NorvForMaskMgr::Init(EwCtrlVw* control)
{
    if (!control)
        return 0;
    GwCore* field = child(views::kEditorField);
    m_sParamName = control->DataBaseID();
    if (field) {
        editors::ClearRefused(field);
        const GwString shown = EditForm(m_pRepository ? m_pRepository->value(m_sParamName, false) : GwString());
        field->set_text(shown);
        field->set_cursor_position(shown.length());
    }
    return 0;
}

int NorvForMaskMgr::OnFocus(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (w) {
        // Selection cleared and cursor moved to the end, where typed digits are appended.
        w->clear_selection();
        w->set_cursor_position(w->text().length());
    }
    return 1;
}

int NorvForMaskMgr::OnKey(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !e || w->id() != views::kEditorField)
        return 0;
    const int key = e->key();
    // Arrows and F1 return 1 on press and release; every other key returns 0.
    const bool passedOn = key == GwKEY_LEFT || key == GwKEY_RIGHT || key == GwKEY_F1;
    if (!e->key_pressed())
        return passedOn ? 1 : 0;
    const GwString t = w->text();
    // A lone last digit is not counted as a pair. With length 8 the limit is 4: "01 2" counts 1,
    // so its pair can still be completed, while "01 23 45 67" takes no more digits.
    const int maxPairs = Length() / 2;
    int pairs = token_count(t, " ");
    if (endsInSingleDigit(t))
        --pairs;
    const GwString typed = e->is_char_key() ? e->key_text() : GwString();
    if (typed.length() == 1 && isDigit(typed[0])) {
        if (pairs < maxPairs) {
            const GwString changed = withDigit(t, typed[0]);
            w->set_text(changed);
            w->set_cursor_position(changed.length());
        }
        return 0;
    }
    if (typed == " ") {
        // A lone digit d becomes the pair 0d.
        if (endsInSingleDigit(t) && t[t.length() - 1] != '0') {
            GwString changed = t;
            changed.insert(changed.length() - 1, "0");
            w->set_text(changed);
            w->set_cursor_position(changed.length());
            return 0;
        }
    }
    if (passedOn)
        return 1;
    if (key == GwKEY_BACKSPACE) {
        int cursor = 0;
        const GwString changed = editors::DeleteTokenBefore(t, w->cursor_position(), &cursor);
        w->set_text(changed);
        w->set_cursor_position(changed.length());
    }
    return 0;
}

int NorvForMaskMgr::OnOK(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* field = child(views::kEditorField)) {
        const GwString edited = field->text();
        // The field shows the stored form during the write and gets the edited form back if the
        // repository refuses.
        GwString mask = StoredForm(edited);
        field->set_text(mask);
        // For example, with length 8, "0112" gets the marker and "01129203" does not.
        if (mask.length() < Length())
            mask += views::kMaskClosing;
        if (!m_pRepository || !m_pRepository->set_value(m_sParamName, mask, false)) {
            field->set_text(edited);
            editors::MarkRefused(field);
            return 1;
        }
    }
    dialog()->hide();
    return 1;
}

int NorvForMaskMgr::OnCancel(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    return editors::CloseWithoutStoring(this);
}

int NorvForMaskMgr::Focus_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<NorvForMaskMgr, &NorvForMaskMgr::OnFocus>(w, e, ud); }
int NorvForMaskMgr::OK_CB(GwCore* w, GwEvent* e, const GwUD& ud) { return ViewTrampoline<NorvForMaskMgr, &NorvForMaskMgr::OnOK>(w, e, ud); }
int NorvForMaskMgr::Cancel_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<NorvForMaskMgr, &NorvForMaskMgr::OnCancel>(w, e, ud);
}
