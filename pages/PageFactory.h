#pragma once
// The page factory: one class per page of the device families, created in a fixed order, and the
// auto-setup result dialog created last. Each page binds the rows of data/tools/pagebindings.txt
// (compiled into PageBindings.inc); the page issues give a class its own callbacks and
// lesen/speichern in place of the plain binding class below.

#include "pages/CDlgHandler.h"

class CDocumentSeam;
class EwRepository;
class GwCore;

// Binds the widgets of a rows text to control views of the view ("AFW,ADD SE; AFV R; +AddItems").
// Kinds: P plain, R radio container, T toggle, C combo box, S spin button, D dot list (" : "),
// SE scaled edit button in mm, SE100 in 1/100 mm, SC<n> scaled by n. A widget the dialog lacks is
// skipped; an unknown kind binds nothing. "+AddItems" fills the lists from the repository.
void BindPageRows(GwView* view, const char* rows, EwRepository* repository);

// The rows of a dialog name, empty when the file gives none.
const char* PageBindingRows(const GwString& dialogName);

struct PageFactoryRow {
    const char* className;
    const char* dialogName;
    CDlgHandler* (*create)(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
};

inline constexpr int kPageFactoryCount = 68;
extern const PageFactoryRow kPageFactory[kPageFactoryCount];

// The auto-setup result dialog ("AutoSetup_Finish"), bound and filled.
GwView* CreateAutoSetupFinish(EwRepository* repository, CDocumentSeam* document, GwCore* parent);
