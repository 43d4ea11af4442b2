/*
 * Builds the account dialogs and the helpers that check what they hold. CFtpClientDlg shows a pull
 * client's address, port, mode and timing, keeps OK from closing until CheckAddress passes, and
 * Store copies the values back. The New Account wizard runs page 1, which checks the name and
 * password, then page 2, which reads page 1's name through a registered wizard field to work out
 * the home folder. CRightBoxes ties five check boxes to a CUserDirectory's rights in both
 * directions. CEditDirectoryDlg previews the resulting folder through a caller-given function
 * whenever the path or box changes.
 */
#include "imagetransfer/app/gui/AccountDialogs.h"

#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/FileUtils.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <arpa/inet.h>

#include <algorithm>

namespace {

// The wizard's name of page 1's account-name field.
constexpr const char* kAccountNameField = "accountName";

// Makes a check box whose object name is its own caption, so it can be found by that text. It is
// ticked unless told otherwise.
QCheckBox* AccountCheck(QWidget* parent, const QString& text, bool on = true)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(text);
    box->setChecked(on);
    return box;
}

// A spin box limited to [low, high] and named by the given text. QSpinBox clamps a value outside
// the range, so a stored port of 0 shows as 1 and is written back as 1.
QSpinBox* AccountNumber(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Ok and Cancel are wired to the dialog's accept and reject. Because accept is virtual, an
// override such as CFtpClientDlg::accept runs on Ok.
QDialogButtonBox* AccountOkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Adds the five right boxes to the layout in a fixed order. Download and delete start unticked and
// the other three ticked, until Set overwrites them. With explain set, a warning note goes under
// them.
CRightBoxes RightBoxes(QWidget* parent, QVBoxLayout* layout, bool explain)
{
    // What each right lets a camera do, for the operator who ticks it.
    CRightBoxes r;
    r.download = AccountCheck(parent, QObject::tr("Allow Download"), false);
    r.upload = AccountCheck(parent, QObject::tr("Allow Upload"));
    r.rename = AccountCheck(parent, QObject::tr("Allow Rename"));
    r.del = AccountCheck(parent, QObject::tr("Allow Delete"), false);
    r.createDir = AccountCheck(parent, QObject::tr("Allow Create Directory"));
    r.download->setToolTip(QObject::tr("The camera may read the stored images."));
    r.upload->setToolTip(QObject::tr("The camera may store images."));
    r.rename->setToolTip(QObject::tr("The camera may rename its files (needed for JPEG streaming)."));
    r.del->setToolTip(QObject::tr("The camera may delete stored images."));
    r.createDir->setToolTip(QObject::tr("The camera may make folders."));
    for (auto* box : {r.download, r.upload, r.rename, r.del, r.createDir})
        layout->addWidget(box);
    if (explain)
        layout->addWidget(new QLabel(QObject::tr("Download and delete let a camera read or remove stored images: "
                                                 "tick them only when it needs to."),
                                     parent));
    return r;
}

// Returns an empty string when the operator cancels, and callers then keep the old text.
QString BrowseFolder(QWidget* parent, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, QObject::tr("Select folder:"), start);
}

}  // namespace

