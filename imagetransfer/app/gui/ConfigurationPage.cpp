/*
 * Keeps an edited copy of the configuration in m_values, shows it in the page's controls, and asks
 * the window to put it in force through applyRequested. The port, user, timeout, buffer and
 * disk-space boxes only mark the page modified; Apply copies them in, while combo boxes and check
 * boxes are copied at once by TakeImmediate. ShowCameraTypeFields hides the MPT105-only settings
 * and keeps their values aside, and every refill goes through ShowFields, which sets m_bFilling so
 * its own setValue calls don't count as edits. Questions, the password check and the log path go
 * out as signals that return their answer through a pointer.
 */
#include "imagetransfer/app/gui/ConfigurationPage.h"

#include "imagetransfer/server/StdLogFile.h"
#include "imagetransfer/gui/WindowUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// One choice of the Log Level box: the text shown and the level stored as its item data.
struct LogLevelEntry {
    const char* text;
    int level;
};
// ShowFields looks a stored level up among these data values; a level not listed falls back to
// index 1, "Info".
constexpr LogLevelEntry kLogLevels[] = {{"Warning", 2}, {"Info", 3}, {"Transfer", 4}, {"FTP", 5}};

// A spin box limited to [low, high], named after its field so the window's tests can find it; a
// non-empty suffix is set after a space, e.g. "min." shows as "5 min.".
QSpinBox* NumberBox(QWidget* parent, const char* name, int low, int high, const QString& suffix = {})
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    if (!suffix.isEmpty())
        box->setSuffix(QLatin1Char(' ') + suffix);
    return box;
}

// The check box's object name is its text, so tests find it by its label.
QCheckBox* ConfigurationCheck(QWidget* parent, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(text);
    return box;
}

