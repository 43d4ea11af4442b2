/*
 * Three control views for values spread over the children of one container. Two use fields named
 * by number from "1": one holds blank-separated numbers and the other single characters. The third
 * uses combos named with a prefix and an index, and their selected item indices form a string of
 * digits. Shared helpers fill or join the numbered fields in order and stop at the first gap, so
 * no field past a gap is ever touched.
 */
#include "views/EwIntArrayCont.h"

#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "views/ViewConstants.h"

namespace {

// The field of the i-th number or character, counted from 1.
GwCore* arrayField(const GwCore* container, int i)
{
    // The child is looked up by the decimal text of i.
    return container->child(GwString::number(i));
}

// Fills the fields "1".."n" in order with the texts given for their numbers; stops at a missing
// field or one that refuses its text.
template <class TextOf>
void fillFields(const GwCore* container, TextOf textOf)
{
    // The loop bound is the total child count. If the container has children that aren't numbered
    // fields, the loop reaches a number with no field and stops there.
    const int count = container->child_count();
    for (int i = 1; i <= count; ++i) {
        GwCore* field = arrayField(container, i);
        // A refused text ends the fill, so every later field keeps its previous text.
        if (!field || !field->set_text(textOf(i)))
            break;
    }
}

// The texts of the fields "1".."n" as the shaping function gives them, joined by the separator;
// stops at a missing field.
template <class Shape>
GwString joinFields(const GwCore* container, const char* separator, Shape shape)
{
    GwString result;
    const int count = container->child_count();
    for (int i = 1; i <= count; ++i) {
        const GwCore* field = arrayField(container, i);
        if (!field)
            break;
        // The separator is placed by index, after every field but the n-th.
        result += shape(field->text());
        if (i < count)
            result += separator;
    }
    return result;
}

GwCore* comboField(const GwCore* container, int k)
{
    return container->child(views::kComboIndexFieldPrefix + GwString::number(k));
}

}  // namespace

// ---- EwIntArrayCont

bool EwIntArrayCont::set_value(const GwString& v)
{
    const GwCore* widget = control();
    if (!widget)
        return false;
    GwString rest = v;
    // The index is ignored: each call takes the next blank-separated token off rest, so field i
    // gets token i.
    fillFields(widget, [&rest](int) { return rest.nextToken(" "); });
    return true;
}

GwString EwIntArrayCont::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    return joinFields(widget, " ", [this](GwString number) {
        // Numbers are left-padded with zeros up to m_nWidth and longer ones pass unchanged.
        // Example: with width 2, "7" becomes "07" and "123" stays "123".
        while (number.length() < m_nWidth)
            number = "0" + number;
        return number;
    });
}

// ---- EwDigitArrayCont

bool EwDigitArrayCont::set_value(const GwString& v)
{
    const GwCore* widget = control();
    if (!widget)
        return false;
    // Field i gets character i of v, and fields past v's end get an empty text. Example: "AB" over
    // three fields gives "A", "B" and "".
    fillFields(widget, [&v](int i) { return i <= v.length() ? GwString(v[i - 1]) : GwString(); });
    return true;
}

GwString EwDigitArrayCont::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    // No separator is used, so an empty field adds nothing and the characters after it move
    // forward one place.
    return joinFields(widget, "", [](const GwString& character) { return character; });
}

// ---- EwCEeCCont

bool EwCEeCCont::AddItems(EwRepository* repository)
{
    GwCore* widget = control();
    if (!repository || !widget)
        return false;
    // The mapping belongs to the first parameter the view stands for.
    const DynGwStringPtrArray* mapping = repository->Mapping(DataBaseID());
    if (!mapping || !widget->is_a(GwCONTAINER_CLASS))
        return false;
    for (int i = 0; i < widget->child_count(); ++i) {
        GwCore* combo = widget->nth_child(i);
        // Children that aren't combos are skipped, so labels may share the container.
        if (!combo->is_a(GwCOMBOBOX_CLASS))
            continue;
        combo->delete_all_items();
        // Only the first kComboIndexItemsMax texts go in. A null entry still adds an empty item,
        // so item positions stay aligned with the mapping's indices.
        int added = 0;
        for (const GwString* text : *mapping)
            if (added++ < views::kComboIndexItemsMax)
                combo->add_item(text ? *text : GwString());
    }
    return true;
}

bool EwCEeCCont::set_value(const GwString& v)
{
    const GwCore* widget = control();
    if (!widget)
        return false;
    for (int k = 1; k <= views::kComboIndexFields; ++k) {
        const char digit = v[k - 1];
        // Any character that isn't a digit selects item 0. Example: "30a12" selects items 3, 0, 0,
        // 1 and 2.
        const int index = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        if (GwCore* combo = comboField(widget, k))
            combo->select_item(index);
    }
    return true;
}

GwString EwCEeCCont::value() const
{
    const GwCore* widget = control();
    if (!widget)
        return {};
    GwString result;
    // A combo that is missing or has no selection adds nothing, which shortens the result and
    // moves the later digits forward.
    for (int k = 1; k <= views::kComboIndexFields; ++k)
        if (const GwCore* combo = comboField(widget, k); combo && combo->selected_item() >= 0)
            result += GwString::number(combo->selected_item());
    return result;
}