// Removes the characters RemoveInvalidFileNameChars drops, in place. It then refuses what is left
// when it is empty, starts with a dot, or holds a byte below 0x20 or 0x7f. The name is changed
// even when false is returned, so callers can show the cleaned text. Example: "..x" fails on its
// leading dot.
bool CleanAccountName(std::string& name)
{
    RemoveInvalidFileNameChars(name);
    if (name.empty() || name == "." || name == ".." || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

QString AccountNameRuleText()
{
    // The name becomes a folder name of every system the account's files may be copied to.
    return QCoreApplication::translate("AccountDialogs",
                                       "You must enter an account name.\nIt becomes a folder name: it cannot hold the "
                                       "characters * ? / \\ < > : \" | or control characters, nor begin with a dot.");
}

// Strips '/' and '\\' from the end but never below one character, so "/" stays "/" and
// "/srv/ftp//" becomes "/srv/ftp".
std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// Appends the name only when asked, when the name is non-empty, and when the path's last level,
// compared with EqualNoCase, differs from it. Trailing separators go first, so ("/srv/", "cam1",
// true) gives "/srv/cam1" rather than "/srv//cam1".
std::string HomeWithUserName(std::string path, const std::string& name, bool addName)
{
    path = WithoutTrailingSeparators(path);
    if (addName && !name.empty() && !EqualNoCase(GetFileNameWithExt(path), name))
        path += "/" + name;
    return path;
}

// Copies the five rights into the boxes. Store is its inverse, so Set followed by Store leaves the
// directory unchanged unless the operator ticked something.
void CRightBoxes::Set(const CUserDirectory& d)
{
    download->setChecked(d.m_bAllowDownload);
    upload->setChecked(d.m_bAllowUpload);
    rename->setChecked(d.m_bAllowRename);
    del->setChecked(d.m_bAllowDelete);
    createDir->setChecked(d.m_bAllowCreateDir);
}

void CRightBoxes::Store(CUserDirectory& d) const
{
    d.m_bAllowDownload = download->isChecked();
    d.m_bAllowUpload = upload->isChecked();
    d.m_bAllowRename = rename->isChecked();
    d.m_bAllowDelete = del->isChecked();
    d.m_bAllowCreateDir = createDir->isChecked();
}

// The spin box ranges bound what Store can write back: port 1 to 65535, loop and file time 0 to
// 3600000, buffer size 4 to 1024. Stored values outside these ranges are clamped when shown.
CFtpClientDlg::CFtpClientDlg(const CUser& account, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("FTP Client Settings"));
    auto* form = new QFormLayout(this);
    m_pAddress = new QLineEdit(QString::fromStdString(account.m_sCameraAddress), this);
    m_pAddress->setObjectName(QStringLiteral("Server IP"));
    m_pPort = AccountNumber(this, "Server Port", 1, 65535, account.m_nCameraPort);
    m_pPassive = AccountCheck(this, tr("Use passive mode"), account.m_bPassiveMode != 0);
    m_pDelete = AccountCheck(this, tr("Delete files on server after download"), account.m_bDeleteFiles != 0);
    m_pLoopTime = AccountNumber(this, "Loop Time", 0, 3600000, account.m_nLoopTime);
    m_pFileTime = AccountNumber(this, "File Time", 0, 3600000, account.m_nFileTime);
    m_pBufferSize = AccountNumber(this, "Buffer Size", 4, 1024, account.m_nBufferSize);
    form->addRow(tr("Server IP:"), m_pAddress);
    form->addRow(tr("Server Port:"), m_pPort);
    form->addRow(m_pPassive);
    form->addRow(m_pDelete);
    form->addRow(tr("Loop Time:"), m_pLoopTime);
    form->addRow(tr("File Time:"), m_pFileTime);
    form->addRow(tr("Buffer Size:"), m_pBufferSize);
    form->addRow(AccountOkCancel(this));
}

QString CFtpClientDlg::CheckAddress(const QString& address)
{
    if (address.trimmed().isEmpty())
        return tr("Please enter an IP address.");
    in_addr parsed {};
    const QByteArray text = address.trimmed().toLatin1();
    if (::inet_aton(text.constData(), &parsed) == 0 || parsed.s_addr == INADDR_NONE)
        return tr("Please enter a valid IP address.");
    return QString::fromStdString(accountrules::CameraAddressRefusal(text.toStdString()));
}

// Keeps the dialog open with a warning while the address is refused. Only a usable address reaches
// QDialog::accept, so a Store after Accepted sees a checked address.
void CFtpClientDlg::accept()
{
    const QString refusal = CheckAddress(m_pAddress->text());
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refusal);
        return;
    }
    QDialog::accept();
}

// Trims the address as CheckAddress did, so the stored text is the one that was checked.
void CFtpClientDlg::Store(CUser& account) const
{
    account.m_sCameraAddress = m_pAddress->text().trimmed().toStdString();
    account.m_nCameraPort = m_pPort->value();
    account.m_bPassiveMode = m_pPassive->isChecked();
    account.m_bDeleteFiles = m_pDelete->isChecked();
    account.m_nLoopTime = m_pLoopTime->value();
    account.m_nFileTime = m_pFileTime->value();
    account.m_nBufferSize = m_pBufferSize->value();
}