// Quotes a path for the Exec key of a desktop entry: the path is one argument whatever it holds.
QString DesktopExecQuoted(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A literal backslash in a desktop value is written doubled again.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// The fields start from a default CConfiguration until the window calls SetValues with the values
// in force.
CConfigurationPage::CConfigurationPage(QWidget* parent) : CAnchorDialog(parent)
{
    BuildControls();
    SetValues(CConfiguration(), false);
}

void CConfigurationPage::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    // Hidden until ShowDamage is given a text.
    m_pDamage = MakeDamageNotice(this, QStringLiteral("ConfigurationIniDamage"));
    outer->addWidget(m_pDamage);
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    auto* server = new QGroupBox(tr("FTP Server Settings"), this);
    auto* serverForm = new QFormLayout(server);
    m_pPort = NumberBox(server, "Port", 1, 65535);
    m_pMaxUsers = NumberBox(server, "Max. Users", 1, 25);
    m_pTimeout = NumberBox(server, "Connection Timeout", 1, 60, tr("min."));
    m_pRcvBuffer = NumberBox(server, "Receive Buffer Size", 4, 256, tr("kB"));
    serverForm->addRow(tr("Port:"), m_pPort);
    serverForm->addRow(tr("Max. Users:"), m_pMaxUsers);
    serverForm->addRow(tr("Connection Timeout:"), m_pTimeout);
    serverForm->addRow(tr("Receive Buffer Size:"), m_pRcvBuffer);
    auto* diskRow = new QHBoxLayout;
    m_pMinDiskCheck = ConfigurationCheck(server, tr("Min. Disk Space:"));
    m_pMinDisk = NumberBox(server, "Min. Disk Space", 0, 10000);
    m_pMinDiskUnit = new QLabel(tr("GB"), server);
    diskRow->addWidget(m_pMinDiskCheck);
    diskRow->addWidget(m_pMinDisk);
    diskRow->addWidget(m_pMinDiskUnit);
    serverForm->addRow(diskRow);
    // Disabled or enabled by SetModified, so it is only usable while spin-box edits wait to be
    // taken.
    m_pApply = new QPushButton(tr("Apply"), server);
    m_pApply->setObjectName(QStringLiteral("Apply"));
    serverForm->addRow(m_pApply);
    left->addWidget(server);

    auto* camera = new QGroupBox(tr("Camera Type"), this);
    auto* cameraForm = new QFormLayout(camera);
    m_pCameraType = new QComboBox(camera);
    m_pCameraType->setObjectName(QStringLiteral("Camera Type"));
    m_pCameraType->addItems({QStringLiteral("MPT17x/12x"), QStringLiteral("MPT105")});
    cameraForm->addRow(m_pCameraType);
    m_pPathSetBy = new QComboBox(camera);
    m_pPathSetBy->setObjectName(QStringLiteral("Path set by"));
    m_pPathSetBy->addItems({tr("Client"), tr("Server")});
    cameraForm->addRow(tr("Path set by:"), m_pPathSetBy);
    m_pJpegStreaming = ConfigurationCheck(camera, tr("JPEG Streaming Active"));
    cameraForm->addRow(m_pJpegStreaming);
    left->addWidget(camera);

    auto* addresses = new QGroupBox(tr("Local IP Addresses"), this);
    auto* addressLayout = new QVBoxLayout(addresses);
    m_pAddresses = new QListWidget(addresses);
    m_pAddresses->addItems(LocalAddresses());
    addressLayout->addWidget(m_pAddresses);
    left->addWidget(addresses);

    auto* application = new QGroupBox(tr("Application Settings"), this);
    auto* appLayout = new QVBoxLayout(application);
    m_pAllowMultInst = ConfigurationCheck(application, tr("Allow Multiple Instances"));
    m_pAlwaysOnTop = ConfigurationCheck(application, tr("Always on Top"));
    m_pAlignRight = ConfigurationCheck(application, tr("Align on Right Side"));
    m_pPassword = ConfigurationCheck(application, tr("Password Protection"));
    m_pAutostart = ConfigurationCheck(application, tr("Start with session"));
    // These boxes are laid out in a column, in this order.
    for (auto* box : {m_pAllowMultInst, m_pAlwaysOnTop, m_pAlignRight, m_pPassword, m_pAutostart})
        appLayout->addWidget(box);
    right->addWidget(application);

    auto* log = new QGroupBox(tr("Log Settings"), this);
    auto* logForm = new QFormLayout(log);
    m_pLogLevel = new QComboBox(log);
    m_pLogLevel->setObjectName(QStringLiteral("Log Level"));
    // Each item keeps its log level as data, which TakeImmediate reads back with currentData.
    for (const auto& entry : kLogLevels)
        m_pLogLevel->addItem(QString::fromLatin1(entry.text), entry.level);
    logForm->addRow(tr("Log Level:"), m_pLogLevel);
    m_pLogFolder = new QLineEdit(log);
    // The folder only changes through Set Folder, which also adds the trailing slash the stored
    // value keeps.
    m_pLogFolder->setReadOnly(true);
    logForm->addRow(tr("Log Folder:"), m_pLogFolder);
    auto* logButtons = new QHBoxLayout;
    auto* setFolder = new QPushButton(tr("Set Folder"), log);
    auto* viewLog = new QPushButton(tr("View Log"), log);
    auto* clearLog = new QPushButton(tr("Clear Log"), log);
    for (auto* button : {setFolder, viewLog, clearLog}) {
        button->setObjectName(button->text());
        logButtons->addWidget(button);
    }
    logForm->addRow(logButtons);
    right->addWidget(log);
    right->addStretch(1);

    // Spin-box edits only mark the page modified; their values are taken by Apply. Changes made by
    // ShowFields are skipped through m_bFilling.
    for (auto* box : {m_pPort, m_pMaxUsers, m_pTimeout, m_pRcvBuffer, m_pMinDisk})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!m_bFilling)
                SetModified(true);
        });
    connect(m_pApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_pMinDiskCheck, &QCheckBox::clicked, this, [this](bool on) { OnMinDiskSpaceToggled(on); });
    connect(m_pCameraType, &QComboBox::activated, this, [this](int index) { OnCameraTypeChanged(index); });
    // Combo boxes and check boxes bypass Apply: TakeImmediate copies all of them and sends 142
    // right away.
    connect(m_pPathSetBy, &QComboBox::activated, this, [this] { TakeImmediate(); });
    connect(m_pLogLevel, &QComboBox::activated, this, [this] { TakeImmediate(); });
    for (auto* box : {m_pAllowMultInst, m_pAlwaysOnTop, m_pAlignRight, m_pJpegStreaming})
        connect(box, &QCheckBox::clicked, this, [this] { TakeImmediate(); });
    // The password box has its own handler because the change needs the access password first.
    connect(m_pPassword, &QCheckBox::clicked, this, [this] { TogglePasswordProtection(); });
    connect(m_pAutostart, &QCheckBox::clicked, this, [this](bool on) { SetStartWithSession(on); });
    connect(setFolder, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Select log file folder:"), m_pLogFolder->text());
        // A cancelled folder dialog returns an empty string and leaves the folder as it is.
        if (folder.isEmpty())
            return;
        // Stored as an absolute path ending in '/', then shown and applied immediately.
        m_values.m_sLogFolder = QDir(folder).absolutePath().toStdString() + "/";
        ShowFields();
        SendApply();
    });
    connect(viewLog, &QPushButton::clicked, this, [this] { ViewLog(); });
    connect(clearLog, &QPushButton::clicked, this, [this] { ClearLog(); });
}

