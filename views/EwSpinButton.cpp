#include "views/EwSpinButton.h"

#include "kit/GwCore.h"
#include "views/ViewConstants.h"

bool EwSpinButton::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget)
        return false;
    const GwString shown = v.isEmpty() ? GwString(views::kBlankItem) : v;
    widget->deselect_all();
    const int index = widget->item_position(shown);
    if (index >= 0) {
        widget->set_text(shown);
        widget->select_item(index);
        return true;
    }
    // The kit's spin button shows only its items: a blank shows where there is a blank item, and
    // without a selection the value reads as empty either way.
    widget->set_text(views::kBlankItem);
    return false;
}

GwString EwSpinButton::value() const
{
    const GwCore* widget = control();
    if (!widget || widget->selected_item() < 0)
        return {};
    const GwString text = widget->text();
    return text == views::kBlankItem ? GwString() : text;
}
