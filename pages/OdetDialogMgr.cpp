/*
 * Sets up the page with seven position and length field pairs. Position fields hold
 * blank-separated entries. An entry can come from a click on a multi-column list or from typing
 * one printable character, and each field is capped at an entry count taken from the repository. A
 * focus-out callback remembers the last position field, which is where list clicks go. Backspace
 * removes the whole entry before the cursor, together with its separating blank.
 */
#include "pages/OdetDialogMgr.h"

#include "core/EwRepository.h"
#include "core/TextFunctions.h"
#include "kit/GwApplication.h"
#include "views/EwCtrlVw.h"
#include "views/ViewCallbacks.h"

namespace {

// Fields are numbered 1 to 7, giving "O1P".."O7P" and "O1L".."O7L".
constexpr int kOdetteFields = 7;
constexpr char kEntrySeparator = ' ';

// The printable characters an entry may be: above the blank, below DEL.
bool IsEntryCharacter(int code)
{
    // Accepts codes 0x21 to 0x7E, so the blank, which separates entries, can never be an entry.
    return code > 0x20 && code < 0x7F;
}

int EntryCount(const GwString& text)
{
    // Entries are counted as blank-separated tokens.
    return token_count(text, " ");
}

}  // namespace

OdetDialogMgr::OdetDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    for (int n = 1; n <= kOdetteFields; ++n) {
        Bind<EwCtrlVw>(GwString::format("O%dP", n).c_str());
        Bind<EwCtrlVw>(GwString::format("O%dL", n).c_str());
    }
    // Only the position fields get the focus-out callback, so only they can become the target of
    // list clicks.
    for (int n = 1; n <= kOdetteFields; ++n)
        if (GwCore* position = child(GwString::format("O%dP", n).c_str()))
            position->add_callback(GwCB_FOCUS_OUT, ViewTrampoline<OdetDialogMgr, &OdetDialogMgr::OnFocusOut>);
}

OdetDialogMgr::~OdetDialogMgr() = default;

int OdetDialogMgr::MaxEntries(const GwString& field) const
{
    // The limit is the repository's length for the field's identifier. Without a repository it is
    // 0, so every click beeps and typed characters are dropped.
    return m_pRepository ? m_pRepository->length(field).toInt() : 0;
}

void OdetDialogMgr::SetTextAtEnd(GwCore* field, const GwString& text)
{
    field->set_text(text);
    // The cursor is put after the last character, so the next backspace acts on the last entry.
    field->set_cursor_position(text.length());
}

int OdetDialogMgr::OnFocusOut(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (w)
        m_sLastPositionField = w->id();
    return 1;
}

int OdetDialogMgr::OnButton(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    // A click acts once, on the press of the button.
    if (!w || (e && !e->pressed()))
        return 1;
    // The remembered field is only used if its identifier contains "P".
    GwCore* target = m_sLastPositionField.contains("P") ? w->frame_child(m_sLastPositionField) : nullptr;
    if (!w->is_a(GwKind::MultiColumnList))
        return 1;
    // The clicked row comes from the event's coordinates. Without an event it is -1 and the click
    // does nothing.
    const int row = e ? w->locate(e->x(), e->y()) : -1;
    const int max = MaxEntries(m_sLastPositionField);
    if (row < 0 || !target)
        return 1;
    const GwString text = target->text();
    // A full field beeps and stays unchanged.
    if (EntryCount(text) >= max) {
        GwBeep();
        return 1;
    }
    const GwString item = w->item_text(row, 0);
    // For example, clicking item "C" with "A B" in the field gives "A B C". An empty field gets
    // just "C".
    SetTextAtEnd(target, text.isEmpty() ? item : text + GwString(kEntrySeparator) + item);
    return 1;
}

int OdetDialogMgr::OnInput(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)ud;
    if (!w || !e)
        return 0;
    const int key = e->key();
    // These keys return 1 rather than being consumed, unlike every other key.
    if (key == GwKEY_F1 || key == GwKEY_LEFT || key == GwKEY_RIGHT || key == GwKEY_TAB)
        return 1;
    // A key acts once, on its press; its release is consumed like every other key.
    if (!e->key_pressed())
        return 0;
    const GwString text = w->text();
    // Only keys whose text is one character can add an entry.
    if (e->is_char_key() && e->key_text().length() == 1) {
        const int code = static_cast<unsigned char>(e->key_text()[0]);
        if (IsEntryCharacter(code) && EntryCount(text) < MaxEntries(w->id())) {
            const GwString entry(static_cast<char>(code));
            // Each typed character becomes an entry of its own. Typing "X" into "A" gives "A X".
            SetTextAtEnd(w, text.isEmpty() ? entry : text + GwString(kEntrySeparator) + entry);
        }
        // Character keys are consumed even when rejected, so text only ever enters through
        // SetTextAtEnd.
        return 0;
    }
    if (key == GwKEY_BACKSPACE) {
        const int cursor = w->cursor_position();
        if (cursor > 0)
            SetTextAtEnd(w, RemoveEntryBefore(text, cursor));
    }
    return 0;
}

GwString OdetDialogMgr::RemoveEntryBefore(const GwString& original, int cursor)
{
    GwString text = original;
    // A cursor at 0 or past the end leaves the text unchanged.
    if (cursor <= 0 || cursor > text.length())
        return text;
    int i = cursor - 1;
    char c = text[i];
    const bool onBlank = c == kEntrySeparator;
    // With "AB CD EF" and the cursor at 4 (between 'C' and 'D'), the 'D' after the cursor is
    // removed first, then 'C' and its preceding blank. The result is "AB EF".
    if (!onBlank) {
        // The rest of the entry under the cursor.
        int end = text.find(kEntrySeparator, i + 1);
        if (end < 0)
            end = text.length();
        text.remove(i + 1, end - (i + 1));
    } else {
        // With the cursor just after a blank, that blank goes first. For example, "AB CD EF" at
        // cursor 6 loses the blank and "CD", giving "AB EF".
        text.remove(i, 1);
        --i;
        c = i >= 0 ? text[i] : kEntrySeparator;
    }
    // The entry itself, backwards to the blank before it or the start.
    while (i >= 0 && c != kEntrySeparator) {
        text.remove(i, 1);
        if (i == 0)
            break;
        --i;
        c = text[i];
    }
    // Removes the blank before the deleted entry. When the first entry was deleted, it removes the
    // blank after it instead: "AB CD" at cursor 2 gives "CD".
    if (!onBlank && i >= 0 && i < text.length())
        text.remove(i, 1);
    // Makes sure the text never starts with a blank.
    if (!text.isEmpty() && text[0] == kEntrySeparator)
        text.remove(0, 1);
    return text;
}
