#pragma once
// EwScrolledTable: a parameter of blank-separated words shown as the rows of a list. Rows keyed by
// their first cell also carry values of other widgets: after the key come pairs of cells, a value
// and the name of the widget whose value it is.
// EwTableDescr: such a widget. Its value lives in the table's row keyed by the widget's text, or in
// the widget's user-data text when no row has room for it.

#include "views/EwCtrlVw.h"

class EwScrolledTable : public EwCtrlVw {
public:
    explicit EwScrolledTable(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwScrolledTable() override = default;

    // One row per word; the list becomes read-only.
    bool set_value(const GwString& v) override;
    // Each row's key followed by one blank.
    GwString value() const override;

    // Puts the value into the first free value cell of a row keyed by the item's text; false when
    // no such row has room.
    bool SetItemValue(GwCore* item, const GwString& v);
    // The value in the cell before the item's name in a row keyed by its text; empty when none.
    GwString ItemValue(GwCore* item) const;
};

class EwTableDescr : public EwCtrlVw {
public:
    explicit EwTableDescr(GwCore* widget = nullptr, EwScrolledTable* table = nullptr)
        : EwCtrlVw(widget), m_pTable(table) {}
    ~EwTableDescr() override = default;

    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    EwScrolledTable* m_pTable;
};

// The row text with one cell replaced (cells separated by "|"; missing cells become empty). A "|"
// in the cell's text becomes "/", so the row keeps its columns.
GwString RowWithCell(const GwString& row, int column, const GwString& text);
// A text made fit to stand in one cell.
GwString CellText(const GwString& text);
