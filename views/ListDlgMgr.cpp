/*
 * Lets the user add or edit one row of a parameter table in a dialog with an identifier list and
 * two column combo boxes. The repository holds the table's used identifiers as one blank-separated
 * string under the table's name. A companion frame beside the table maps identifiers to the two
 * columns' parameter names. The constructor binds the columns to parameters; AddInit or EditInit
 * fills the dialog; OnQuit writes the identifier list and both columns; OnHide empties the widgets
 * for the next use.
 */
#include "views/ListDlgMgr.h"

#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "views/EditorSupport.h"
#include "views/EwComboBox.h"
#include "views/ViewConstants.h"
#include "views/ViewCallbacks.h"

#include <vector>

namespace {

// Table columns read from the selected row: its identifier and the parameter names of the two
// value columns.
constexpr int kIdentColumn = 0;
constexpr int kColumn1NameColumn = 2;
constexpr int kColumn2NameColumn = 4;

// Takes the text by value because nextToken consumes it; collection stops at the first empty
// token.
std::vector<GwString> tokensOf(GwString text)
{
    std::vector<GwString> tokens;
    for (GwString t = text.nextToken(" "); !t.isEmpty(); t = text.nextToken(" "))
        tokens.push_back(t);
    return tokens;
}

bool listHolds(const GwString& list, const GwString& ident)
{
    for (const GwString& t : tokensOf(list))
        if (t == ident)
            return true;
    return false;
}

// Pads to two characters only: 5 gives "05", 123 stays "123".
GwString twoDigits(int number)
{
    const GwString text = GwString::number(number);
    return text.length() < 2 ? "0" + text : text;
}

GwString selectedText(const GwCore* w)
{
    return w && w->selected_item() >= 0 ? w->item_text(w->selected_item()) : GwString();
}

}  // namespace

ListDlgMgr::ListDlgMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent, GwCore* table)
    : GwView(dialogName.c_str(), parent, repository, nullptr), m_pcoTable(table)
{
    if (table)
        m_pTableAlive = table->alive_token();
    // The companion is found by the table's name plus a suffix among the parent frame's children.
    if (parent && table) {
        m_pcoCompanion = parent->frame_child(table->id() + views::kCompanionSuffix);
        if (m_pcoCompanion)
            m_pCompanionAlive = m_pcoCompanion->alive_token();
    }
    if (!dialog())
        return;
    m_pcoIdentifiers = child(views::kListIdentifiers);
    m_pcoColumn1 = child(views::kListColumn1);
    m_pcoColumn2 = child(views::kListColumn2);

    GwString name1;
    GwString name2;
    if (table && table->selected_item() >= 0) {
        const int row = table->selected_item();
        m_sRowIdent = table->item_text(row, kIdentColumn);
        name1 = table->item_text(row, kColumn1NameColumn);
        name2 = table->item_text(row, kColumn2NameColumn);
    } else if (m_pcoCompanion && m_pcoCompanion->child_count() > 0) {
        // Without a selected row, the companion's first child gives the identifier and column 1's
        // parameter, and the first child of its second half gives column 2's parameter.
        const int half = m_pcoCompanion->child_count() / 2;
        m_sRowIdent = m_pcoCompanion->first_child()->text();
        name1 = m_pcoCompanion->first_child()->id();
        if (half > 0)
            name2 = m_pcoCompanion->nth_child(half)->id();
    }
    // A column without a parameter keeps its resource name and gets no control view.
    if (m_pcoColumn1 && !name1.isEmpty()) {
        m_pcoColumn1->set_id(name1);
        AddCtrlVw(new EwComboBox(m_pcoColumn1));
    }
    if (m_pcoColumn2 && !name2.isEmpty()) {
        m_pcoColumn2->set_id(name2);
        AddCtrlVw(new EwComboBox(m_pcoColumn2));
    }
    AddItems(repository);
}

// Gives the combo boxes back their resource names, because the constructor renamed them after
// parameters.
ListDlgMgr::~ListDlgMgr()
{
    if (!dialog())
        return;
    if (m_pcoColumn1)
        m_pcoColumn1->set_id(views::kListColumn1);
    if (m_pcoColumn2)
        m_pcoColumn2->set_id(views::kListColumn2);
}

GwString ListDlgMgr::TableName() const
{
    const GwCore* table = Alive(m_pcoTable, m_pTableAlive);
    return table ? table->id() : GwString();
}

GwString ListDlgMgr::IdentifierList() const
{
    return m_pRepository ? m_pRepository->value(TableName(), false) : GwString();
}

GwString ListDlgMgr::ColumnParameter(int column, const GwString& ident) const
{
    const GwCore* companion = Alive(m_pcoCompanion, m_pCompanionAlive);
    if (!companion || ident.isEmpty())
        return {};
    // Column 1 scans the first half of the companion's children and column 2 the second. With 6
    // children, column 2 checks children 3 to 5. With an odd count, the last child is never
    // scanned. When several match, the last one wins.
    const int half = companion->child_count() / 2;
    const int first = column == 1 ? 0 : half;
    GwString name;
    for (int i = first; i < first + half; ++i)
        if (companion->nth_child(i)->text() == ident)
            name = companion->nth_child(i)->id();
    return name;
}

