/*
 * Edits the accounts held by CUserManager through m_accounts, a working copy read with GetUserList
 * and shown as a list, with a form (password, file history, camera position) and a directory table
 * for the selected row. Form edits only mark the page modified and reach the copy through
 * ApplyUser; adding, renaming, deleting and directory edits change the copy and save at once
 * through SaveUsers, which writes the whole list and emits accountsChanged. m_bShowing silences
 * the change handlers while the code itself fills controls, and SettlePendingEdits offers to apply
 * before the selection moves. Starting, stopping and querying a pull client go out as signals.
 */
#include "imagetransfer/app/gui/UserAccountsPage.h"

#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/WindowUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

// ShowUser selects the first code that starts with the stored position; ApplyUser stores the
// chosen code's text.
constexpr const char* kPositions[] = {"-", "T", "TF", "TB", "SL", "SR", "FL", "FR", "BL", "BR", "U"};
// Each text is also the button's object name and the key Button() looks it up by; the first five
// go in the left column, while Apply and Edit... are placed in the group boxes.
constexpr const char* kButtons[] = {"Add...", "Rename...", "Delete...", "Start FTP Client...", "Stop FTP Client",
                                    "Apply", "Edit..."};
constexpr int kMinAccountColumnWidth = 60;

QString YesNo(int flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

}  // namespace

CUserAccountsPage::CUserAccountsPage(CUserManager& users, QWidget* parent) : QWidget(parent), m_users(users)
{
    // m_bInitialised is set only after the first fill, so selection changes raised while building
    // are ignored.
    BuildControls();
    FillUserList();
    m_bInitialised = true;
}

// Matches on the translated text, which is how BuildControls labelled each button; an unknown text
// gives nullptr.
QPushButton* CUserAccountsPage::Button(const QString& text) const
{
    for (auto* button : m_buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

void CUserAccountsPage::BuildControls()
{
    auto* page = new QVBoxLayout(this);
    m_pDamage = MakeDamageNotice(this, QStringLiteral("UsersIniDamage"));
    page->addWidget(m_pDamage);
    auto* layout = new QHBoxLayout;
    page->addLayout(layout, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);
    m_pUsers = new QListWidget(this);
    m_pUsers->setObjectName(QStringLiteral("Users"));
    left->addWidget(m_pUsers);
    for (const char* text : kButtons) {
        auto* button = new QPushButton(tr(text), this);
        button->setObjectName(QString::fromLatin1(text));
        m_buttons.push_back(button);
    }
    for (int i = 0; i < 5; ++i)
        left->addWidget(m_buttons[static_cast<std::size_t>(i)]);

    auto* account = new QGroupBox(tr("Account"), this);
    auto* form = new QFormLayout(account);
    m_pPassword = new QLineEdit(account);
    m_pPassword->setObjectName(QStringLiteral("Password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password:"), m_pPassword);
    auto* history = new QHBoxLayout;
    m_pHistoryCheck = new QCheckBox(tr("Max. File History:"), account);
    m_pHistory = new QSpinBox(account);
    m_pHistory->setRange(0, 10000);
    history->addWidget(m_pHistoryCheck);
    history->addWidget(m_pHistory);
    form->addRow(history);
    m_pPosition = new QComboBox(account);
    for (const char* code : kPositions)
        m_pPosition->addItem(QString::fromLatin1(code));
    form->addRow(tr("Camera Position:"), m_pPosition);
    form->addRow(Button(tr("Apply")));
    right->addWidget(account);

    auto* directories = new QGroupBox(tr("Directory"), this);
    auto* dirLayout = new QVBoxLayout(directories);
    m_pDirectories = new QTreeWidget(directories);
    m_pDirectories->setRootIsDecorated(false);
    m_pDirectories->setHeaderLabels(
        {tr("Physical Path"), tr("Download"), tr("Upload"), tr("Rename"), tr("Delete"), tr("Create Dir")});
    for (int column = 1; column < 6; ++column)
        m_pDirectories->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    dirLayout->addWidget(m_pDirectories);
    dirLayout->addWidget(Button(tr("Edit...")));
    right->addWidget(directories);

    connect(Button(tr("Add...")), &QPushButton::clicked, this, [this] { RunAccountWizard({}); });
    connect(Button(tr("Rename...")), &QPushButton::clicked, this, [this] { RenameUser(); });
    connect(Button(tr("Delete...")), &QPushButton::clicked, this, [this] { DeleteUser(); });
    connect(Button(tr("Start FTP Client...")), &QPushButton::clicked, this, [this] { StartFtpClient(); });
    connect(Button(tr("Stop FTP Client")), &QPushButton::clicked, this, [this] { StopFtpClient(); });
    connect(Button(tr("Apply")), &QPushButton::clicked, this, [this] { ApplyUser(); });
    connect(Button(tr("Edit...")), &QPushButton::clicked, this, [this] { EditDirectory(); });
    // A row of -1 (a click on empty space) puts the old selection back; another row goes through
    // ShowUser, which may first ask about unapplied edits.
    connect(m_pUsers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_bInitialised || m_bShowing)
            return;
        if (row < 0 && m_nSelected >= 0) {
            SelectRow(m_nSelected);  // an empty click keeps the selection
            return;
        }
        if (row != m_nSelected)
            ShowUser(row);
    });
    connect(m_pUsers, &QListWidget::itemDoubleClicked, this, [this] { RenameUser(); });
    connect(m_pDirectories, &QTreeWidget::itemDoubleClicked, this, [this] { EditDirectory(); });
    // textEdited fires only on typing, not on setText, so no m_bShowing check is needed;
    // valueChanged below also fires on setValue and needs one.
    connect(m_pPassword, &QLineEdit::textEdited, this, [this] {
        m_bPasswordEdited = true;
        SetModified(true);
    });
    connect(m_pHistory, &QSpinBox::valueChanged, this, [this] {
        if (!m_bShowing)
            SetModified(true);
    });
    connect(m_pPosition, &QComboBox::activated, this, [this] { SetModified(true); });
    // Ticking the box fills in the default history; unticking sets 0 and disables the spin box.
    connect(m_pHistoryCheck, &QCheckBox::clicked, this, [this](bool on) {
        m_pHistory->setValue(on ? kDefaultHistory : 0);
        m_pHistory->setEnabled(on);
        if (on) {
            m_pHistory->setFocus();
            m_pHistory->selectAll();
        }
        SetModified(true);
    });
}

