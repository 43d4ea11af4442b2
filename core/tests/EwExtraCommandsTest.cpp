/*
 * Tests EwExtraCommands, a list of command lines that is either kept in the object or bound to a
 * dialog's Text control named "ParamList". When bound, the control's text is the list itself:
 * add_item appends a line to it and item_list reads it back, skipping blank lines. Unbound,
 * add_item, item_list and clear_extras work on the object's own list.
 */
#include "core/EwExtraCommands.h"

#include "kit/GwCore.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Copies a string list into a vector for comparison; a null list gives an empty vector.
std::vector<GwString> Lines(const DynGwStringPtrArray* list)
{
    std::vector<GwString> lines;
    if (list)
        for (const GwString* l : *list)
            lines.push_back(*l);
    return lines;
}

}  // namespace

TEST(EwExtraCommands, UnboundListClearsToNothing)
{
    EwExtraCommands extras;
    EXPECT_FALSE(extras.IsBound());
    extras.add_item("3APx12");
    extras.add_item("3AQy");
    EXPECT_EQ(Lines(extras.item_list()), (std::vector<GwString>{"3APx12", "3AQy"}));

    extras.clear_extras();
    // Clearing an unbound list leaves no list at all, so item_list is null and AddExtrasToList
    // leaves a null target null.
    EXPECT_EQ(extras.item_list(), nullptr);
    DynGwStringPtrArray* target = nullptr;
    extras.AddExtrasToList(target);
    EXPECT_EQ(target, nullptr);

    extras.add_item("3AR1");
    // With an item present, AddExtrasToList creates a null target and appends on every call, so
    // two calls give "3AR1" twice; the test then deletes the list.
    extras.AddExtrasToList(target);
    extras.AddExtrasToList(target);
    EXPECT_EQ(Lines(target), (std::vector<GwString>{"3AR1", "3AR1"}));
    delete target;
}

TEST(EwExtraCommands, BoundToTheDialogsTextControl)
{
    GwCore dialog(GwKind::DialogFrame, "Edit Extras");
    auto* text = new GwCore(GwKind::Text, "ParamList", &dialog);
    EwExtraCommands extras(&dialog);
    ASSERT_TRUE(extras.IsBound());
    extras.add_item("3APx12");
    extras.add_item("3AQy");
    EXPECT_EQ(text->text(), "3APx12\n3AQy\n");

    // What the user types is the master copy; blank lines are skipped.
    text->set_text("3APx12\n\n\n3AZ9\n");
    EXPECT_EQ(Lines(extras.item_list()), (std::vector<GwString>{"3APx12", "3AZ9"}));

    // Clearing a bound list empties the control and leaves an empty list that is not null.
    extras.clear_extras();
    EXPECT_EQ(text->text(), "");
    ASSERT_NE(extras.item_list(), nullptr);
    EXPECT_TRUE(extras.item_list()->isEmpty());
}

TEST(EwExtraCommands, OtherControlsDoNotBind)
{
    GwCore dialog(GwKind::DialogFrame, "Other");
    // Only a Text control binds: an Edit control named ParamList does not, and neither does a null
    // dialog.
    new GwCore(GwKind::Edit, "ParamList", &dialog);
    EXPECT_FALSE(EwExtraCommands(&dialog).IsBound());
    EXPECT_FALSE(EwExtraCommands(nullptr).IsBound());
}

TEST(EwExtraCommands, ControlDeletedWithItsDialogIsNotTouched)
{
    auto dialog = std::make_unique<GwCore>(GwKind::DialogFrame, "Edit Extras");
    new GwCore(GwKind::Text, "ParamList", dialog.get());
    EwExtraCommands extras(dialog.get());
    extras.add_item("3AP1");
    // The text control is deleted with its dialog; afterwards the object is unbound and its own
    // list holds only the item added later.
    dialog.reset();
    EXPECT_FALSE(extras.IsBound());
    extras.add_item("3AP2");
    EXPECT_EQ(Lines(extras.item_list()), std::vector<GwString>{"3AP2"});
}
