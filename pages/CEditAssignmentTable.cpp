/*
 * Binds the "Edit Assignment Table" dialog's children to control views in the constructor, then
 * passes the repository to AddItems. Bind skips any child the dialog lacks, so a dialog without
 * one of these widgets gets no view for it.
 */
#include "pages/CEditAssignmentTable.h"

#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwSpreadViews.h"

CEditAssignmentTable::CEditAssignmentTable(EwRepository* repository, const char* dialogName,
                                           CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwSpinButton>("ADA");
    // Each column is a container of combo boxes, one per table entry.
    BindEach<EwComboBoxArray>({"ADW", "ADX", "ADY", "ADZ"});
    Bind<EwComboBox>("ADS");
    Bind<EwRadioCont>("ADL");
    Bind<EwScaledCtrlVw>("ADT", 10);
    AddItems(repository);
}

CEditAssignmentTable::~CEditAssignmentTable() = default;