bool ListDlgMgr::AddInit()
{
    if (!dialog())
        return true;
    for (GwCore* combo : {m_pcoColumn1, m_pcoColumn2})
        if (combo)
            combo->select_item(0);
    if (!m_pcoIdentifiers || !m_pRepository)
        return true;
    m_pcoIdentifiers->enable();
    const GwString used = IdentifierList();
    const GwString bounds = m_pRepository->bounds(TableName());
    // Bounds read as "low,high": "1,12" offers "01" to "12". Without a comma, low and high are
    // both the whole number.
    const int comma = bounds.find(',');
    const int low = bounds.left(comma < 0 ? bounds.length() : comma).toInt();
    const int high = comma < 0 ? low : bounds.mid(comma + 1).toInt();
    for (int i = low; i <= high; ++i) {
        const GwString ident = twoDigits(i);
        // An identifier is offered only when it is unused and both columns have a parameter for
        // it.
        if (!listHolds(used, ident) && !ColumnParameter(1, ident).isEmpty() && !ColumnParameter(2, ident).isEmpty())
            m_pcoIdentifiers->add_item(ident);
    }
    m_pcoIdentifiers->select_item(0);
    return true;
}

bool ListDlgMgr::EditInit()
{
    const GwCore* table = Alive(m_pcoTable, m_pTableAlive);
    if (!table || table->selected_item() < 0 || !dialog())
        return false;
    for (GwCore* combo : {m_pcoColumn1, m_pcoColumn2}) {
        if (!combo || !m_pRepository)
            continue;
        // Each combo shows the value its parameter holds now; an unknown value leaves the
        // selection as it was.
        const int item = combo->item_position(m_pRepository->value(combo->id(), false));
        if (item >= 0)
            combo->select_item(item);
    }
    if (m_pcoIdentifiers) {
        m_pcoIdentifiers->disable();
        // The identifier is shown but locked, since editing must not move the row.
        m_pcoIdentifiers->select_item(m_pcoIdentifiers->add_item(m_sRowIdent));
    }
    return true;
}

bool ListDlgMgr::WriteColumn(GwCore* combo, int column, const GwString& ident)
{
    if (!combo)
        return true;
    const GwString name = ColumnParameter(column, ident);
    if (name.isEmpty())
        return true;
    if (m_pRepository->set_value(name, selectedText(combo), false))
        return true;
    editors::MarkRefused(combo);
    return false;
}

int ListDlgMgr::OnQuit(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (!dialog() || !m_pRepository)
        return 1;
    const GwString ident = selectedText(m_pcoIdentifiers);
    if (!ident.isEmpty()) {
        const GwString used = IdentifierList();
        if (!listHolds(used, ident)) {
            // The new identifier takes its place in ascending order.
            GwString list;
            bool placed = false;
            for (const GwString& t : tokensOf(used)) {
                // Used "01 03 07" and new "05" give "01 03 05 07 ", with a trailing blank.
                if (!placed && t.toInt() >= ident.toInt()) {
                    list += ident + " ";
                    placed = true;
                }
                list += t + " ";
            }
            if (!placed)
                list += ident + " ";
            if (!m_pRepository->set_value(TableName(), list, false)) {
                editors::MarkRefused(m_pcoIdentifiers);
                return 1;
            }
        }
    }
    // An empty identifier finds no parameters, so both writes return true without writing.
    if (!WriteColumn(m_pcoColumn1, 1, ident) || !WriteColumn(m_pcoColumn2, 2, ident))
        return 1;
    // The dialog stays open after a refused value, so the marked field can be corrected. Otherwise
    // it is hidden.
    dialog()->hide();
    return 1;
}

bool ListDlgMgr::RemoveItem()
{
    GwCore* table = Alive(m_pcoTable, m_pTableAlive);
    // The last row is never removed.
    if (!table || table->item_count() <= 1 || table->selected_item() < 0 || !m_pRepository)
        return false;
    const GwString ident = table->item_text(table->selected_item(), kIdentColumn);
    // The row leaves the table before the repository write, and only the first matching token is
    // dropped from the list.
    table->delete_item(table->selected_item());
    GwString list;
    bool removed = false;
    for (const GwString& t : tokensOf(IdentifierList())) {
        if (!removed && t == ident) {
            removed = true;
            continue;
        }
        list += t + " ";
    }
    return m_pRepository->set_value(TableName(), list, false);
}

int ListDlgMgr::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Emptying here lets AddInit and EditInit refill the lists on the next use without duplicating
    // items.
    for (GwCore* widget : {m_pcoColumn1, m_pcoColumn2, m_pcoIdentifiers}) {
        if (widget) {
            widget->delete_all_items();
            editors::ClearRefused(widget);
        }
    }
    return 1;
}

// The kit's hide callback, forwarded to OnHide of the view that owns the widget.
int ListDlgMgr::Hide_CB(GwCore* w, GwEvent* e, const GwUD& ud)
{
    return ViewTrampoline<ListDlgMgr, &ListDlgMgr::OnHide>(w, e, ud);
}
