/*
 * Binds the CAN output page's 32 selector combos and the input page's toggles, radio group and
 * field to their control views.
 */
#include "pages/CanIoPages.h"

#include "views/EwCodeViews.h"
#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"

// The CAN outputs "CQ0".."CQ9", then "CQA".."CQV": 32 selectors at most.
static constexpr char kLastCanOutputLetter = 'V';

CEditCANOutputs::CEditCANOutputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // Only the third character changes: first the ten digits, then 'A' up to kLastCanOutputLetter,
    // which gives 22 more names.
    std::string name = "CQ?";
    for (char c = '0'; c <= '9'; ++c) {
        name[2] = c;
        Bind<EwComboBox>(name.c_str());
    }
    for (char c = 'A'; c <= kLastCanOutputLetter; ++c) {
        name[2] = c;
        Bind<EwComboBox>(name.c_str());
    }
    AddItems(repository);
}

CEditCANOutputs::~CEditCANOutputs() = default;

CEditCANInputs::CEditCANInputs(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwToggleHexByte>({"CNQ", "CNR"});
    Bind<EwRadioCont>("CNY");
    Bind<EwCtrlVw>("CNZ");
}

CEditCANInputs::~CEditCANInputs() = default;
