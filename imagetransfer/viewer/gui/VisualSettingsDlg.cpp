/*
 * Builds the Visualization Settings dialog over a CDiagOverlay and writes the user's choices back
 * into it. The constructor fills the name list from the overlay's item names, each marked by its
 * entry in the visibility map, and selects the scaling entry that matches the overlay's font
 * scale. Activate and Deactivate write into that map as soon as they are pressed, so closing
 * without OK keeps those changes. The caller sets the three parcel flags before showing; showEvent
 * puts them on the check boxes, and only OK reads the boxes and the scaling back.
 */
#include "imagetransfer/viewer/gui/VisualSettingsDlg.h"

#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/WindowUtils.h"
#include "imagetransfer/viewer/DiagOverlay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace visualsettings;

namespace {

// Each entry is a percentage whose number accept reads back: "150%" becomes a font scale of 150.
const char* const kScalings[] = {"25%", "50%", "75%", "100%", "150%", "200%"};
constexpr int kNameRole = Qt::UserRole;

// Any non-zero value counts as shown; only zero gets the hidden icon.
QIcon IconOf(int value)
{
    return QIcon(QStringLiteral(":/picturedrop/viewer/icon_%1.png").arg(value != 0 ? kShownIcon : kHiddenIcon));
}

template <typename W>
W* Named(W* widget, int id)
{
    widget->setObjectName(CAnchorDialog::ControlName(id));
    return widget;
}

}  // namespace

