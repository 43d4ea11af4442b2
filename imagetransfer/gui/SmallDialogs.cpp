/*
 * Builds the window's small modal dialogs in code; each takes its inputs at construction and hands
 * results back through getters or its accept override. OkCancel wires the button box to accept and
 * reject, so an overridden accept runs when OK is pressed and can keep the dialog open by not
 * calling QDialog::accept. Several controls carry a name from CAnchorDialog::ControlName so they
 * can be found by name.
 */
#include "imagetransfer/gui/SmallDialogs.h"

#include "imagetransfer/gui/AnchorDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// From this many wrong passwords on, each wrong one disables OK for the retry delay; the count is
// never reset while the dialog lives.
constexpr int kMissesBeforeDelay = 3;

QDialogButtonBox* OkCancel(QDialog* dialog, QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
{
    auto* box = new QDialogButtonBox(buttons, dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QSpinBox* Number(QWidget* parent, int maximum, unsigned value)
{
    auto* spin = new QSpinBox(parent);
    // The unsigned value is cast to int; the grey fields clamp to 255 first, and QSpinBox clamps
    // anything above maximum.
    spin->setRange(0, maximum);
    spin->setValue(static_cast<int>(value));
    return spin;
}

}  // namespace

CEnterPasswordDialog::CEnterPasswordDialog(Checker checker, QWidget* parent)
    : QDialog(parent), m_checker(std::move(checker))
{
    setWindowTitle(tr("Enter Password"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This action is password protected to prevent an accidental/unauthorized execution."), this));
    m_pEntry = new QLineEdit(this);
    m_pEntry->setObjectName(CAnchorDialog::ControlName(kEntryId));
    m_pEntry->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_pEntry);
    auto* buttons = OkCancel(this);
    // OK is kept so accept can disable it after repeated misses.
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
}

void CEnterPasswordDialog::accept()
{
    // With no checker every password is refused.
    if (m_checker && m_checker(m_pEntry->text().toStdString())) {
        QDialog::accept();
        return;
    }
    QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("The entered password is not correct!"));
    // After the error box the entry is emptied and focused for the next try; the dialog stays
    // open.
    m_pEntry->clear();
    m_pEntry->setFocus();
    if (++m_nMisses >= kMissesBeforeDelay) {
        m_pOk->setEnabled(false);
        // The button comes back on its own after m_nRetryDelayMs; the dialog is the timer's
        // context, so destroying it first drops the callback.
        QTimer::singleShot(m_nRetryDelayMs, this, [this] { m_pOk->setEnabled(true); });
    }
}

CHiddenParamsDialog::CHiddenParamsDialog(const CHiddenParams& v, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Hidden Parameters"));
    auto* layout = new QVBoxLayout(this);

    auto* disk = new QGroupBox(tr("Hard Disk"), this);
    auto* diskForm = new QFormLayout(disk);
    // Both delays range from 0 to 3,600,000 ms, one hour.
    m_pWarning = Number(disk, 3600000, v.writeTimeWarning);
    m_pWarning->setSuffix(" ms");
    m_pDelay = Number(disk, 3600000, v.forcedWriteDelay);
    m_pDelay->setSuffix(" ms");
    m_pDiscard = new QCheckBox(tr("Don't write to disk, discard received data"), disk);
    m_pDiscard->setChecked(v.discardReceivedData);
    diskForm->addRow(tr("Warning if write time bigger:"), m_pWarning);
    diskForm->addRow(tr("Force write delay:"), m_pDelay);
    diskForm->addRow(m_pDiscard);
    diskForm->addRow(new QLabel(tr("While data is discarded, the FTP client deletes nothing on the camera."), disk));
    layout->addWidget(disk);

    auto* corner = new QGroupBox(tr("Test Corner Points"), this);
    auto* cornerRow = new QHBoxLayout(corner);
    m_pCorner = new QCheckBox(tr("Active"), corner);
    m_pCorner->setChecked(v.cornerTestActive);
    // Grey values above 255 are cut to 255 before they reach the 0 to 255 spin boxes.
    m_pGreyFrom = Number(corner, 255, std::min(v.greyFrom, 255u));
    m_pGreyTo = Number(corner, 255, std::min(v.greyTo, 255u));
    cornerRow->addWidget(m_pCorner);
    cornerRow->addWidget(new QLabel(tr("Grayvalue is valid from"), corner));
    cornerRow->addWidget(m_pGreyFrom);
    cornerRow->addWidget(new QLabel(tr("to"), corner));
    cornerRow->addWidget(m_pGreyTo);
    layout->addWidget(corner);

    auto* testY = new QGroupBox(tr("Test Y Value"), this);
    auto* testYRow = new QHBoxLayout(testY);
    m_pTestY = new QCheckBox(tr("Active"), testY);
    m_pTestY->setChecked(v.testYValue);
    testYRow->addWidget(m_pTestY);
    layout->addWidget(testY);

    auto* tiff = new QGroupBox(tr("TIFF Scaling"), this);
    auto* tiffRow = new QHBoxLayout(tiff);
    m_pTiff = new QCheckBox(tr("Active"), tiff);
    m_pTiff->setChecked(v.tiffScaling);
    auto* scale = new QPushButton(tr("Scale TIFF Images"), tiff);
    // Scaling runs through m_onScaleTiff only when one is set, and leaves the dialog open.
    connect(scale, &QPushButton::clicked, this, [this] {
        if (m_onScaleTiff)
            m_onScaleTiff();
    });
    tiffRow->addWidget(m_pTiff);
    tiffRow->addWidget(scale);
    layout->addWidget(tiff);

    auto* watchdog = new QGroupBox(tr("Watchdog Test (_DEBUG only)"), this);
    auto* watchdogRow = new QHBoxLayout(watchdog);
    // These buttons only show an information box.
    for (const char* text : {"Crash", "Restart"}) {
        auto* button = new QPushButton(tr(text), watchdog);
        connect(button, &QPushButton::clicked, this, [this] { QMessageBox::information(this, QStringLiteral("PictureDrop"), tr("_DEBUG only")); });
        watchdogRow->addWidget(button);
    }
    layout->addWidget(watchdog);
    layout->addWidget(OkCancel(this));
}

CHiddenParams CHiddenParamsDialog::Values() const
{
    // Read back from the controls after the dialog closes; every spin box starts at 0, so the
    // casts to unsigned keep the values.
    CHiddenParams v;
    v.writeTimeWarning = static_cast<unsigned>(m_pWarning->value());
    v.forcedWriteDelay = static_cast<unsigned>(m_pDelay->value());
    v.discardReceivedData = m_pDiscard->isChecked();
    v.cornerTestActive = m_pCorner->isChecked();
    v.greyFrom = static_cast<unsigned>(m_pGreyFrom->value());
    v.greyTo = static_cast<unsigned>(m_pGreyTo->value());
    v.testYValue = m_pTestY->isChecked();
    v.tiffScaling = m_pTiff->isChecked();
    return v;
}

CChooseCameraTypeDialog::CChooseCameraTypeDialog(int preselected, QWidget* parent)
    : QDialog(parent), m_nType(preselected == 0 ? 0 : 1)
{
    setWindowTitle(tr("Choose Camera Type"));
    // Customized hints with only the title hint ask for a title bar without the close or other
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please choose your camera type!"), this));
    auto* combo = new QComboBox(this);
    combo->setObjectName(CAnchorDialog::ControlName(1065));
    combo->addItems({QStringLiteral("MPT17x/12x"), QStringLiteral("MPT105")});
    combo->setCurrentIndex(m_nType);
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) { m_nType = index == 0 ? 0 : 1; });
    layout->addWidget(combo);
    layout->addWidget(OkCancel(this, QDialogButtonBox::Ok));
}