CWizardPage1::CWizardPage1(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Account Name & Password"));
    auto* form = new QFormLayout(this);
    m_pName = new QLineEdit(this);
    m_pPassword = new QLineEdit(this);
    m_pConfirm = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("Account Name"));
    m_pPassword->setObjectName(QStringLiteral("Password"));
    m_pConfirm->setObjectName(QStringLiteral("Confirm"));
    for (auto* edit : {m_pPassword, m_pConfirm})
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Account Name:"), m_pName);
    form->addRow(tr("Password:"), m_pPassword);
    form->addRow(tr("Confirm:"), m_pConfirm);
    // Page 2 checks the home folder that this name may add to the path.
    registerField(QString::fromLatin1(kAccountNameField), m_pName);
    auto* note = new QLabel(tr("Type the password for this account and retype it to confirm.\n"
                               "If the password is left blank, any password will be accepted during logon."),
                            this);
    note->setWordWrap(true);
    form->addRow(note);
}

// Stops at the first failing check, in this order: the name rule, the account rules' name refusal,
// the password match, the password refusal, and the blank-password confirmation. The edit shows
// the cleaned name before any warning, so the operator sees what was judged.
bool CWizardPage1::validatePage()
{
    std::string name = m_pName->text().toStdString();
    const bool usable = CleanAccountName(name);
    m_pName->setText(QString::fromStdString(name));
    if (!usable) {
        QMessageBox::warning(this, tr("Account Wizard"), AccountNameRuleText());
        return false;
    }
    if (const std::string refusal = accountrules::NameRefusal(name); !refusal.empty()) {
        QMessageBox::warning(this, tr("Account Wizard"), QString::fromStdString(refusal));
        return false;
    }
    // The match is checked before the password rules, so a mismatch is reported even when both
    // passwords would be refused.
    if (m_pPassword->text() != m_pConfirm->text()) {
        QMessageBox::warning(this, tr("Connection Wizard"),
                             tr("The passwords do not match!\r\nPlease make sure that  'Password' and 'Confirm "
                                "Password' are the same."));
        m_pPassword->setFocus();
        return false;
    }
    if (const std::string refusal = accountrules::PasswordRefusal(m_pPassword->text().toStdString());
        !refusal.empty()) {
        QMessageBox::warning(this, tr("Account Wizard"), QString::fromStdString(refusal));
        m_pPassword->setFocus();
        return false;
    }
    // A blank password accepts any password at logon: only on purpose.
    if (m_pPassword->text().isEmpty() &&
        QMessageBox::question(this, tr("Account Wizard"),
                              tr("The password is blank: any password will be accepted during logon.\nContinue?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    return true;
}

// The right boxes go under the user-folder box together with their explaining note. Browsing
// starts at the typed home and leaves it unchanged when cancelled.
CWizardPage2::CWizardPage2(QWidget* parent) : QWizardPage(parent)
{
    setTitle(tr("Home Directory & Permissions"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pHome = new QLineEdit(this);
    m_pHome->setObjectName(QStringLiteral("Home Directory"));
    auto* browse = new QPushButton(tr("&Browse..."), this);
    row->addWidget(new QLabel(tr("Home Directory:"), this));
    row->addWidget(m_pHome);
    row->addWidget(browse);
    layout->addLayout(row);
    m_pCreateUserFolder = AccountCheck(this, tr("Create directory with user name"));
    layout->addWidget(m_pCreateUserFolder);
    m_rights = RightBoxes(this, layout, true);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = BrowseFolder(this, m_pHome->text());
        if (!folder.isEmpty())
            m_pHome->setText(folder);
    });
}

// Checks the trimmed home text in order: non-empty, absolute, then the account rules applied to
// the folder it resolves to with page 1's name, read through the registered field. Only the typed
// folder is created, not the user-name level below it. QDir::mkdir makes a single level, so a
// missing parent ends in the warning.
bool CWizardPage2::validatePage()
{
    const QString home = m_pHome->text().trimmed();
    if (home.isEmpty()) {
        QMessageBox::warning(this, tr("Account Wizard"), tr("You must specify a home directory."));
        return false;
    }
    if (!QDir::isAbsolutePath(home)) {
        QMessageBox::warning(this, tr("Account Wizard"), tr("The home directory must be an absolute path."));
        return false;
    }
    const std::string folder =
        HomeWithUserName(home.toStdString(), field(QString::fromLatin1(kAccountNameField)).toString().toStdString(),
                         m_pCreateUserFolder->isChecked());
    if (const std::string refusal = accountrules::HomeRefusal(folder); !refusal.empty()) {
        QMessageBox::warning(this, tr("Account Wizard"), QString::fromStdString(refusal));
        return false;
    }
    if (!QFileInfo(home).isDir() && !QDir().mkdir(home)) {
        QMessageBox::warning(this, tr("Account Wizard"), tr("The directory you entered couldn't be created."));
        return false;
    }
    return true;
}

// Page 1 is added before page 2, so its registered name field exists when page 2 validates. The
// suggested name and home root only prefill the edits.
CWizardSheet::CWizardSheet(const QString& suggestedName, const QString& homeRoot, QWidget* parent) : QWizard(parent)
{
    setWindowTitle(tr("New Account Wizard"));
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::HaveHelpButton, false);
    m_pPage1 = new CWizardPage1(this);
    m_pPage2 = new CWizardPage2(this);
    addPage(m_pPage1);
    addPage(m_pPage2);
    m_pPage1->NameEdit()->setText(suggestedName);
    m_pPage2->HomeEdit()->setText(homeRoot);
}

CEditDirectoryDlg::CEditDirectoryDlg(const CUserDirectory& directory, ResultingFolder resultingFolder, QWidget* parent)
    : QDialog(parent), m_resultingFolder(std::move(resultingFolder))
{
    setWindowTitle(tr("Edit Directory"));
    auto* layout = new QVBoxLayout(this);
    auto* pathGroup = new QGroupBox(tr("Physical Path"), this);
    auto* pathLayout = new QVBoxLayout(pathGroup);
    auto* row = new QHBoxLayout;
    m_pPath = new QLineEdit(QString::fromStdString(directory.m_sPath), pathGroup);
    m_pPath->setObjectName(QStringLiteral("Physical Path"));
    auto* browse = new QPushButton(QStringLiteral(".."), pathGroup);
    row->addWidget(m_pPath);
    row->addWidget(browse);
    pathLayout->addLayout(row);
    m_pCreateUserFolder = AccountCheck(pathGroup, tr("Create directory with user name."));
    pathLayout->addWidget(m_pCreateUserFolder);
    // The box nests a folder of the account's name below the path: the operator sees where before OK.
    m_pResult = new QLabel(pathGroup);
    m_pResult->setObjectName(QStringLiteral("Resulting Folder"));
    m_pResult->setWordWrap(true);
    m_pResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathLayout->addWidget(m_pResult);
    layout->addWidget(pathGroup);
    auto* rightsGroup = new QGroupBox(tr("Permissions"), this);
    auto* rightsLayout = new QVBoxLayout(rightsGroup);
    m_rights = RightBoxes(rightsGroup, rightsLayout, false);
    m_rights.Set(directory);
    layout->addWidget(rightsGroup);
    layout->addWidget(AccountOkCancel(this));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = BrowseFolder(this, m_pPath->text());
        if (!folder.isEmpty())
            m_pPath->setText(folder);
    });
    // Both changes recompute the preview, and the call after the wiring fills it for the initial
    // path.
    connect(m_pPath, &QLineEdit::textChanged, this, [this] { ShowResultingFolder(); });
    connect(m_pCreateUserFolder, &QCheckBox::toggled, this, [this] { ShowResultingFolder(); });
    ShowResultingFolder();
    setMinimumWidth(480);
}

// Clears the preview when the trimmed path is empty or no function was given. Otherwise it shows
// what the function returns for the trimmed path and the box's state.
void CEditDirectoryDlg::ShowResultingFolder()
{
    const QString path = m_pPath->text().trimmed();
    if (path.isEmpty() || !m_resultingFolder) {
        m_pResult->clear();
        return;
    }
    const std::string folder = m_resultingFolder(path.toStdString(), m_pCreateUserFolder->isChecked());
    m_pResult->setText(tr("Home folder: %1").arg(QString::fromStdString(folder)));
}

// An empty title falls back to "Rename User". The edit starts with the current name.
CRenameUserDlg::CRenameUserDlg(const QString& title, const QString& name, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title.isEmpty() ? tr("Rename User") : title);
    auto* form = new QFormLayout(this);
    m_pName = new QLineEdit(name, this);
    m_pName->setObjectName(QStringLiteral("Enter a new name"));
    form->addRow(tr("Enter a new name:"), m_pName);
    form->addRow(AccountOkCancel(this));
}