QStringList CConfigurationPage::LocalAddresses()
{
    QStringList addresses, loopback;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (!nic.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            (ip.isLoopback() ? loopback : addresses) << ip.toString();
        }
    }
    return addresses.isEmpty() ? loopback : addresses;
}

// The page owns its copy; the callback member is cleared so the copy holds plain values only. The
// values count as unmodified, and the camera-type step refills every field.
void CConfigurationPage::SetValues(const CConfiguration& values, bool allowMultipleInstances)
{
    m_values = values;
    m_values.m_chooseCameraType = nullptr;
    m_bAllowMultInst = allowMultipleInstances;
    m_bModified = false;
    ShowCameraTypeFields();
}

// The Apply button follows the flag.
void CConfigurationPage::SetModified(bool modified)
{
    m_bModified = modified;
    m_pApply->setEnabled(modified);
}

void CConfigurationPage::ShowFields()
{
    // setValue below emits valueChanged; the flag makes those handlers leave m_bModified alone.
    m_bFilling = true;
    m_pPort->setValue(m_values.m_nPort);
    m_pMaxUsers->setValue(static_cast<int>(m_values.m_nMaxUsers));
    m_pTimeout->setValue(m_values.m_nConnectionTimeout);
    m_pRcvBuffer->setValue(m_values.m_nRcvBufferSize);
    m_pMinDisk->setValue(m_values.m_nMinDiskSpace);
    m_pCameraType->setCurrentIndex(m_values.m_nCameraType);
    // Any non-zero path setting shows as "Server".
    m_pPathSetBy->setCurrentIndex(m_values.m_nPathSetBy != 0 ? 1 : 0);
    m_pJpegStreaming->setChecked(m_values.m_bJpegStreaming != 0);
    m_pAllowMultInst->setChecked(m_bAllowMultInst);
    m_pAlwaysOnTop->setChecked(m_values.m_bAlwaysOnTop != 0);
    m_pAlignRight->setChecked(m_values.m_bAlignRight != 0);
    m_pPassword->setChecked(m_values.m_bPwdProtection != 0);
    m_pAutostart->setChecked(m_values.m_bStartWithWindows != 0);
    const int level = m_pLogLevel->findData(m_values.m_nLogLevel);
    // An unknown stored level shows as "Info".
    m_pLogLevel->setCurrentIndex(level >= 0 ? level : 1);
    m_pLogFolder->setText(QString::fromStdString(m_values.m_sLogFolder));
    // Keeps the button's state across a refill, since the refill itself never marks a change.
    m_pApply->setEnabled(m_bModified);
    m_bFilling = false;
}

// For a camera other than MPT105 the disk guard and JPEG streaming are zeroed and hidden, and the
// page is refilled.
void CConfigurationPage::ShowCameraTypeFields()
{
    const bool mpt105 = m_values.m_nCameraType == CConfiguration::kCameraTypeMpt105;
    if (!mpt105) {
        // Values are set aside only when there is something to keep, so a later call on values
        // already zeroed doesn't wipe what was kept: min disk 5 is kept, and a second call sees 0
        // and keeps 5.
        if (m_values.m_nMinDiskSpace != 0 || m_values.m_bJpegStreaming != 0) {
            m_nKeptMinDiskSpace = m_values.m_nMinDiskSpace;
            m_bKeptJpegStreaming = m_values.m_bJpegStreaming;
        }
        m_values.m_nMinDiskSpace = 0;
        m_values.m_bJpegStreaming = 0;
    }
    m_pMinDiskCheck->setChecked(mpt105 && m_values.m_nMinDiskSpace != 0);
    // The number box is editable only while the guard is on.
    m_pMinDisk->setEnabled(m_pMinDiskCheck->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*> {m_pMinDiskCheck, m_pMinDisk, m_pMinDiskUnit, m_pJpegStreaming})
        w->setVisible(mpt105);
    ShowFields();
}

