#pragma once
// The Select User dialog (template 106): the accounts in a sorted list; the first is chosen at once,
// a double click chooses and closes.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

class CSelectUserDlg : public QDialog {
    Q_OBJECT
public:
    enum Control : int { kTemplateId = 106, kList = 1003 };
    CSelectUserDlg(const std::vector<std::string>& names, QWidget* parent = nullptr);
    const std::string& Chosen() const { return m_sChosen; }
    QListWidget* List() const { return m_pList; }

private:
    QListWidget* m_pList = nullptr;
    std::string m_sChosen;
};