CEnterNameDialog::CEnterNameDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PictureDrop"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Please enter a name:"), this));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(CAnchorDialog::ControlName(1028));
    layout->addWidget(m_pName);
    layout->addWidget(OkCancel(this));
}

QString CEnterNameDialog::Name() const
{
    return m_pName->text();
}

void CEnterNameDialog::accept()
{
    // An empty name is refused with a box and the dialog stays open; a name of spaces is taken.
    if (m_pName->text().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("PictureDrop"), tr("Please enter a name!"));
        return;
    }
    QDialog::accept();
}

CAboutDialog::CAboutDialog(const QString& version, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About PictureDrop"));
    setAutoFillBackground(true);
    // The white window colour shows because the background is filled automatically.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>PictureDrop</b>"), this);
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Version:"), this));
    auto* field = new QLabel(version, this);
    field->setObjectName(CAnchorDialog::ControlName(1006));
    row->addWidget(field);
    layout->addLayout(row);
    layout->addWidget(new QLabel(tr("Receives images and their diagnostic data from camera readers."), this));
    layout->addWidget(OkCancel(this, QDialogButtonBox::Ok));
}

CTunnelLayoutDlg::CTunnelLayoutDlg(int layoutIndex, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Select Tunnel View Layout"));
    auto* layout = new QVBoxLayout(this);
    m_pGroup = new QButtonGroup(this);
    // Button ids are the indexes of these texts, 0 to 4.
    const char* const texts[] = {"3 x 2", "2 x 1", "3 x 1", "4 x 1", "2 x 2"};
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(texts[i]), this);
        m_pGroup->addButton(radio, i);
        layout->addWidget(radio);
    }
    // An index with no button leaves every radio button unchecked.
    if (QAbstractButton* b = m_pGroup->button(layoutIndex))
        b->setChecked(true);
    layout->addWidget(OkCancel(this));
}

int CTunnelLayoutDlg::Layout() const
{
    // -1 when no button is checked, as Qt's checkedId gives.
    return m_pGroup->checkedId();
}
