#pragma once
// The Categorize dialog (314): manages the category list, chooses the category the shown image goes
// to and whether it is copied or moved there; and the Add Category dialog (315) that asks for a name.

#include "imagetransfer/server/Categories.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CAddCategoryDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTitleId = 1028;
    explicit CAddCategoryDialog(QWidget* parent = nullptr);
    QString Title() const;

private:
    QLineEdit* m_pTitle;
};

class CCategorizeDialog : public QDialog {
    Q_OBJECT
public:
    enum Control : int {
        kList = 1068, kAdd = 1070, kRemove = 1071, kDestination = 1069, kBrowseDestination = 1019,
        kUseRootFolder = 1073, kRootFolder = 1072, kBrowseRoot = 1020, kCopyRadio = 1075, kMoveRadio = 1074,
        kOk = 1, kCancel = 2, kApply = 3,
    };

    // Loads the store from the file; the dialog saves it there.
    explicit CCategorizeDialog(std::string iniPath, QWidget* parent = nullptr);

    void LoadCategories();
    // Writes the store. A damaged file is only replaced by a change someone made, and its bytes go
    // beside it first; until then saving leaves it as it is.
    bool SaveCategories();
    // The notice of a damaged Categories.ini; hidden while the file is sound.
    QLabel* DamageNotice() const { return m_pDamage; }
    std::string GetCategoryPath(int n) const { return m_store.GetCategoryPath(n); }
    // What the window reads after OK: the folder shown for the chosen category and the action.
    const std::string& DestinationFolder() const { return m_sDestination; }
    int Action() const { return m_store.m_nAction; }
    const CCategoryStore& Store() const { return m_store; }
    bool IsModified() const { return m_bModified; }

    // "Apply": refused with a message while the root folder is used but empty.
    bool Apply();
    void accept() override;
    void reject() override;

private:
    void BuildControls();
    void FillList();
    void SetModified(bool modified);
    void ApplyReadOnlyStates();
    void ShowDestination();
    int Selected() const;
    void OnAdd();
    void OnRemove();
    void OnDestinationEdited(const QString& text);
    void OnRootEdited(const QString& text);
    void OnBrowseDestination();
    void OnBrowseRoot();
    void OnUseRootToggled(bool on);
    void OnActionChosen(int action);
    void StoreDestinationAsOwnPath();

    std::string m_sIniPath;
    CCategoryStore m_store;
    std::string m_sDestination;
    bool m_bModified = false;
    bool m_bDamaged = false;  // the file read holds lines the reader could not take
    bool m_bEdited = false;  // or lines of the operator's own that a rewrite would lose
    QLabel* m_pDamage = nullptr;

    QComboBox* m_pList = nullptr;
    QLineEdit* m_pDestination = nullptr;
    QPushButton* m_pBrowseDestination = nullptr;
    QCheckBox* m_pUseRoot = nullptr;
    QLineEdit* m_pRoot = nullptr;
    QPushButton* m_pBrowseRoot = nullptr;
    QRadioButton* m_pCopy = nullptr;
    QRadioButton* m_pMove = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pApply = nullptr;
};
