/*
 * Implements the editor helpers: two string functions that insert or delete a blank-separated
 * token at a cursor, the handing of a control's help topic to its editor dialog, the red marking
 * of a refused field, and closing an editor without storing.
 */
#include "views/EditorSupport.h"

#include "core/TextFunctions.h"
#include "kit/GwCore.h"
#include "views/ViewConstants.h"

#include <algorithm>

namespace editors {

// Example: text "ab cd" at cursor 2 gives "ab " + token + " " + "cd"; the blanks on both sides of
// the cursor are trimmed so that exactly one blank stands on each side of the token.
GwString InsertToken(const GwString& text, int cursor, const GwString& token)
{
    if (cursor >= text.length())
        return text.isEmpty() ? token : text + " " + token;
    const GwString before = cursor <= 0 ? GwString() : EraseTrailingWhitespace(text.left(cursor)) + " ";
    return before + token + " " + EraseLeadingWhitespace(text.mid(cursor));
}

// Example: "ab cd" at cursor 5 removes "d" and "c", then the blank at 2, giving "ab" with the
// cursor clamped from 3 to 2; at cursor 2 the first token goes, the loop stops at 0, and the blank
// after it is removed, giving "cd" at cursor 0.
GwString DeleteTokenBefore(const GwString& text, int cursor, int* newCursor)
{
    GwString s = text;
    int pos = std::min(cursor, s.length());
    if (pos <= 0) {
        *newCursor = std::max(0, pos);
        return s;
    }
    int p = pos - 1;
    char c = s[p];
    // The rest of a token the cursor stands in.
    while (s[pos] != ' ' && c != ' ' && pos < s.length())
        s.remove(pos, 1);
    // Set once the blank just before the cursor has been removed, so the later removal of a
    // separator is skipped and only one blank goes.
    bool separatorGone = false;
    if (c == ' ') {
        s.remove(p, 1);
        p = pos - 2;
        c = p >= 0 ? s[p] : ' ';
        separatorGone = true;
    }
    while (c != ' ') {
        s.remove(p, 1);
        --p;
        if (p < 0) {
            p = 0;
            c = ' ';
        } else {
            c = s[p];
        }
    }
    // The blank before the deleted token, or the one after it when it was the first.
    if (!separatorGone && p < s.length())
        s.remove(p, 1);
    if (s.startsWith(" "))
        s.remove(0, 1);
    *newCursor = std::clamp(pos - 2, 0, s.length());
    return s;
}

void TakeHelpTopic(GwCore* dialog, const GwCore* control)
{
    if (!dialog || !control || !control->has_callback(GwCB_HELP) || !dialog->has_callback(GwCB_HELP))
        return;
    GwCallback help = dialog->lookup_callback(GwCB_HELP);
    help.ud = GwUD(control->lookup_callback(GwCB_HELP).ud.text());
    // Removing first leaves the dialog with the one rebound help callback instead of both.
    dialog->remove_callbacks(GwCB_HELP);
    dialog->add_bound_callback(help);
}

void MarkRefused(GwCore* field)
{
    if (field)
        field->set_foreground(GwString(views::kErrorColour));
}

void ClearRefused(GwCore* field)
{
    if (field)
        field->set_foreground(GwString());
}

int CloseWithoutStoring(GwView* editor)
{
    if (editor && editor->dialog())
        editor->dialog()->hide();
    // Answers 1 whether or not there was a dialog to hide.
    return 1;
}

}  // namespace editors
