#pragma once
// The User Accounts page: a working copy of the account list with the selected account's password,
// history length, camera position and directory. Every applied change goes back to the user manager
// at once (Users.ini, then command 1061): the server checks rights per command, so cameras that stay
// logged in keep working.

#include "imagetransfer/base/User.h"
#include "imagetransfer/gui/PageInterfaces.h"

#include <string>
#include <vector>

class CUserManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

class CUserAccountsPage : public QWidget, public CPageInterface {
    Q_OBJECT
public:
    static constexpr int kTemplate = 107;
    static constexpr const char* kStandardUser = "anonymous";
    static constexpr int kDefaultHistory = 100;

    explicit CUserAccountsPage(CUserManager& users, QWidget* parent = nullptr);

    void FillUserList();
    void ShowUser(int row);
    bool ApplyUser();
    void SaveUsers();
    // The saved account's name; empty when the wizard was cancelled or the replacement declined.
    std::string RunAccountWizard(const std::string& suggestedName);
    void RenameUser();
    void DeleteUser();
    void EditDirectory();
    void EditAllDirectories();
    void StartFtpClient();
    void StopFtpClient();
    void UpdateButtons();

    const std::vector<CUser>& Accounts() const { return m_accounts; }
    int SelectedRow() const { return m_nSelected; }
    bool IsModified() const { return m_bModified; }

    QListWidget* UserList() const { return m_pUsers; }
    QTreeWidget* DirectoryList() const { return m_pDirectories; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QCheckBox* HistoryBox() const { return m_pHistoryCheck; }
    QSpinBox* HistoryValue() const { return m_pHistory; }
    QComboBox* PositionBox() const { return m_pPosition; }
    // The notice of a Users.ini left as it is (damaged, or with lines of the operator's own); hidden
    // while the file is sound.
    QLabel* DamageNotice() const { return m_pDamage; }
    QPushButton* Button(const QString& text) const;

    // The page's part of the window's interface.
    QWidget* Widget() override { return this; }
    void OnCommand(int) override {}
    bool IsCommandEnabled(int) const override { return true; }
    bool HasUnappliedChanges() const override { return m_bModified; }
    void ApplyChanges() override { ApplyUser(); }
    void OnServerEvent(const CServerEvent&) override {}
    void OnLeave() override {}
    void OnShow() override { UpdateButtons(); }

signals:
    // The page tells the window what it asks for; the questions carry the answer back through their
    // pointer, set by the receiver before emit returns (connect them directly, in the window's thread).
    // Command 1061: the account list was saved.
    void accountsChanged();
    // Start or stop an account's pull client; whether one runs now (*running).
    void pullClientStartRequested(const CUser& account);
    void pullClientStopRequested(const std::string& accountName);
    void pullClientQueried(const std::string& accountName, bool* running);
    // The remembered home root ("FtpRoot") that the account wizard offers, and a new one it chose.
    void ftpRootRequired(std::string* root);
    void ftpRootChanged(const std::string& root);

private:
    void BuildControls();
    void ShowDamage();
    void SettlePendingEdits();
    void SetModified(bool modified);
    void ShowDirectories();
    void SizeDirectoryColumns();
    void SelectRow(int row);
    CUser* Selected();
    bool IsStandard(const CUser& user) const { return user.m_sName == kStandardUser; }

    CUserManager& m_users;
    std::vector<CUser> m_accounts;
    int m_nSelected = -1;
    bool m_bModified = false;
    bool m_bInitialised = false;
    bool m_bShowing = false;
    bool m_bPasswordEdited = false;

    QLabel* m_pDamage = nullptr;
    QListWidget* m_pUsers = nullptr;
    QTreeWidget* m_pDirectories = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QCheckBox* m_pHistoryCheck = nullptr;
    QSpinBox* m_pHistory = nullptr;
    QComboBox* m_pPosition = nullptr;
    std::vector<QPushButton*> m_buttons;
};
