#include "views/EwTextLen.h"

#include "kit/GwCore.h"
#include "views/ViewConstants.h"

bool EwTextLen::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget || v.length() < views::kTextLenPrefixDigits)
        return false;
    // The prefix is recomputed from the text on the way back, so its count is not checked here;
    // a value without the two digits in front has no text to show ("HI" would show as empty).
    for (int i = 0; i < views::kTextLenPrefixDigits; ++i)
        if (v[i] < '0' || v[i] > '9')
            return false;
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