// Takes every spin box into m_values and sends 142; it returns true in each case.
bool CConfigurationPage::Apply()
{
    // The boxes keep their values within their limits; what they show is what is taken.
    m_values.m_nPort = m_pPort->value();
    m_values.m_nMaxUsers = static_cast<unsigned>(m_pMaxUsers->value());
    m_values.m_nConnectionTimeout = m_pTimeout->value();
    m_values.m_nRcvBufferSize = m_pRcvBuffer->value();
    m_values.m_nMinDiskSpace = m_pMinDisk->value();
    // The guard's check box follows the value taken: a value of 0 unchecks it and locks the box.
    m_pMinDiskCheck->setChecked(m_values.m_nMinDiskSpace != 0);
    m_pMinDisk->setEnabled(m_values.m_nMinDiskSpace != 0);
    // Cleared before ShowFields so the refill leaves the Apply button disabled.
    SetModified(false);
    ShowFields();
    SendApply();
    return true;
}

void CConfigurationPage::SendApply()
{
    emit applyRequested();
}

// Copies each immediate control, not the spin boxes, so edits waiting for Apply stay in the boxes.
// The multiple-instance choice is kept outside m_values.
void CConfigurationPage::TakeImmediate()
{
    m_values.m_nPathSetBy = m_pPathSetBy->currentIndex();
    m_values.m_nLogLevel = m_pLogLevel->currentData().toInt();
    m_bAllowMultInst = m_pAllowMultInst->isChecked();
    m_values.m_bAlwaysOnTop = m_pAlwaysOnTop->isChecked();
    m_values.m_bAlignRight = m_pAlignRight->isChecked();
    m_values.m_bJpegStreaming = m_pJpegStreaming->isChecked();
    SendApply();
}

