#pragma once
// The dialogs of the User Accounts page: the pull client's settings, the New Account wizard, Edit
// Directory and Rename User.

#include "imagetransfer/base/User.h"

#include <QDialog>
#include <QWizard>
#include <QWizardPage>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// An account name as a folder name: forbidden characters removed; "", ".", "..", a leading dot and
// control characters refused. False when the cleaned name is not usable.
bool CleanAccountName(std::string& name);
// What the refusal of CleanAccountName tells the user: the rule in the words of this system.
QString AccountNameRuleText();
// A folder path without its trailing separators; the root stays.
std::string WithoutTrailingSeparators(std::string path);
// The folder of a home path, with the account's name as its last level when asked and not there yet.
std::string HomeWithUserName(std::string path, const std::string& name, bool addName);

class CFtpClientDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFtpClientDlg(const CUser& account, QWidget* parent = nullptr);
    void accept() override;
    // Writes the seven settings back into the account.
    void Store(CUser& account) const;
    // "" when the address is usable, else the text of the refusal.
    static QString CheckAddress(const QString& address);

    QLineEdit* AddressEdit() const { return m_pAddress; }
    QSpinBox* PortBox() const { return m_pPort; }

private:
    QLineEdit* m_pAddress;
    QSpinBox* m_pPort;
    QCheckBox* m_pPassive;
    QCheckBox* m_pDelete;
    QSpinBox* m_pLoopTime;
    QSpinBox* m_pFileTime;
    QSpinBox* m_pBufferSize;
};

// The five rights of a directory as check boxes.
struct CRightBoxes {
    QCheckBox* download = nullptr;
    QCheckBox* upload = nullptr;
    QCheckBox* rename = nullptr;
    QCheckBox* del = nullptr;
    QCheckBox* createDir = nullptr;
    void Set(const CUserDirectory& directory);
    void Store(CUserDirectory& directory) const;
};

class CWizardPage1 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizardPage1(QWidget* parent = nullptr);
    bool validatePage() override;
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* PasswordEdit() const { return m_pPassword; }
    QLineEdit* ConfirmEdit() const { return m_pConfirm; }

private:
    QLineEdit* m_pName;
    QLineEdit* m_pPassword;
    QLineEdit* m_pConfirm;
};

class CWizardPage2 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizardPage2(QWidget* parent = nullptr);
    bool validatePage() override;
    QLineEdit* HomeEdit() const { return m_pHome; }
    QCheckBox* CreateUserFolder() const { return m_pCreateUserFolder; }
    CRightBoxes m_rights;

private:
    QLineEdit* m_pHome;
    QCheckBox* m_pCreateUserFolder;
};

class CWizardSheet : public QWizard {
    Q_OBJECT
public:
    CWizardSheet(const QString& suggestedName, const QString& homeRoot, QWidget* parent = nullptr);
    CWizardPage1* Page1() const { return m_pPage1; }
    CWizardPage2* Page2() const { return m_pPage2; }

private:
    CWizardPage1* m_pPage1;
    CWizardPage2* m_pPage2;
};

class CEditDirectoryDlg : public QDialog {
    Q_OBJECT
public:
    // The folder the account gets from a typed path and the user-name box, shown before OK.
    using ResultingFolder = std::function<std::string(const std::string& path, bool addUserName)>;
    CEditDirectoryDlg(const CUserDirectory& directory, ResultingFolder resultingFolder, QWidget* parent = nullptr);
    QLineEdit* PathEdit() const { return m_pPath; }
    QCheckBox* CreateUserFolder() const { return m_pCreateUserFolder; }
    QLabel* ResultLabel() const { return m_pResult; }
    CRightBoxes m_rights;

private:
    void ShowResultingFolder();

    QLineEdit* m_pPath;
    QCheckBox* m_pCreateUserFolder;
    QLabel* m_pResult;
    ResultingFolder m_resultingFolder;
};

class CRenameUserDlg : public QDialog {
    Q_OBJECT
public:
    CRenameUserDlg(const QString& title, const QString& name, QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_pName; }

private:
    QLineEdit* m_pName;
};
