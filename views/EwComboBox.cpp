/*
 * Shows a parameter as the selected item of a combo box and reads it back from the box's text,
 * mapping the empty value to and from the single-blank item.
 */
#include "views/EwComboBox.h"

#include "core/ErrorHandler.h"
#include "kit/GwCore.h"
#include "views/ViewConstants.h"

bool EwComboBox::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget)
        return false;
    const GwString shown = v.isEmpty() ? GwString(views::kBlankItem) : v;
    // Cleared first, so a value that is no item leaves nothing selected.
    widget->deselect_all();
    const int index = widget->item_position(shown);
    if (index >= 0) {
        widget->set_text(shown);
        widget->select_item(index);
        RunValueScripts(GwCB_SELECT);
        UpdateFriendView();
        return true;
    }
    // A device value the items lack is held read-only by the reading, its tip saying why.
    if (!v.isEmpty() && !IsReading())
        ErrorHandler::show_error(views::kComboBoxValueError + id());
    // The friend view is updated on both paths, and the text is shown even when no item matches.
    UpdateFriendView();
    widget->set_text(shown);
    return false;
}

GwString EwComboBox::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    const GwString text = widget->text();
    return text == views::kBlankItem ? GwString() : text;
}