CVisualSettingsDlg::CVisualSettingsDlg(QWidget* parent, CDiagOverlay& overlay) : QDialog(parent), m_overlay(overlay)
{
    setWindowTitle(tr("Visualization Settings"));
    setObjectName(QStringLiteral("dlg%1").arg(kTemplateId));
    auto* layout = new QVBoxLayout(this);
    // Only the first read error is reported; notes about foreign lines are shown only when there
    // is no error, and both notices use the same widget name.
    if (!overlay.SettingsErrors().empty()) {
        const CIniFileError& first = overlay.SettingsErrors().front();
        QLabel* damage = MakeDamageNotice(this, QStringLiteral("VisualSettingsIniDamage"));
        damage->setText(tr("%1 is damaged at line %2 (%3). Only the settings it holds whole are shown; "
                           "OK replaces the file and keeps it as %1.damaged.")
                            .arg(QString::fromStdString(overlay.SettingsPath()))
                            .arg(first.line)
                            .arg(QString::fromStdString(first.text)));
        damage->show();
        layout->addWidget(damage);
    } else if (!overlay.SettingsNotes().empty()) {
        QLabel* edited = MakeDamageNotice(this, QStringLiteral("VisualSettingsIniDamage"));
        edited->setText(tr("%1 holds lines PictureDrop does not write%2. OK replaces the file and keeps it as "
                           "%1.edited.")
                            .arg(QString::fromStdString(overlay.SettingsPath()),
                                 QString::fromStdString(inidamage::FirstFault(overlay.SettingsNotes()))));
        edited->show();
        layout->addWidget(edited);
    }

    auto* elements = new QGroupBox(tr("Visualized XML Elements"), this);
    auto* elementsLayout = new QVBoxLayout(elements);
    m_pNames = Named(new QListWidget(elements), kNames);
    m_pNames->setViewMode(QListView::ListMode);
    m_pNames->setIconSize(QSize(16, 16));
    m_pNames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, the list is ordered by shown text, whatever order GetItemNames gives.
    m_pNames->setSortingEnabled(true);
    elementsLayout->addWidget(m_pNames);
    auto* buttons = new QHBoxLayout;
    auto* selectAll = Named(new QPushButton(tr("Select All"), elements), kSelectAll);
    auto* activate = Named(new QPushButton(tr("Activate"), elements), kActivate);
    auto* deactivate = Named(new QPushButton(tr("Deactivate"), elements), kDeactivate);
    for (QPushButton* b : {selectAll, activate, deactivate}) {
        // Without auto-default, a focused list button does not take Enter, so Enter still goes to
        // OK.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    elementsLayout->addLayout(buttons);
    layout->addWidget(elements);

    auto* text = new QGroupBox(tr("Text"), this);
    auto* textLayout = new QHBoxLayout(text);
    textLayout->addWidget(new QLabel(tr("Scaling:"), text));
    m_pScaling = Named(new QComboBox(text), kScaling);
    for (const char* entry : kScalings)
        m_pScaling->addItem(QString::fromLatin1(entry));
    textLayout->addWidget(m_pScaling);
    layout->addWidget(text);

    auto* parcel = new QGroupBox(tr("Parcel (MPT105)"), this);
    auto* parcelLayout = new QVBoxLayout(parcel);
    m_pCrop = Named(new QCheckBox(tr("Crop Image to Parcel Bounds"), parcel), kCrop);
    m_pShowParcel = Named(new QCheckBox(tr("Show Parcel Information"), parcel), kShowParcel);
    parcelLayout->addWidget(m_pCrop);
    parcelLayout->addWidget(m_pShowParcel);
    layout->addWidget(parcel);

    auto* ok = Named(new QPushButton(tr("OK"), this), 1);
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Focus moves from the button back to the list that holds the new selection.
    connect(selectAll, &QPushButton::clicked, this, [this] {
        m_pNames->selectAll();
        m_pNames->setFocus();
    });
    connect(activate, &QPushButton::clicked, this, [this] { SetSelected(1); });
    connect(deactivate, &QPushButton::clicked, this, [this] { SetSelected(0); });

    std::vector<std::string> names;
    m_overlay.GetItemNames(names);
    for (const std::string& name : names) {
        // A name with no entry in the map is shown as visible.
        const int* value = m_overlay.m_visibility.Find(name);
        auto* item = new QListWidgetItem(IconOf(value ? *value : 1), QString::fromStdString(name), m_pNames);
        // The shown text of a name that is no UTF-8 is not its bytes: the buttons act on the bytes.
        item->setData(kNameRole, QByteArray::fromStdString(name));
    }
    const QString scale = QStringLiteral("%1%").arg(m_overlay.m_nFontScale);
    // When no entry matches, the box stays empty and accept leaves the overlay's font scale as it
    // was: a scale of 60 gives "60%", which starts no entry.
    m_pScaling->setCurrentIndex(-1);
    for (int i = 0; i < m_pScaling->count(); ++i)
        if (m_pScaling->itemText(i).startsWith(scale))
            m_pScaling->setCurrentIndex(i);
}

// Reloaded at every show, so a later show also sees what an earlier OK wrote into the flags.
void CVisualSettingsDlg::showEvent(QShowEvent* event)
{
    // The flags are set between construction and showing.
    m_pCrop->setEnabled(m_bEnableParcelOptions);
    m_pShowParcel->setEnabled(m_bEnableParcelOptions);
    m_pCrop->setChecked(m_bDoCropping);
    m_pShowParcel->setChecked(m_bShowParcelInfo);
    QDialog::showEvent(event);
}

// Acts only on the selected rows; the key is the stored byte name, and the same value goes into
// the map and picks the icon.
void CVisualSettingsDlg::SetSelected(int value)
{
    for (QListWidgetItem* item : m_pNames->selectedItems()) {
        m_overlay.m_visibility.Set(item->data(kNameRole).toByteArray().toStdString(), value);
        item->setIcon(IconOf(value));
    }
}

void CVisualSettingsDlg::accept()
{
    // The flags change only on OK; Escape or closing the window leaves them as the caller set
    // them.
    m_bDoCropping = m_pCrop->isChecked();
    m_bShowParcelInfo = m_pShowParcel->isChecked();
    if (m_pScaling->currentIndex() >= 0) {
        QString entry = m_pScaling->currentText();
        // Drops the trailing "%": "75%" leaves "75", which toInt turns into 75.
        entry.chop(1);
        m_overlay.m_nFontScale = entry.toInt();
    }
    QDialog::accept();
}
