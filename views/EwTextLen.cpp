#include "views/EwTextLen.h"

#include "kit/GwCore.h"
#include "views/ViewConstants.h"

bool EwTextLen::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget || v.length() < views::kTextLenPrefixDigits)
        return false;
    // The prefix is recomputed from the text on the way back, so its digits are not checked here.
    return widget->set_text(v.mid(views::kTextLenPrefixDigits));
}

GwString EwTextLen::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    const GwString text = widget->text();
    return GwString::format("%0*d", views::kTextLenPrefixDigits, text.length()) + text;
}
