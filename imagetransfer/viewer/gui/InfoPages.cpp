#include "imagetransfer/viewer/gui/InfoPages.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/gui/ColumnState.h"
#include "imagetransfer/gui/DynListCtrl.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/CodeInfoRows.h"
#include "imagetransfer/viewer/DiagSurface.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

using namespace infopages;

namespace {

constexpr CAnchorEntry kCodeMap[] = {
    {1050, ANCHOR_SIZE_X}, {kCodeGroup, ANCHOR_SIZE_X | ANCHOR_SIZE_Y}, {kCodeList, ANCHOR_SIZE_X | ANCHOR_SIZE_Y}, {-1, 0},
};
constexpr CAnchorEntry kParcelMap[] = {
    {1051, ANCHOR_SIZE_Y}, {kParcelGroup, ANCHOR_SIZE_X | ANCHOR_SIZE_Y}, {kParcelList, ANCHOR_SIZE_X | ANCHOR_SIZE_Y}, {-1, 0},
};
const char* const kParcelColumns[] = {"Index", "Length", "Width", "Height", "Volume"};

// The pane's template: the list sits inside its group box, kListInsetX narrower than the pane
// whatever the pane's size (the anchor layout keeps the distances).
constexpr int kPaneWidth = 400, kPaneHeight = 200;
constexpr int kListLeft = 8, kListTop = 18, kListInsetX = 2 * kListLeft, kListInsetY = 26;

CDynListCtrl* MakeList(CAnchorDialog& page, const QString& title, int groupId, int listId)
{
    page.resize(kPaneWidth, kPaneHeight);
    auto* group = new QGroupBox(title, &page);
    group->setObjectName(CAnchorDialog::ControlName(groupId));
    group->setGeometry(2, 0, kPaneWidth - 4, kPaneHeight - 2);
    auto* list = new CDynListCtrl(&page);
    list->setObjectName(CAnchorDialog::ControlName(listId));
    list->setGeometry(kListLeft, kListTop, kPaneWidth - kListInsetX, kPaneHeight - kListInsetY);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSortIndicatorShown(false);
    list->setSortingEnabled(false);
    // The columns take their values' widths at each fill; the last one takes the room that is left.
    list->header()->setStretchLastSection(true);
    return list;
}

// The row of the first item whose outline holds the point; -1 when none does.
template <typename Item>
int FirstItemAt(const std::vector<std::unique_ptr<Item>>& items, std::int32_t x, std::int32_t y)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        CQuadPoint quad[4];
        for (int c = 0; c < 4; ++c)
            quad[c] = {items[i]->m_pos[static_cast<std::size_t>(2 * c)], items[i]->m_pos[static_cast<std::size_t>(2 * c + 1)]};
        if (IsPointInQuadrangle(quad, x, y))
            return static_cast<int>(i);
    }
    return -1;
}

void SelectRow(CDynListCtrl& list, int row)
{
    if (row < 0) {
        list.clearSelection();
        list.setCurrentItem(nullptr);
        return;
    }
    if (QTreeWidgetItem* item = list.topLevelItem(row)) {
        list.setCurrentItem(item);
        list.scrollToItem(item);
    }
    // An item beyond the row cap has no row: the selection stays as it is.
}

// Caps the rows, sizes every shown column to its widest value or its caption, and scrolls to the top.
void FinishFill(CDynListCtrl& list)
{
    while (list.topLevelItemCount() > codeinfo::kMaxRows)
        delete list.takeTopLevelItem(list.topLevelItemCount() - 1);
    if (list.topLevelItemCount() == 0)
        return;
    // Measured over every row with the list's font, not only the rows a (maybe hidden) pane shows.
    const QFontMetrics metrics(list.font());
    for (int column = 0; column < list.ColumnCount(); ++column) {
        if (!list.IsColumnVisible(column))
            continue;
        int widest = list.header()->sectionSizeHint(column);
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            widest = std::max(
                widest, metrics.horizontalAdvance(list.topLevelItem(row)->text(column)) + columnstate::kAutoSizeMargin);
        list.header()->resizeSection(column, widest);
    }
    list.scrollToItem(list.topLevelItem(0));
}

}  // namespace

