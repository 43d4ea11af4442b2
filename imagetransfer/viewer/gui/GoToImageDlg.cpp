/*
 * Builds two dialogs. The go-to dialog lists the history oldest first, one row per entry with its
 * 1-based index and file name, and keeps the edit box and the selected row in step in both
 * directions. On OK it checks the typed number against the list before storing it for Position().
 * The properties dialog builds five read-only line edits named "ctl" plus their control number,
 * and SetText and Text find them again by that name.
 */
#include "imagetransfer/viewer/gui/GoToImageDlg.h"

#include "imagetransfer/base/FileUtils.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace gotoimage;

// position is 1-based. m_nPosition keeps it until accept stores a checked value, so Cancel returns
// the number passed in.
CGoToImageDlg::CGoToImageDlg(const std::vector<std::string>& oldestFirst, unsigned position, QWidget* parent)
    : QDialog(parent), m_nPosition(position)
{
    setWindowTitle(tr("Go to Image"));
    // Object names carry the control numbers ("dlg313", "ctl1066", "ctl1149"), so a control can be
    // found by its number.
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    m_pEdit = new QLineEdit(QString::number(position), this);
    m_pEdit->setObjectName(QStringLiteral("ctl%1").arg(kPositionEdit));
    layout->addWidget(m_pEdit);
    m_pList = new QTableWidget(static_cast<int>(oldestFirst.size()), 2, this);
    m_pList->setObjectName(QStringLiteral("ctl%1").arg(kList));
    m_pList->setHorizontalHeaderLabels({tr("Index"), tr("Image")});
    m_pList->setColumnWidth(0, 50);
    m_pList->setColumnWidth(1, 350);
    m_pList->verticalHeader()->hide();
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t i = 0; i < oldestFirst.size(); ++i) {
        const int row = static_cast<int>(i);
        // The index column is 1-based: row 0, the oldest entry, shows "1".
        m_pList->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
        m_pList->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(GetFileNameWithExt(oldestFirst[i]))));
    }
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(460, 360);

    // A position maps to row position - 1. Position 3 selects row 2; position 0 gives row -1, and
    // a position beyond the list selects nothing.
    const int row = static_cast<int>(position) - 1;
    if (row >= 0 && row < m_pList->rowCount()) {
        m_pList->selectRow(row);
        m_pList->scrollToItem(m_pList->item(row, 0));
    }
    // This is connected after the initial selection, so building the dialog does not run
    // OnRowSelected.
    connect(m_pList, &QTableWidget::itemSelectionChanged, this, &CGoToImageDlg::OnRowSelected);
    // A double click writes the row's number and goes through the overridden accept, which checks
    // it like typed input.
    connect(m_pList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        m_pEdit->setText(QString::number(row + 1));
        accept();
    });
    m_pEdit->setFocus();
    m_pEdit->selectAll();
}

void CGoToImageDlg::OnRowSelected()
{
    // With single selection there is at most one row. When the selection is cleared the edit keeps
    // its text.
    const auto rows = m_pList->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        m_pEdit->setText(QString::number(rows.front().row() + 1));
}

void CGoToImageDlg::accept()
{
    bool ok = false;
    // Surrounding blanks are allowed. Any other non-number leaves ok false and gets the warning.
    const long value = m_pEdit->text().trimmed().toLong(&ok);
    // The range the operator reads is the history's: no position beyond its oldest entry.
    const long last = std::clamp(static_cast<long>(m_pList->rowCount()), static_cast<long>(kMinPosition),
                                 static_cast<long>(kMaxPosition));
    // The upper bound is the row count clamped to 1..10000. With 25 rows, 1 to 25 pass. With an
    // empty list the count clamps to 1, so only 1 passes.
    if (!ok || value < kMinPosition || value > last) {
        QMessageBox::warning(this, windowTitle(),
                             tr("Please enter an integer between %1 and %2.").arg(kMinPosition).arg(last));
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    // value is at least kMinPosition here, so the unsigned cast keeps its number.
    m_nPosition = static_cast<unsigned>(value);
    QDialog::accept();
}

// Fields appear in the order of the rows array. Each edit is named "ctl" plus its id.
CImagePropertiesDlg::CImagePropertiesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Image Properties"));
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    auto* form = new QFormLayout(this);
    const std::pair<int, const char*> rows[] = {
        {kUser, "User:"}, {kFileName, "File Name:"}, {kDimension, "Dimension:"}, {kFileSize, "File Size:"}, {kReceived, "Received:"},
    };
    for (const auto& [id, caption] : rows) {
        auto* text = new QLineEdit(this);
        text->setReadOnly(true);
        text->setObjectName(QStringLiteral("ctl%1").arg(id));
        form->addRow(tr(caption), text);
    }
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    form->addRow(ok);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void CImagePropertiesDlg::SetText(int control, const QString& text)
{
    // An unknown control number finds no child, and nothing changes.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(control)))
        edit->setText(text);
}

QString CImagePropertiesDlg::Text(int control) const
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(control));
    // An unknown control number yields an empty string.
    return edit ? edit->text() : QString();
}
