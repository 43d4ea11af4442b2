/*
 * Maps a parameter's enumerated value to one radio button of a container and back. radio_button
 * strips the shared prefix, turns a blank value into the blank button's name and looks the child
 * up by name, and every per-value operation goes through it. set_value switches that button on,
 * then passes the texts of the button's value callbacks to the view manager so dependent controls
 * are enabled or disabled. value and SelectedName scan the children for the first one that is on.
 * EwCORadioCont uses the letter as the button, spreads the numbers after it over the letter's
 * field children, reads them back with two-digit padding and checks them against a range chosen by
 * the container's id.
 */
#include "views/EwRadioCont.h"

#include "kit/GwCore.h"
#include "views/GwView.h"
#include "views/ViewConstants.h"

#include <iterator>

namespace {

// A single blank counts as empty too, so both select the blank button.
bool isBlankValue(const GwString& v)
{
    return v.isEmpty() || v == " ";
}

}  // namespace

// ---- EwRadioCont

EwRadioCont::EwRadioCont(GwCore* widget) : EwCtrlVw(widget)
{
    // Without a widget there are no buttons to make unfocusable; the view stays without a control.
    if (!widget)
        return;
    // The container takes the focus as one; the arrow keys move between its buttons.
    for (int i = 0; i < widget->child_count(); ++i)
        widget->nth_child(i)->set_focusable(false);
    widget->set_focusable(true);
}

void EwRadioCont::set_prefix(const GwString& prefix)
{
    m_sPrefix = prefix;
    // radio_button uses the length to cut the prefix off; an empty prefix gives 0, and then values
    // are looked up whole.
    m_nPrefixLength = prefix.length();
}

GwCore* EwRadioCont::radio_button(const GwString& v) const
{
    GwCore* widget = control();
    if (!widget)
        return nullptr;
    GwString name = v;
    // With a prefix set, a value without it matches no button: with prefix "P", value "PA" looks
    // up child "A", while value "A" gives null.
    if (m_nPrefixLength > 0) {
        if (!v.startsWith(m_sPrefix))
            return nullptr;
        name = v.mid(m_nPrefixLength);
    }
    // The empty or blank name maps to the blank button, so the empty value has a button of its
    // own.
    if (isBlankValue(name))
        name = views::kBlankButton;
    return widget->child(name);
}

bool EwRadioCont::set_value(const GwString& v)
{
    GwCore* button = radio_button(v);
    if (!button)
        return false;
    button->set_value(1);
    // The texts of the button's value callbacks go to the view manager's EnableDisable with the
    // container, so dependent controls follow the choice; without a view manager this is skipped.
    GwCore* container = control();
    if (GwView* view = GwView::GetViewMgrFromCtrl(container))
        for (const GwCallback& callback : button->callbacks(GwCB_VALUE))
            view->EnableDisable(container, callback.ud.text());
    // Runs after the enable/disable pass, so the friend view sees the new selection.
    UpdateFriendView();
    return true;
}

GwString EwRadioCont::SelectedName() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    // Only the first child that is on counts; when none is on, the name is empty.
    for (int i = 0; i < widget->child_count(); ++i)
        if (const GwCore* child = widget->nth_child(i); child->value() != 0)
            return child->id();
    return {};
}

GwString EwRadioCont::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    for (int i = 0; i < widget->child_count(); ++i) {
        const GwCore* child = widget->nth_child(i);
        if (child->value() == 0)
            continue;
        // The blank button reads back as the empty name, so the value is the prefix alone; this
        // mirrors radio_button's mapping of blank values.
        const GwString name = child->id() == views::kBlankButton ? GwString() : child->id();
        return m_sPrefix + name;
    }
    return {};
}

void EwRadioCont::PaintButtons(bool highlighted)
{
    GwCore* widget = control();
    if (!widget)
        return;
    PaintWidget(widget, highlighted);
    for (int i = 0; i < widget->child_count(); ++i) {
        GwCore* child = widget->nth_child(i);
        const int length = child->id().length();
        // Only children whose names are 1 to kRadioButtonNameMax characters long are painted;
        // every other child keeps its colour.
        if (length >= 1 && length <= views::kRadioButtonNameMax)
            PaintWidget(child, highlighted);
    }
}

void EwRadioCont::HighLight()
{
    PaintButtons(true);
}

void EwRadioCont::ResetHighLight()
{
    PaintButtons(false);
}

bool EwRadioCont::RadioSetText(const GwString& v, const GwString& text)
{
    GwCore* button = radio_button(v);
    // Short-circuits: with no button nothing is set and false comes back; otherwise the result is
    // that of set_text.
    return button && button->set_text(text);
}

GwString EwRadioCont::RadioText(const GwString& v) const
{
    const GwCore* button = radio_button(v);
    return button ? button->text() : GwString();
}

bool EwRadioCont::RadioSetID(const GwString& v, const GwString& name)
{
    GwCore* button = radio_button(v);
    if (!button)
        return false;
    // Renaming changes which value reaches this button: later lookups must use the new name after
    // the prefix.
    button->set_id(name);
    return true;
}