// ---- Code Information

CCodeInfoPage::CCodeInfoPage(const CProgramSettings* settings, std::function<int()> cameraType, QWidget* parent)
    : CAnchorDialog(parent), m_pSettings(settings), m_cameraType(std::move(cameraType)),
      m_fieldColumn(codeinfo::kFieldCount, -1)
{
    setObjectName(QStringLiteral("Code Information"));
    m_pList = MakeList(*this, tr("Code Information"), kCodeGroup, kCodeList);
    InitLayout(false);
}

CCodeInfoPage::~CCodeInfoPage()
{
    // A camera type without columns leaves the stored layout alone.
    if (m_pList->ColumnCount() > 0)
        m_pList->SaveColumnState();
}

const CAnchorEntry* CCodeInfoPage::GetAnchorMap() const
{
    return kCodeMap;
}

void CCodeInfoPage::SetColumnKey(const std::string& key)
{
    // The columns built so far keep their layout under their own key, not the new one.
    if (m_pList->ColumnCount() > 0 && key != m_pList->GetSection())
        m_pList->SaveColumnState();
    m_pList->SetSection(m_pSettings, key);
}

int CCodeInfoPage::ColumnOf(int field) const
{
    return m_fieldColumn[static_cast<std::size_t>(field)];
}

void CCodeInfoPage::InitRows()
{
    // The codes of the image on show stay: they are shown again in the new columns (a camera type
    // switched while an image is shown must not leave the pane empty until the next one).
    std::vector<std::unique_ptr<CDiagSymbol>> shown = std::move(m_symbols);
    m_symbols.clear();
    if (m_pList->ColumnCount() > 0) {
        ClearRows();
        m_pList->SaveColumnState();
        m_pList->DeleteAllColumns();
    }
    std::fill(m_fieldColumn.begin(), m_fieldColumn.end(), -1);
    const int type = m_cameraType ? m_cameraType() : 0;
    const auto columns = codeinfo::ColumnsOf(type);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_pList->InsertColumn(QString::fromLatin1(columns[i].caption), 60);
        m_fieldColumn[static_cast<std::size_t>(columns[i].field)] = static_cast<int>(i);
    }
    m_pList->AutoSizeColumns();
    if (!m_pList->LoadColumnState())
        for (std::size_t i = 0; i < columns.size(); ++i)
            m_pList->ShowColumn(codeinfo::IsVisibleByDefault(type, columns[i].field), static_cast<int>(i));
    if (!shown.empty() && !columns.empty())
        Fill(std::move(shown));
}

void CCodeInfoPage::Fill(std::vector<std::unique_ptr<CDiagSymbol>> symbols)
{
    ClearRows();
    const int columns = m_pList->ColumnCount();
    for (auto& owned : symbols) {
        const int row = static_cast<int>(m_symbols.size());
        m_symbols.push_back(std::move(owned));
        const CDiagSymbol& s = *m_symbols.back();
        auto* item = new QTreeWidgetItem(m_pList);
        for (int field = 0; field < codeinfo::kFieldCount; ++field)
            if (const int column = ColumnOf(field); column >= 0 && column < columns)
                item->setText(column, Text(codeinfo::FieldText(s, static_cast<codeinfo::Field>(field))));
        for (int field = 0; field < codeinfo::kFieldCount; ++field) {
            const auto grade = codeinfo::GradeOf(static_cast<codeinfo::Field>(field));
            const int column = ColumnOf(field);
            if (!grade || column < 0)
                continue;
            const std::uint32_t colour = s.m_verifier.m_grades[static_cast<std::size_t>(*grade)].m_nColour;
            if (colour != 0)
                m_pList->SetCellColor(row, column, QColor::fromRgba(ArgbFromColour(colour)));
        }
    }
    FinishFill(*m_pList);
}

