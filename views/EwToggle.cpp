#include "views/EwToggle.h"

#include "kit/GwCore.h"
#include "views/ViewConstants.h"

bool EwToggle::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget)
        return false;
    widget->set_value(v.isEmpty() || v == views::kToggleOff ? 0 : 1);
    // Rules that enable or disable other widgets follow the new state, and so does the friend view:
    // a page that computes from a toggle (the fixed frame rate of the reading configuration) would
    // otherwise show results of the toggle's old state after every upload, as it is set last.
    RunValueScripts(GwCB_VALUE);
    UpdateFriendView();
    return true;
}

GwString EwToggle::value() const
{
    const GwCore* widget = control();
    return widget ? GwString::number(widget->value()) : GwString();
}
