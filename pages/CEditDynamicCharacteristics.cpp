/*
 * Binds the dynamic characteristics dialog. First come a spin button and a combo box for the
 * page-wide settings, then one row of views per configuration row: millimetre lengths, combo
 * boxes, plain views, a spin button and a toggle. Columns "S" and "C" take their view class from
 * the widget's kind.
 */
#include "pages/CEditDynamicCharacteristics.h"

#include "pages/PageConstants.h"
#include "views/EwComboBox.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

CEditDynamicCharacteristics::CEditDynamicCharacteristics(EwRepository* repository, const char* dialogName,
                                                         CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwSpinButton>("LKM");
    Bind<EwComboBox>("LKV");
    for (int row = 1; row <= pages::kConfigurationRows; ++row)
        BindRow(row);
    AddItems(repository);
}

CEditDynamicCharacteristics::~CEditDynamicCharacteristics() = default;

void CEditDynamicCharacteristics::BindRow(int row)
{
    const GwString group = "A" + GwString::number(row);
    BindMillimetres((group + "M").c_str());
    BindMillimetres((group + "F").c_str());
    Bind<EwComboBox>((group + "V").c_str());
    for (const char* letter : {"A", "P", "Q"})
        Bind<EwCtrlVw>((group + letter).c_str());
    Bind<EwSpinButton>((group + "R").c_str());
    // WidgetIs also accepts subclasses of the combo box kind, so a derived combo widget still gets
    // a combo box view rather than a toggle.
    BindComboOrToggle(group + "S");
    BindComboOrToggle(group + "C");
    Bind<EwComboBox>((group + "W").c_str());
    Bind<EwToggle>((group + "D").c_str());
}

void CEditDynamicCharacteristics::BindComboOrToggle(const GwString& widget)
{
    if (WidgetIs(widget.c_str(), GwKind::ComboBox))
        Bind<EwComboBox>(widget.c_str());
    else
        Bind<EwToggle>(widget.c_str());
}