bool EwRadioCont::Disable(const GwString& v)
{
    GwCore* button = radio_button(v);
    if (!button)
        return false;
    button->disable();
    return true;
}

bool EwRadioCont::Enable(const GwString& v)
{
    GwCore* button = radio_button(v);
    if (!button)
        return false;
    button->enable();
    return true;
}

bool EwRadioCont::Hide(const GwString& v)
{
    GwCore* button = radio_button(v);
    return button && button->hide();
}

// ---- EwCORadioCont

// A length the fields cannot hold (the device's "I04032", say) changes nothing: the view that reads
// it keeps the value as it came instead of a misread one.
bool EwCORadioCont::set_value(const GwString& v)
{
    // Only the first character selects the button; the characters after it are the field numbers.
    GwCore* button = radio_button(v.left(1));
    if (!button)
        return false;
    const GwString numbers = v.mid(1);
    // The counts come from the tables' sizes, so FieldsHold checks exactly as many tokens as
    // SetFields writes.
    constexpr int countE = static_cast<int>(std::size(views::kCodeLengthFieldsE));
    constexpr int countI = static_cast<int>(std::size(views::kCodeLengthFieldsI));
    if ((v.left(1) == "E" && !FieldsHold(countE, numbers)) || (v.left(1) == "I" && !FieldsHold(countI, numbers)))
        return false;
    button->set_value(1);
    // A bare letter switches the button on and leaves the fields as they were.
    if (v.length() > 1) {
        if (v[0] == 'E')
            SetFields(views::kCodeLengthFieldsE, static_cast<int>(std::size(views::kCodeLengthFieldsE)), numbers, true);
        else if (v[0] == 'I')
            SetFields(views::kCodeLengthFieldsI, static_cast<int>(std::size(views::kCodeLengthFieldsI)), numbers, false);
    }
    return true;
}

bool EwCORadioCont::FieldsHold(int count, GwString numbers)
{
    for (int i = 0; i < count; ++i) {
        // nextToken consumes the local copy, so only the first count tokens are looked at, and
        // extra ones are ignored.
        const GwString token = numbers.nextToken(" ");
        bool digits = !token.isEmpty();
        for (int k = 0; k < token.length(); ++k)
            digits = digits && token[k] >= '0' && token[k] <= '9';
        // Empty tokens and tokens that are not all digits pass here; only an all-digit token
        // longer than kCodeLengthDigits refuses the value.
        if (digits && token.length() > views::kCodeLengthDigits)
            return false;
    }
    return true;
}

void EwCORadioCont::SetFields(const char* const* fields, int count, GwString numbers, bool padEmpty)
{
    GwCore* widget = control();
    for (int i = 0; i < count; ++i) {
        GwString token = numbers.nextToken(" ");
        if (token.isEmpty() && padEmpty)
            token = views::kCodeLengthPadding;
        // A field the container lacks is skipped, but its token is still consumed, so the later
        // fields keep their positions.
        if (GwCore* field = widget->child(fields[i]))
            field->set_text(token);
    }
}

GwString EwCORadioCont::FieldNumber(const char* field) const
{
    const GwCore* child = control()->child(field);
    if (!child)
        return {};
    // The text is turned into a number and written back, then padded: "7" reads as "07", "12"
    // stays "12".
    GwString number = GwString::number(child->text().toInt());
    if (number.length() < 2)
        number = "0" + number;
    return number;
}

GwString EwCORadioCont::value() const
{
    if (!control())
        return {};
    const GwString name = SelectedName();
    if (name == "E") {
        // E always has its first number; later numbers follow after a blank only when FieldNumber
        // found the child, so fields 5 and 12 give "E05 12".
        GwString result = name + FieldNumber(views::kCodeLengthFieldsE[0]);
        for (size_t i = 1; i < std::size(views::kCodeLengthFieldsE); ++i)
            if (const GwString number = FieldNumber(views::kCodeLengthFieldsE[i]); !number.isEmpty())
                result += " " + number;
        return result;
    }
    if (name == "I")
        return name + FieldNumber(views::kCodeLengthFieldsI[0]) + " " + FieldNumber(views::kCodeLengthFieldsI[1]);
    // Any other selection, or none, is the bare button name.
    return name;
}

bool EwCORadioCont::CheckRange(EwRepository* repository)
{
    (void)repository;
    // The container's id picks the range; the repository is not consulted.
    const bool narrow = id() == views::kNarrowCodeLengthId;
    const int low = narrow ? views::kNarrowCodeLengthMin : views::kCodeLengthMin;
    const int high = narrow ? views::kNarrowCodeLengthMax : views::kCodeLengthMax;
    // The letter is dropped and each blank-separated number is checked; one number out of range
    // fails the whole value, and no numbers at all pass.
    GwString numbers = value().mid(1);
    bool valid = true;
    for (GwString token = numbers.nextToken(" "); !token.isEmpty(); token = numbers.nextToken(" ")) {
        const int number = token.toInt();
        valid = valid && number >= low && number <= high;
    }
    // Every check repaints: a valid value resets the highlighting, an invalid one marks the error.
    if (valid)
        ResetHighLight();
    else
        HighLightError();
    return valid;
}