bool CConfigurationPage::Ask(const QString& text)
{
    // A connected receiver answers through the pointer; yes starts false, so a receiver that
    // doesn't set it means No.
    if (isSignalConnected(QMetaMethod::fromSignal(&CConfigurationPage::questionAsked))) {
        bool yes = false;
        emit questionAsked(text, &yes);
        return yes;
    }
    return QMessageBox::question(this, QStringLiteral("PictureDrop"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

// The new type is taken at once; the operator then chooses between the type's defaults and the
// values already set.
void CConfigurationPage::OnCameraTypeChanged(int type)
{
    m_values.m_nCameraType = type;
    if (Ask(tr("Load default server and upload settings for this camera type?"))) {
        const bool mpt105 = type == CConfiguration::kCameraTypeMpt105;
        // MPT105 defaults to the server setting the path and a 15-minute timeout, the other type
        // to the client and 1 minute.
        m_values.m_nPathSetBy = mpt105 ? 1 : 0;
        m_values.m_nConnectionTimeout = mpt105 ? 15 : 1;
        m_values.m_nPort = 21;
        m_values.m_nMaxUsers = 25;
        m_values.m_nRcvBufferSize = 64;
        m_values.m_nMinDiskSpace = 0;
        m_values.m_bJpegStreaming = 0;
        // The kept MPT105 values are dropped as well, so a later switch without defaults doesn't
        // bring them back.
        m_nKeptMinDiskSpace = 0;
        m_bKeptJpegStreaming = 0;
    } else if (type == CConfiguration::kCameraTypeMpt105 && m_values.m_nMinDiskSpace == 0
               && m_values.m_bJpegStreaming == 0) {
        // Back on MPT105 with both settings off, the values kept by ShowCameraTypeFields return,
        // e.g. a min disk of 5 kept before the switch.
        m_values.m_nMinDiskSpace = m_nKeptMinDiskSpace;
        m_values.m_bJpegStreaming = m_bKeptJpegStreaming;
    }
    ShowCameraTypeFields();
    SendApply();
    // After 142, the window is asked to reload the panes' column layouts for the new type.
    emit reloadColumnsRequested();
}

// Only changes controls; the value reaches m_values when Apply runs.
void CConfigurationPage::OnMinDiskSpaceToggled(bool on)
{
    m_pMinDiskCheck->setChecked(on);
    m_pMinDisk->setEnabled(on);
    if (on) {
        m_pMinDisk->setFocus();
        m_pMinDisk->selectAll();
    } else {
        // Switching the guard off shows 0, which Apply stores as "off".
        m_pMinDisk->setValue(0);
    }
    SetModified(true);
}

// The click has already flipped the box; it is set back from the stored value unless the receiver
// sets granted. With no receiver, granted stays false and the switch is refused.
void CConfigurationPage::TogglePasswordProtection()
{
    bool granted = false;
    emit accessPasswordRequired(&granted);
    if (granted) {
        m_values.m_bPwdProtection = !m_values.m_bPwdProtection;
        m_pPassword->setChecked(m_values.m_bPwdProtection != 0);
        SendApply();
        return;
    }
    m_pPassword->setChecked(m_values.m_bPwdProtection != 0);
}

std::string CConfigurationPage::AutostartPath()
{
    QString config = QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CONFIG_HOME"));
    // A relative or empty XDG_CONFIG_HOME is ignored as the XDG base directory rules ask, using
    // ~/.config.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return (config + QStringLiteral("/autostart/PictureDrop.desktop")).toStdString();
}

bool CConfigurationPage::WriteAutostart(bool on, const std::string& program)
{
    const QString path = QString::fromStdString(AutostartPath());
    // Turning off succeeds when the entry is already absent or is removed.
    if (!on)
        return !QFileInfo::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves the old entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The program path is made absolute and quoted; the entry starts it with -min.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=PictureDrop\n"
                                        "Comment=Receives camera images over FTP\nExec=%1 -min\nTerminal=false\n")
                             .arg(DesktopExecQuoted(QFileInfo(QString::fromStdString(program)).absoluteFilePath()));
    file.write(text.toUtf8());
    return file.commit();
}

void CConfigurationPage::SetStartWithSession(bool on)
{
    const std::string program =
        m_sProgramPath.empty() ? QCoreApplication::applicationFilePath().toStdString() : m_sProgramPath;
    // The stored setting changes only when the entry was written or removed; the box then shows
    // the stored value, so a failed write shows the old state.
    if (WriteAutostart(on, program))
        m_values.m_bStartWithWindows = on;
    m_pAutostart->setChecked(m_values.m_bStartWithWindows != 0);
    SendApply();
}

// After a Yes, deletes the program's other log files in the folder of the log in use, then asks
// for that log to be cleared.
void CConfigurationPage::ClearLog()
{
    if (!Ask(tr("Delete all log files?")))
        return;
    std::string current;
    emit currentLogRequired(&current);
    const QFileInfo inUse(QString::fromStdString(current));
    const QString folder = inUse.absolutePath();
    // With no log in use, nothing is deleted and only the clear is sent.
    if (!current.empty()) {
        // Only the program's own log names: another program's files in that folder stay. The log in
        // use is cleared in place, never deleted: the file thread deletes later, and would take the
        // fresh log that the clearing opens, so that every line after it was lost.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files))
            if (CStdLogFile::IsOwnLogFileName(name.toStdString()) && name != inUse.fileName())
                emit deleteFileRequested((folder + QLatin1Char('/') + name).toStdString());
    }
    emit clearLogRequested();
}

// Offers a file dialog starting at the log in use and shows the chosen file; a cancelled dialog
// returns an empty name and does nothing.
void CConfigurationPage::ViewLog()
{
    std::string log;
    emit currentLogRequired(&log);
    const QString current = QString::fromStdString(log);
    const QString chosen = QFileDialog::getOpenFileName(this, tr("View Log"), current,
                                                        tr("Log Files (*.log);;All Files (*)"));
    if (chosen.isEmpty())
        return;
    CTextViewDialog viewer(this);
    // A file that cannot be loaded gets a warning instead of an empty viewer.
    if (!viewer.LoadFile(chosen)) {
        QMessageBox::warning(this, tr("View Log"), tr("Cannot open %1.").arg(chosen));
        return;
    }
    viewer.exec();
}

// An empty text hides the notice.
void CConfigurationPage::ShowDamage(const QString& text)
{
    m_pDamage->setText(text);
    m_pDamage->setVisible(!text.isEmpty());
}
