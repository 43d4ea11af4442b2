#pragma once
// What the editor dialogs share: token editing of blank-separated texts, the help topic handed
// from the control to the editor, and the marking of a value the repository refused.

#include "kit/GwString.h"
#include "views/GwView.h"

class GwCore;

namespace editors {

// The token inserted at the cursor: alone into an empty text, after a blank at the end, else
// between the trimmed parts before and after the cursor.
GwString InsertToken(const GwString& text, int cursor, const GwString& token);
// Backspace on a text of tokens: removes the token before the cursor (and the rest of one the
// cursor stands in) with one separator; the cursor then stands two places further left (not below
// 0). Nothing changes at cursor 0.
GwString DeleteTokenBefore(const GwString& text, int cursor, int* newCursor);

// The dialog's help callback opens the control's topic, when both have one.
void TakeHelpTopic(GwCore* dialog, const GwCore* control);
// A refused value: the field turns red and the dialog stays open; the next start clears it.
void MarkRefused(GwCore* field);
void ClearRefused(GwCore* field);

// Ends the editor's modal run without storing anything.
int CloseWithoutStoring(GwView* editor);

}  // namespace editors
