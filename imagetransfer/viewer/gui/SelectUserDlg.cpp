/*
 * Builds the account chooser and tracks the chosen name from the list's current row, so Chosen()
 * already holds the first sorted name if the user only presses OK.
 */
#include "imagetransfer/viewer/gui/SelectUserDlg.h"

#include "imagetransfer/gui/AnchorDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

CSelectUserDlg::CSelectUserDlg(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Select User"));
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setObjectName(CAnchorDialog::ControlName(kList));
    for (const std::string& name : names)
        m_pList->addItem(QString::fromStdString(name));
    m_pList->sortItems();
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 (the list emptied) keeps the last choice instead of reading a null item.
        if (row >= 0)
            m_sChosen = m_pList->item(row)->text().toStdString();
    });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_sChosen = item->text().toStdString();
        accept();
    });
    // Setting row 0 fires currentRowChanged, which fills m_sChosen; with no names, Chosen() stays
    // empty.
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}
