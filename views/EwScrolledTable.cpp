/*
 * Stores a list of words as rows of a list widget and lets other widgets keep their values in
 * those rows. A row's text is made of cells joined by the separator: the key in cell 0, then value
 * and widget-name pairs in cells 1 and 2, 3 and 4, and so on. EwTableDescr writes through
 * SetItemValue and reads through ItemValue, and falls back to the widget's user-data text when the
 * table has no room or no entry.
 */
#include "views/EwScrolledTable.h"

#include "kit/GwCore.h"
#include "views/ViewConstants.h"

#include <vector>

GwString CellText(const GwString& text)
{
    GwString cell = text;
    // Replacing the separator inside the text keeps a value from splitting into extra cells.
    cell.replaceAll(GwString(views::kCellSeparator), GwString(views::kCellSeparatorStandIn));
    return cell;
}

GwString RowWithCell(const GwString& row, int column, const GwString& text)
{
    std::vector<GwString> cells;
    for (int start = 0;;) {
        const int bar = row.find(views::kCellSeparator, start);
        // A row without a separator is one cell, and an empty row still gives one empty cell.
        cells.push_back(bar < 0 ? row.mid(start) : row.subString(start, bar - 1));
        if (bar < 0)
            break;
        start = bar + 1;
    }
    // Cells missing up to the column are added empty: writing column 3 of a row holding only its
    // key gives the key, two empty cells and the value.
    if (static_cast<int>(cells.size()) <= column)
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = CellText(text);
    GwString joined;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            joined += views::kCellSeparator;
        joined += cells[i];
    }
    return joined;
}

// ---- EwScrolledTable

bool EwScrolledTable::set_value(const GwString& v)
{
    GwCore* list = control();
    if (!list)
        return false;
    // The rebuild drops every row, and with them any values that other widgets stored there.
    list->set_editable(false);
    list->delete_all_items();
    GwString rest = v;
    for (GwString word = rest.nextToken(" "); !word.isEmpty(); word = rest.nextToken(" "))
        list->add_item(word);
    return true;
}

GwString EwScrolledTable::value() const
{
    const GwCore* list = control();
    if (!list)
        return {};
    GwString result;
    for (int row = 0; row < list->item_count(); ++row)
        result += list->item_text(row, 0) + " ";
    return result;
}

bool EwScrolledTable::SetItemValue(GwCore* item, const GwString& v)
{
    GwCore* list = control();
    if (!list || !item)
        return false;
    // Sorting would move the row while its cells are written.
    const int sortColumn = list->sort_column();
    const int sorting = list->sorting();
    list->set_sorting(0, sortColumn);
    const GwString key = item->text();
    bool stored = false;
    // The first row with the key and a free value cell takes the value; further rows with the same
    // key are tried only while nothing has been stored.
    for (int row = 0; row < list->item_count() && !stored; ++row) {
        if (list->item_text(row, 0) != key)
            continue;
        // Value cells are the odd columns; an empty one is free, and the widget's name goes into
        // the column after it.
        for (int column = 1; column < list->tab_count(); column += 2) {
            if (!list->item_text(row, column).isEmpty())
                continue;
            GwString text = RowWithCell(list->item_text(row), column, v);
            text = RowWithCell(text, column + 1, item->id());
            list->set_item_text(row, text);
            stored = true;
            break;
        }
    }
    // Restores the saved sort state whether or not a cell was written.
    list->set_sorting(sorting, sortColumn);
    return stored;
}

GwString EwScrolledTable::ItemValue(GwCore* item) const
{
    const GwCore* list = control();
    if (!list || !item)
        return {};
    const GwString key = item->text();
    for (int row = 0; row < list->item_count(); ++row) {
        if (list->item_text(row, 0) != key)
            continue;
        // Name cells are the even columns from 2; the value sits just before the matching name.
        for (int column = 2; column < list->tab_count(); column += 2)
            if (list->item_text(row, column) == item->id())
                return list->item_text(row, column - 1);
    }
    return {};
}

// ---- EwTableDescr

bool EwTableDescr::set_value(const GwString& v)
{
    GwCore* widget = control();
    if (!widget || !m_pTable)
        return false;
    // Falls back to user data only when no row has room; the call still reports success.
    if (!m_pTable->SetItemValue(widget, v))
        widget->set_ud_text(v);
    return true;
}

GwString EwTableDescr::value() const
{
    GwCore* widget = control();
    if (!widget || !m_pTable)
        return {};
    const GwString inTable = m_pTable->ItemValue(widget);
    // An empty table value also falls back, so a stored empty value reads from the user data
    // instead.
    return inTable.isEmpty() ? widget->user_data().text() : inTable;
}
