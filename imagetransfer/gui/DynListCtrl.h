#pragma once
// A report list whose columns the user hides and shows from a menu on the header, reorders and
// resizes; the layout lives in the settings store under the list's section. Hidden columns always
// stand behind the visible ones, and the header's own divider handling skips them.

#include <QColor>
#include <QTreeWidget>

#include <map>
#include <string>
#include <vector>

class CProgramSettings;
class QMenu;

class CDynListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDynListCtrl(QWidget* parent = nullptr);

    // An empty section turns saving and loading off.
    void SetSection(const CProgramSettings* settings, const std::string& section);
    const std::string& GetSection() const { return m_sSection; }

    void InsertColumn(const QString& text, int width);
    // Removes every column with the rows and the cell colours.
    void DeleteAllColumns();
    void ClearCellColors() { m_cellColors.clear(); }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    void ShowColumn(bool show, int column);
    bool IsColumnVisible(int column) const;
    int ColumnWidth(int column) const;
    std::vector<std::int32_t> DisplayOrder() const;
    void ApplyOrder(const std::vector<std::int32_t>& order);

    bool SaveColumnState() const;
    bool LoadColumnState();
    void AutoSizeColumns();
    // The widest text of a column plus a margin; nothing on an empty list.
    void AutoSizeColumn(int column);

    // Cell colours keyed row × 65535 + column; the text of that cell is drawn in the colour.
    void SetCellColor(int row, int column, const QColor& color);
    static long CellKey(int row, int column) { return static_cast<long>(row) * 65535 + column; }

    // The header's menu: one checkable entry per column.
    QMenu* BuildHeaderMenu(QWidget* parent);

private:
    struct Column {
        int savedWidth = 0;
        bool visible = true;
    };
    void ApplyVisibleFirst();
    void ApplyCellColors();

    const CProgramSettings* m_pSettings = nullptr;
    std::string m_sSection;
    std::vector<Column> m_columns;
    std::map<long, QColor> m_cellColors;
};
