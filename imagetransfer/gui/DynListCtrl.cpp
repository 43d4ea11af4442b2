/*
 * Keeps a QTreeWidget's header in step with a per-column record of visibility and remembered
 * width, which must hold one entry per Qt column. Every reordering, whether from a drag, a show or
 * hide, or a load, ends in ApplyOrder, which asks columnstate for an arrangement and moves the
 * sections with the header's signals blocked. The layout goes to the settings section as a count
 * plus three blocks, and is loaded back as order, then widths, then visibility.
 */
#include "imagetransfer/gui/DynListCtrl.h"

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/gui/ColumnState.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

#include <algorithm>

CDynListCtrl::CDynListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setColumnCount(0);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = BuildHeaderMenu(this);
        menu->exec(header()->mapToGlobal(at));
        menu->deleteLater();
    });
    // After the user drops a dragged column the order is applied again, so hidden columns stay behind.
    connect(header(), &QHeaderView::sectionMoved, this, [this] { QTimer::singleShot(0, this, [this] { ApplyVisibleFirst(); }); });
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int logical) { AutoSizeColumn(logical); });
}

void CDynListCtrl::SetSection(const CProgramSettings* settings, const std::string& section)
{
    m_pSettings = settings;
    m_sSection = section;
}

void CDynListCtrl::InsertColumn(const QString& text, int width)
{
    // The new column's index comes from the record count, which must equal the widget's column
    // count; its first remembered width is the width given.
    const int index = ColumnCount();
    setColumnCount(index + 1);
    headerItem()->setText(index, text);
    header()->resizeSection(index, width);
    m_columns.push_back({width, true});
}

void CDynListCtrl::DeleteAllColumns()
{
    clear();
    m_cellColors.clear();
    m_columns.clear();
    setColumnCount(0);
}

bool CDynListCtrl::IsColumnVisible(int column) const
{
    return column >= 0 && column < ColumnCount() && m_columns[static_cast<std::size_t>(column)].visible;
}

int CDynListCtrl::ColumnWidth(int column) const
{
    // Hidden columns report 0, so a saved width block holds 0 for them.
    return IsColumnVisible(column) ? header()->sectionSize(column) : 0;
}

std::vector<std::int32_t> CDynListCtrl::DisplayOrder() const
{
    std::vector<std::int32_t> order;
    // Entry v is the logical column at visual position v; e.g. {2, 0, 1} puts column 2 leftmost.
    for (int visual = 0; visual < ColumnCount(); ++visual)
        order.push_back(header()->logicalIndex(visual));
    return order;
}

void CDynListCtrl::ApplyOrder(const std::vector<std::int32_t>& order)
{
    std::vector<bool> visible;
    for (const auto& c : m_columns)
        visible.push_back(c.visible);
    const auto arranged = columnstate::VisibleFirst(order, visible);
    // Blocking keeps these moves from queueing another rearrangement through sectionMoved.
    const QSignalBlocker block(header());
    // Sections are placed left to right, each step moving the wanted column from where it sits now
    // to position v without touching positions already placed; e.g. arranged {2, 0, 1} on the
    // order {0, 1, 2} moves column 2 from 2 to 0, then finds 0 and 1 already in place.
    for (int visual = 0; visual < static_cast<int>(arranged.size()); ++visual) {
        const int from = header()->visualIndex(arranged[static_cast<std::size_t>(visual)]);
        if (from != visual)
            header()->moveSection(from, visual);
    }
}

void CDynListCtrl::ApplyVisibleFirst()
{
    ApplyOrder(DisplayOrder());
}

void CDynListCtrl::ShowColumn(bool show, int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    Column& c = m_columns[static_cast<std::size_t>(column)];
    if (c.visible == show)
        return;
    c.visible = show;
    if (!show) {
        // The width is taken before hiding, so a later show can restore it.
        c.savedWidth = header()->sectionSize(column);
        header()->setSectionHidden(column, true);
    } else {
        header()->setSectionHidden(column, false);
        // A remembered width of 0, as a load gives for a column saved hidden, still shows at
        // kMinShownWidth.
        header()->resizeSection(column, std::max(c.savedWidth, columnstate::kMinShownWidth));
        const int visibleCount = static_cast<int>(std::count_if(m_columns.begin(), m_columns.end(),
                                                                [](const Column& k) { return k.visible; }));
        ApplyOrder(columnstate::MoveShownColumn(DisplayOrder(), column, visibleCount));
        // The show path returns here, without the viewport update of the hide path.
        return;
    }
    ApplyVisibleFirst();
    viewport()->update();
}

