/*
 * Keeps the extra command lines either in an owned list or, when the dialog has a text child named
 * by kTextControl, in that control's text, one line per newline. The bound constructor also keeps
 * the control's alive token, so Text() returns null once the control is gone and the object then
 * falls back to its list. item_list rebuilds the list from the text on each call, and
 * AddExtrasToList copies from item_list.
 */
#include "core/EwExtraCommands.h"

#include "kit/GwCore.h"

namespace {

constexpr const char* kTextControl = "ParamList";
constexpr const char* kLineBreak = "\n";

}  // namespace

std::unique_ptr<DynGwStringPtrArray> EwExtraCommands::NewList()
{
    return std::make_unique<DynGwStringPtrArray>(10, 10);
}

EwExtraCommands::EwExtraCommands() : m_pItems(NewList()) {}

EwExtraCommands::EwExtraCommands(GwCore* dialog)
{
    // A null dialog or a missing or non-text child leaves the object unbound with no list;
    // add_item creates one when needed.
    GwCore* control = dialog ? dialog->child(kTextControl) : nullptr;
    if (control && control->is_a(GwKind::Text)) {
        m_pcoText = control;
        m_pTextAlive = control->alive_token();
    }
}

EwExtraCommands::~EwExtraCommands() = default;

bool EwExtraCommands::add_item(const GwString& line)
{
    if (GwCore* text = Text()) {
        text->set_text(text->text() + line + kLineBreak);
        return true;
    }
    if (!m_pItems)
        m_pItems = NewList();
    m_pItems->appendString(line);
    return true;
}

void EwExtraCommands::clear_extras()
{
    m_pItems.reset();
    if (GwCore* text = Text())
        text->set_text(GwString());
}

DynGwStringPtrArray* EwExtraCommands::item_list()
{
    GwCore* control = Text();
    if (!control)
        return m_pItems.get();
    // Replacing the list frees the one returned by the previous call.
    m_pItems = NewList();
    GwString text = control->text();
    // token consumes the text up to the next "\n", and empty lines are dropped: "a\n\nb\n" gives
    // "a" and "b".
    while (!text.isEmpty()) {
        const GwString line = text.token(kLineBreak);
        if (!line.isEmpty())
            m_pItems->appendString(line);
    }
    return m_pItems.get();
}

void EwExtraCommands::AddExtrasToList(DynGwStringPtrArray*& target)
{
    const DynGwStringPtrArray* lines = item_list();
    if (!lines || lines->isEmpty())
        return;
    if (!target)
        target = new DynGwStringPtrArray(10, 10);
    for (const GwString* line : *lines)
        if (line)
            target->appendString(*line);
}
