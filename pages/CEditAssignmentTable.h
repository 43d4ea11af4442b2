#pragma once
// CEditAssignmentTable: "Edit Assignment Table", which of the switchable configurations each
// input state selects: a count, four columns of combo boxes and the switching options.

#include "pages/CDlgHandler.h"

class CEditAssignmentTable : public CDlgHandler {
public:
    CEditAssignmentTable(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                         GwCore* parent);
    ~CEditAssignmentTable() override;
};
