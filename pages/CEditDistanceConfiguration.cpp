/*
 * Binds up to kConfigurationRows rows of distance controls and, on two device models, attaches a
 * friend function that rewrites each control's "<id>_R" label with its value converted into the
 * device's axis system. The model name picks the conversion once, in the constructor. Each row's
 * friend recomputes every label of the page from the current values, so one firing refreshes all
 * rows.
 */
#include "pages/CEditDistanceConfiguration.h"

#include "core/EwType.h"
#include "pages/PageConstants.h"

CEditDistanceConfiguration::CEditDistanceConfiguration(EwRepository* repository, const char* dialogName,
                                                       CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    const GwString model = DeviceName();
    EwFriendViewFunc convert = nullptr;
    // Any other model leaves convert null, so no friend is set and the "_R" labels keep what the
    // dialog gives them.
    if (model == "DXQ705")
        convert = &ConvertAxesDXQ;
    else if (model == "KWR755")
        convert = &ConvertAxesKWR;
    for (int row = 1; row <= pages::kConfigurationRows; ++row)
        BindRow(row, convert);
    AddItems(repository);
}

CEditDistanceConfiguration::~CEditDistanceConfiguration() = default;

void CEditDistanceConfiguration::BindRow(int row, EwFriendViewFunc convert)
{
    const GwString group = "A" + GwString::number(row);
    BindMillimetres((group + "M").c_str());
    BindMillimetres((group + "F").c_str());
    // Normally on the row's "F"; without it on "M" or an earlier row's control, which converts
    // the whole page just the same.
    if (convert)
        SetFriendOnLast(convert);
    for (const char* letter : {"V", "A", "P", "Q"})
        Bind<EwCtrlVw>((group + letter).c_str());
}

void CEditDistanceConfiguration::ConvertAxesDXQ(GwView* view, GwCore* widget)
{
    (void)widget;
    ConvertAxes(view, &EwType::DXQ705ConvertAxF);
}

void CEditDistanceConfiguration::ConvertAxesKWR(GwView* view, GwCore* widget)
{
    (void)widget;
    ConvertAxes(view, &EwType::KWR755ConvertAxF);
}

void CEditDistanceConfiguration::ConvertAxes(GwView* view, int (*convert)(int, bool))
{
    if (!view)
        return;
    DynEwCtrlVwPtrArray* views = view->GetCtrlArray();
    for (int i = 0; i < views->size(); ++i) {
        EwCtrlVw* ctrlVw = views->at(i);
        const GwString labelName = ctrlVw->id() + "_R";
        GwCore* label = view->child(labelName.c_str());
        // Only views with a matching "<id>_R" label are converted; all others are passed over.
        if (!label)
            continue;
        // Not a number reads as 0; the field itself shows the range error in red.
        const int converted = convert(ctrlVw->value().toInt(), true);
        // The converted integer goes back through the view's ConvertForSet, so the label shows it
        // in the same form the field would show a set value.
        label->set_text(ctrlVw->ConvertForSet(GwString::number(converted)));
        if (GwCore* unit = view->child((labelName + "_L").c_str()))
            unit->set_text(ctrlVw->GetUnitText());
    }
}
