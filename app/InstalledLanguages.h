#pragma once
// Which languages the program can show: the neutral texts always, another language only when the
// main program's resource file carries its texts (the kit takes "text.NNN" where a file has it).
// Help pages and report templates of a language alone change nothing on screen, so they do not
// make it installed.

#include "kit/GwString.h"

#include <vector>

class GwCore;

namespace app {

// Whether the resource file holds texts of the three-digit language code; "000" always.
bool LanguageTextsInstalled(const GwString& resourceFile, const GwString& code);

// The language items of the View menu (those that call the language action): an item of a
// language whose texts are missing is disabled with a tip that says so; with nothing but the
// neutral texts, every item is. The item of the language shown is ticked: the stored one when it
// is installed, else the neutral one. Returns the language shown.
GwString OfferInstalledLanguages(const std::vector<GwCore*>& items, const GwString& resourceFile,
                                 const GwString& stored);

}  // namespace app