bool CDynListCtrl::SaveColumnState() const
{
    if (m_sSection.empty() || !m_pSettings)
        return false;
    std::vector<std::int32_t> widths, visible;
    for (int i = 0; i < ColumnCount(); ++i) {
        widths.push_back(ColumnWidth(i));
        visible.push_back(IsColumnVisible(i) ? 1 : 0);
    }
    m_pSettings->WriteSubInt(m_sSection, "Column Count", ColumnCount());
    m_pSettings->WriteSubBlock(m_sSection, "Column Order", columnstate::EncodeBlock(DisplayOrder()));
    m_pSettings->WriteSubBlock(m_sSection, "Column Width", columnstate::EncodeBlock(widths));
    m_pSettings->WriteSubBlock(m_sSection, "Column Visible", columnstate::EncodeBlock(visible));
    return true;
}

bool CDynListCtrl::LoadColumnState()
{
    if (m_sSection.empty() || !m_pSettings)
        return false;
    const int count = ColumnCount();
    // A stored count other than the current one, with 0 when none is stored, refuses the load
    // before anything changes.
    if (m_pSettings->ReadSubInt(m_sSection, "Column Count", 0) != count)
        return false;
    std::string bytes;
    std::vector<std::int32_t> order, widths, visible;
    if (!m_pSettings->ReadSubBlock(m_sSection, "Column Order", bytes) || !columnstate::DecodeBlock(bytes, count, order) ||
        !columnstate::IsValidOrder(order, count))
        return false;
    ApplyOrder(order);
    // A failure from here on returns false with the order already applied.
    if (!m_pSettings->ReadSubBlock(m_sSection, "Column Width", bytes) || !columnstate::DecodeBlock(bytes, count, widths))
        return false;
    for (int i = 0; i < count; ++i) {
        // Negative stored widths become 0; columns hidden at this point only remember the width
        // for a later show.
        const int w = std::max(0, widths[static_cast<std::size_t>(i)]);
        m_columns[static_cast<std::size_t>(i)].savedWidth = w;
        if (IsColumnVisible(i))
            header()->resizeSection(i, w);
    }
    if (!m_pSettings->ReadSubBlock(m_sSection, "Column Visible", bytes) || !columnstate::DecodeBlock(bytes, count, visible))
        return false;
    // Visibility comes last: showing a hidden column restores the width just remembered, at least
    // kMinShownWidth, and each change rearranges the order again.
    for (int i = 0; i < count; ++i)
        ShowColumn(visible[static_cast<std::size_t>(i)] != 0, i);
    return true;
}

void CDynListCtrl::AutoSizeColumns()
{
    setUpdatesEnabled(false);
    for (int i = 0; i < ColumnCount(); ++i) {
        if (!IsColumnVisible(i))
            continue;
        const int content = sizeHintForColumn(i);
        const int withHeader = std::max(content, header()->sectionSizeHint(i));
        header()->resizeSection(i, std::max(content, withHeader));
    }
    setUpdatesEnabled(true);
}

void CDynListCtrl::AutoSizeColumn(int column)
{
    if (topLevelItemCount() == 0 || column < 0 || column >= ColumnCount())
        return;
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < topLevelItemCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(topLevelItem(row)->text(column)));
    // Column 0 gets room for an icon only when the first row has one.
    if (column == 0 && !iconSize().isEmpty() && topLevelItem(0) && !topLevelItem(0)->icon(0).isNull())
        widest += iconSize().width();
    header()->resizeSection(column, widest + columnstate::kAutoSizeMargin);
}

void CDynListCtrl::SetCellColor(int row, int column, const QColor& color)
{
    m_cellColors[CellKey(row, column)] = color;
    ApplyCellColors();
}

void CDynListCtrl::ApplyCellColors()
{
    for (const auto& [key, color] : m_cellColors) {
        // The key is split back, e.g. row 2, column 3 is stored as 2 × 65535 + 3 = 131073 and
        // gives 2 and 3 again; colours whose row or column is not there now are kept but not
        // drawn.
        const int row = static_cast<int>(key / 65535), column = static_cast<int>(key % 65535);
        if (QTreeWidgetItem* item = topLevelItem(row); item && column < ColumnCount())
            item->setForeground(column, color);
    }
}

QMenu* CDynListCtrl::BuildHeaderMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (int i = 0; i < ColumnCount(); ++i) {
        QAction* action = menu->addAction(headerItem()->text(i).left(columnstate::kMenuTextLength));
        action->setCheckable(true);
        action->setChecked(IsColumnVisible(i));
        // Each entry toggles the column's visibility as it is when the entry is triggered.
        connect(action, &QAction::triggered, this, [this, i] { ShowColumn(!IsColumnVisible(i), i); });
    }
    return menu;
}