void CCodeInfoPage::ClearRows()
{
    m_pList->clear();
    m_pList->ClearCellColors();
    m_symbols.clear();
}

void CCodeInfoPage::SelectSymbolAt(std::int32_t x, std::int32_t y)
{
    SelectRow(*m_pList, FirstItemAt(m_symbols, x, y));
}

// ---- Parcel Information

CParcelInfoPage::CParcelInfoPage(const CProgramSettings* settings, QWidget* parent)
    : CAnchorDialog(parent), m_pSettings(settings)
{
    setObjectName(QStringLiteral("Parcel Information"));
    m_pList = MakeList(*this, tr("Parcel Information"), kParcelGroup, kParcelList);
    for (const char* caption : kParcelColumns)
        m_pList->InsertColumn(QString::fromLatin1(caption), 60);
    InitLayout(false);
}

CParcelInfoPage::~CParcelInfoPage()
{
    m_pList->SaveColumnState();
}

const CAnchorEntry* CParcelInfoPage::GetAnchorMap() const
{
    return kParcelMap;
}

void CParcelInfoPage::SetColumnKey(const std::string& key)
{
    m_pList->SetSection(m_pSettings, key);
}

void CParcelInfoPage::InitRows()
{
    m_pList->AutoSizeColumns();
    m_pList->header()->resizeSection(4, kVolumeWidth);
    if (!m_pList->LoadColumnState())
        for (int i = 0; i < m_pList->ColumnCount(); ++i)
            m_pList->ShowColumn(true, i);
}

int CParcelInfoPage::WantedWidth() const
{
    const QFontMetrics metrics(m_pList->font());
    const int value = metrics.horizontalAdvance(QStringLiteral("12345 mm")) + columnstate::kAutoSizeMargin;
    const QHeaderView* header = m_pList->header();
    int last = -1;
    for (int i = 0; i < m_pList->ColumnCount(); ++i)
        if (m_pList->IsColumnVisible(i) && (last < 0 || header->visualIndex(i) > header->visualIndex(last)))
            last = i;
    int columns = 0;
    for (int i = 0; i < m_pList->ColumnCount(); ++i) {
        if (!m_pList->IsColumnVisible(i))
            continue;
        // A width the columns already have (restored, or taken from values) counts too; the last
        // column's is stretched to the pane and says nothing.
        const int now = i == last ? 0 : header->sectionSize(i);
        columns += std::max({value, header->sectionSizeHint(i), now});
    }
    // The inset of the template, not of the current sizes: the pane may be asked before its
    // layout has followed its last resize.
    const int chrome = kListInsetX + 2 * m_pList->frameWidth() +
        m_pList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pList);
    return columns + chrome;
}

void CParcelInfoPage::Fill(std::vector<std::unique_ptr<CDiagParcel>> parcels, const std::string& trayIndex)
{
    ClearRows();
    for (auto& owned : parcels) {
        m_parcels.push_back(std::move(owned));
        const CDiagParcel& p = *m_parcels.back();
        auto* item = new QTreeWidgetItem;
        const std::string unit = " " + p.m_sDimensionUnit;
        item->setText(0, Text(trayIndex));
        item->setText(1, Text(p.m_sLength + unit));
        item->setText(2, Text(p.m_sWidth + unit));
        item->setText(3, Text(p.m_sHeight + unit));
        item->setText(4, Text(p.m_sVolume + " " + p.m_sVolumeUnit));
        m_pList->insertTopLevelItem(0, item);
    }
    FinishFill(*m_pList);
}

void CParcelInfoPage::ClearRows()
{
    m_pList->clear();
    m_parcels.clear();
}

void CParcelInfoPage::SelectParcelAt(std::int32_t x, std::int32_t y)
{
    const int item = FirstItemAt(m_parcels, x, y);
    SelectRow(*m_pList, item < 0 ? -1 : static_cast<int>(m_parcels.size()) - 1 - item);
}