void CUserAccountsPage::SetModified(bool modified)
{
    m_bModified = modified;
    Button(tr("Apply"))->setEnabled(modified);
}

CUser* CUserAccountsPage::Selected()
{
    // Gives nullptr for -1 (nothing selected) or a row past the copy's end.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_accounts.size()))
        return nullptr;
    return &m_accounts[static_cast<std::size_t>(m_nSelected)];
}

void CUserAccountsPage::SelectRow(int row)
{
    // The flag keeps currentRowChanged from treating the programmatic move as a user choice.
    m_bShowing = true;
    m_pUsers->setCurrentRow(row);
    m_bShowing = false;
}

void CUserAccountsPage::FillUserList()
{
    // Rereads the manager's accounts, dropping any unapplied edits of the copy.
    m_users.GetUserList(m_accounts);
    ShowDamage();
    m_bShowing = true;
    m_pUsers->clear();
    for (const auto& account : m_accounts)
        m_pUsers->addItem(QString::fromStdString(account.m_sName));
    m_bShowing = false;
    // Cleared before ShowUser so it does not offer to apply edits made to the list just replaced.
    m_bModified = false;
    m_nSelected = -1;
    ShowUser(m_accounts.empty() ? -1 : 0);
}

void CUserAccountsPage::SettlePendingEdits()
{
    // Either way the modified mark is cleared, so edits that ApplyUser refuses are dropped.
    if (m_bModified && QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Apply changes?"),
                                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        ApplyUser();
    SetModified(false);
}

void CUserAccountsPage::ShowUser(int row)
{
    // Runs before m_nSelected changes, because ApplyUser writes into the account Selected()
    // returns.
    SettlePendingEdits();
    m_nSelected = row;
    SelectRow(row);
    m_bShowing = true;
    m_bPasswordEdited = false;
    const CUser* user = Selected();
    // A standard account's password, like no selection, cannot be edited here.
    m_pPassword->setReadOnly(!user || IsStandard(*user));
    // The camera-side password when it is known; the field is applied only once it is edited.
    m_pPassword->setText(user ? QString::fromStdString(user->m_sPassword) : QString());
    const int history = user ? user->m_nMaxHistory : 0;
    m_pHistory->setValue(history);
    m_pHistoryCheck->setChecked(history != 0);
    m_pHistory->setEnabled(history != 0);
    int position = 0;
    if (user) {
        for (int i = 0; i < m_pPosition->count(); ++i) {
            // Stored "TB" fails on "-", "T" and "TF" and selects "TB" at index 3; an empty stored
            // position matches "-" at index 0.
            if (m_pPosition->itemText(i).startsWith(QString::fromStdString(user->m_sPosition))) {
                position = i;
                break;
            }
        }
    }
    m_pPosition->setCurrentIndex(position);
    m_bShowing = false;
    ShowDirectories();
    SetModified(false);
    UpdateButtons();
}

void CUserAccountsPage::ShowDirectories()
{
    m_pDirectories->clear();
    if (const CUser* user = Selected()) {
        for (const auto& d : user->m_directories) {
            auto* item = new QTreeWidgetItem(m_pDirectories, {QString::fromStdString(d.m_sPath), YesNo(d.m_bAllowDownload),
                                                              YesNo(d.m_bAllowUpload), YesNo(d.m_bAllowRename),
                                                              YesNo(d.m_bAllowDelete), YesNo(d.m_bAllowCreateDir)});
            for (int column = 1; column < 6; ++column)
                item->setTextAlignment(column, Qt::AlignCenter);
        }
    }
    SizeDirectoryColumns();
}

void CUserAccountsPage::SizeDirectoryColumns()
{
    m_pDirectories->setUpdatesEnabled(false);
    const QFontMetrics metrics(m_pDirectories->font());
    int sum = 0;
    const int columns = m_pDirectories->columnCount();
    for (int column = 0; column < columns; ++column) {
        // Every title stays whole, "Create Dir" too: the header tells the width it draws it in.
        int width = std::max(metrics.horizontalAdvance(m_pDirectories->headerItem()->text(column)) + 16,
                             m_pDirectories->header()->sectionSizeHint(column));
        for (int i = 0; i < m_pDirectories->topLevelItemCount(); ++i)
            width = std::max(width, metrics.horizontalAdvance(m_pDirectories->topLevelItem(i)->text(column)) + 16);
        // No column narrower than kMinAccountColumnWidth.
        width = std::max(width, kMinAccountColumnWidth);
        m_pDirectories->setColumnWidth(column, width);
        sum += width;
    }
    const int client = m_pDirectories->viewport()->width();
    // Leftover width goes to the path column so the table fills the view.
    if (sum < client)
        m_pDirectories->setColumnWidth(0, m_pDirectories->columnWidth(0) + client - sum);
    m_pDirectories->setUpdatesEnabled(true);
}

bool CUserAccountsPage::ApplyUser()
{
    CUser* user = Selected();
    if (!user) {
        SetModified(false);
        return false;
    }
    // The password is applied only when it was typed in and the account is not standard.
    if (m_bPasswordEdited && !IsStandard(*user)) {
        // A non-empty refusal is the message to show; the edit then stays pending.
        const std::string refusal = accountrules::PasswordRefusal(m_pPassword->text().toStdString());
        if (!refusal.empty()) {
            QMessageBox::warning(this, QStringLiteral("PictureDrop"), QString::fromStdString(refusal));
            return false;
        }
        // A blank password lets any password in: only when the operator says so.
        if (m_pPassword->text().isEmpty() &&
            QMessageBox::question(this, QStringLiteral("PictureDrop"),
                                  tr("The password is blank: any password will be accepted during logon.\nContinue?"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        user->SetPassword(m_pPassword->text().toStdString());
        m_bPasswordEdited = false;
    }
    // An unticked box or a value of 0 both mean no history limit, and the controls are set to
    // agree.
    if (!m_pHistoryCheck->isChecked() || m_pHistory->value() == 0) {
        m_pHistoryCheck->setChecked(false);
        m_pHistory->setEnabled(false);
        user->m_nMaxHistory = 0;
    } else {
        user->m_nMaxHistory = m_pHistory->value();
    }
    user->m_sPosition = m_pPosition->currentText().toStdString();
    SaveUsers();
    SetModified(false);
    return true;
}

void CUserAccountsPage::SaveUsers()
{
    // A failed write only warns with the file's path; the damage notice and accountsChanged still
    // follow.
    if (!m_users.SetUserList(m_accounts))
        QMessageBox::warning(this, QStringLiteral("PictureDrop"),
                             tr("The accounts are in force, but %1 could not be written.")
                                 .arg(QString::fromStdString(m_users.GetUsersIniPath())));
    ShowDamage();
    emit accountsChanged();
}

// The accounts shown may be fewer than the file names: say so while the damaged file stands. A file
// with lines of the operator's own is said too: a change applied here replaces it.
void CUserAccountsPage::ShowDamage()
{
    const bool leftAsItIs = m_users.IsUsersIniLeftAsItIs();
    // The notice shows only while the manager has left the file as it is: load errors when it is
    // damaged, load notes otherwise.
    if (leftAsItIs) {
        const bool damaged = m_users.IsUsersIniDamaged();
        const auto lines = damaged ? m_users.GetLoadErrors() : m_users.GetLoadNotes();
        const QString file = QString::fromStdString(m_users.GetUsersIniPath());
        const QString where = lines.empty() || lines.front().line == 0
            ? QString()
            : tr(" at line %1 (%2)").arg(lines.front().line).arg(QString::fromStdString(lines.front().text));
        if (damaged)
            m_pDamage->setText(tr("%1 is damaged%2. Only the accounts it holds whole are shown and in force; the "
                                  "file is left as it is until a change is applied, which keeps it as %1.damaged.")
                                   .arg(file, where));
        else
            m_pDamage->setText(tr("%1 holds lines PictureDrop does not write%2. The accounts it holds are shown "
                                  "and in force; the file is left as it is until a change is applied, which keeps "
                                  "it as %1.edited.")
                                   .arg(file, where));
    }
    m_pDamage->setVisible(leftAsItIs);
}

std::string CUserAccountsPage::RunAccountWizard(const std::string& suggestedName)
{
    SettlePendingEdits();
    std::string root;
    // A receiver fills root through the pointer; with none connected it stays empty.
    emit ftpRootRequired(&root);
    CWizardSheet wizard(QString::fromStdString(suggestedName), QString::fromStdString(root), this);
    if (wizard.exec() != QDialog::Accepted)
        return {};
    const std::string name = wizard.Page1()->NameEdit()->text().toStdString();
    auto existing = std::find_if(m_accounts.begin(), m_accounts.end(),
                                 [&](const CUser& u) { return EqualNoCase(u.m_sName, name); });
    int row = -1;
    if (existing != m_accounts.end()) {
        row = static_cast<int>(existing - m_accounts.begin());
        // The existing account is shown before the question; replacing it clears its directories
        // and overwrites name, password and history, keeping its other fields.
        ShowUser(row);
        if (QMessageBox::question(this, QStringLiteral("PictureDrop"),
                                  tr("This account already exists, do you want to replace it?"),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return {};
        m_accounts[static_cast<std::size_t>(row)].m_directories.clear();
    } else {
        m_accounts.emplace_back();
        row = static_cast<int>(m_accounts.size()) - 1;
        // A new account gets a list row at the same index as its place in m_accounts.
        m_pUsers->addItem(QString::fromStdString(name));
    }
    CUser& user = m_accounts[static_cast<std::size_t>(row)];
    user.m_sName = name;
    user.SetPassword(wizard.Page1()->PasswordEdit()->text().toStdString());
    user.m_nMaxHistory = 0;
    // The home folder, trimmed and without trailing separators, is reported as the new FTP root.
    const std::string home = WithoutTrailingSeparators(wizard.Page2()->HomeEdit()->text().trimmed().toStdString());
    emit ftpRootChanged(home);
    CUserDirectory directory;
    directory.m_sPath = HomeWithUserName(home, name, wizard.Page2()->CreateUserFolder()->isChecked());
    ::mkdir(directory.m_sPath.c_str(), 0750);
    wizard.Page2()->m_rights.Store(directory);
    // The wizard's folder becomes the account's only directory, marked as home.
    directory.m_bIsHome = 1;
    user.m_directories.push_back(directory);
    m_pUsers->item(row)->setText(QString::fromStdString(name));
    m_nSelected = -1;
    ShowUser(row);
    SaveUsers();
    return name;
}

void CUserAccountsPage::RenameUser()
{
    CUser* user = Selected();
    if (!user)
        return;
    if (IsStandard(*user)) {
        QMessageBox::critical(this, tr("User protected"), tr("You cannot change the name of the standard user!"));
        return;
    }
    CRenameUserDlg dialog(tr("Rename User"), QString::fromStdString(user->m_sName), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::string name = dialog.NameEdit()->text().toStdString();
    // An unchanged name does nothing.
    if (name == user->m_sName)
        return;
    // A name that breaks the rule is refused with the rule's text.
    if (!CleanAccountName(name)) {
        QMessageBox::critical(this, tr("Rename User"), AccountNameRuleText());
        return;
    }
    if (const std::string refusal = accountrules::NameRefusal(name); !refusal.empty()) {
        QMessageBox::critical(this, tr("Rename User"), QString::fromStdString(refusal));
        return;
    }
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        // The selected row is skipped, so a change only of case, "cam1" to "Cam1", is allowed.
        if (static_cast<int>(i) != m_nSelected && EqualNoCase(m_accounts[i].m_sName, name)) {
            QMessageBox::critical(this, tr("User exists"), tr("This account already exists, please choose another name."));
            return;
        }
    }
    user->m_sName = name;
    m_pUsers->item(m_nSelected)->setText(QString::fromStdString(name));
    ShowUser(m_nSelected);
    SaveUsers();
    // The directory dialog opens next, as the home path may carry the user name.
    EditDirectory();
}

void CUserAccountsPage::DeleteUser()
{
    const CUser* user = Selected();
    if (!user)
        return;
    if (IsStandard(*user)) {
        QMessageBox::critical(this, tr("User protected"), tr("You cannot delete the standard user!"));
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("PictureDrop"),
                              tr("Delete User %1?").arg(QString::fromStdString(user->m_sName)),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return;
    const int row = m_nSelected;
    m_accounts.erase(m_accounts.begin() + row);
    // Removing the row changes the current row; m_bShowing keeps the handler from showing a user
    // for it.
    m_bShowing = true;
    delete m_pUsers->takeItem(row);
    m_bShowing = false;
    m_nSelected = -1;
    // Cleared so ShowUser does not offer to apply edits of the deleted account.
    SetModified(false);
    ShowUser(m_accounts.empty() ? -1 : 0);
    SaveUsers();
}

void CUserAccountsPage::EditDirectory()
{
    CUser* user = Selected();
    if (!user || user->m_directories.empty())
        return;
    // Only the first directory is edited; the lambda holds a copy of the name to build paths with.
    CUserDirectory& directory = user->m_directories.front();
    const std::string name = user->m_sName;
    CEditDirectoryDlg dialog(
        directory, [name](const std::string& path, bool addName) { return HomeWithUserName(path, name, addName); },
        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.PathEdit()->text().trimmed();
    const QFileInfo info(path);
    // The path must be absolute, non-empty and not an existing non-directory; it need not exist
    // yet.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || (info.exists() && !info.isDir())) {
        QMessageBox::warning(this, tr("Edit Directory"), tr("The directory you entered is not valid."));
        return;
    }
    const std::string folder =
        HomeWithUserName(path.toStdString(), user->m_sName, dialog.CreateUserFolder()->isChecked());
    if (const std::string refusal = accountrules::HomeRefusal(folder); !refusal.empty()) {
        QMessageBox::warning(this, tr("Edit Directory"), QString::fromStdString(refusal));
        return;
    }
    directory.m_sPath = folder;
    ::mkdir(directory.m_sPath.c_str(), 0750);
    dialog.m_rights.Store(directory);
    ShowDirectories();
    SaveUsers();
}

void CUserAccountsPage::EditAllDirectories()
{
    if (QMessageBox::question(this, QStringLiteral("PictureDrop"), tr("Do you want to edit the directories of all users?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Shows each account in turn and opens its dialog; cancelling one moves on to the next.
    for (int row = 0; row < static_cast<int>(m_accounts.size()); ++row) {
        ShowUser(row);
        EditDirectory();
    }
}

void CUserAccountsPage::StartFtpClient()
{
    CUser* user = Selected();
    if (!user)
        return;
    CFtpClientDlg dialog(*user, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.Store(*user);
    // The signal gets a copy of the account as stored by the dialog.
    const CUser copy = *user;
    SaveUsers();
    emit pullClientStartRequested(copy);
    UpdateButtons();
}

void CUserAccountsPage::StopFtpClient()
{
    if (const CUser* user = Selected())
        emit pullClientStopRequested(user->m_sName);
    UpdateButtons();
}

void CUserAccountsPage::UpdateButtons()
{
    const CUser* user = Selected();
    bool running = false;
    // A receiver sets running; with none connected the client counts as stopped.
    if (user)
        emit pullClientQueried(user->m_sName, &running);
    // Start is enabled only for a selected account whose client is not running.
    Button(tr("Start FTP Client..."))->setEnabled(user && !running);
    Button(tr("Stop FTP Client"))->setEnabled(running);
    for (const char* text : {"Rename...", "Delete...", "Edit..."})
        Button(tr(text))->setEnabled(user != nullptr);
    Button(tr("Apply"))->setEnabled(m_bModified);
}
