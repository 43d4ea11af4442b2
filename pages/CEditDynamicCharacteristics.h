#pragma once
// CEditDynamicCharacteristics: "Edit Dynamic Characteristics", up to eight rows of dynamic
// settings (groups "A1" to "A8") with a row count and a mode. The columns "S" and "C" are combo
// boxes or toggles, as the dialog provides them.

#include "pages/CDlgHandler.h"

class CEditDynamicCharacteristics : public CDlgHandler {
public:
    CEditDynamicCharacteristics(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                GwCore* parent);
    ~CEditDynamicCharacteristics() override;

private:
    void BindRow(int row);
    // A combo box view where the widget is a combo box (or a subclass), else a toggle view.
    void BindComboOrToggle(const GwString& widget);
};
