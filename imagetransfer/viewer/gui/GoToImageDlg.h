#pragma once
// The Go to Image dialog (template 313): the history from the oldest entry to the newest, one row
// each, and the position to go to (1 up to the history's count, at most 10000). Also used by the
// Tunnel View.

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QTableWidget;

namespace gotoimage {
enum Control : int { kTemplateId = 313, kPositionEdit = 1066, kList = 1149 };
inline constexpr int kMinPosition = 1, kMaxPosition = 10000;
}  // namespace gotoimage

class CGoToImageDlg : public QDialog {
    Q_OBJECT
public:
    CGoToImageDlg(const std::vector<std::string>& oldestFirst, unsigned position, QWidget* parent = nullptr);
    unsigned Position() const { return m_nPosition; }

    void accept() override;

private:
    void OnRowSelected();

    unsigned m_nPosition = 1;
    QLineEdit* m_pEdit = nullptr;
    QTableWidget* m_pList = nullptr;
};

// The Image Properties dialog (template 108): five read-only texts that the Tunnel View fills.
class CImagePropertiesDlg : public QDialog {
    Q_OBJECT
public:
    enum Control : int { kTemplateId = 108, kUser = 10003, kFileName = 1073, kDimension = 1005, kFileSize = 1111, kReceived = 1024 };
    explicit CImagePropertiesDlg(QWidget* parent = nullptr);
    void SetText(int control, const QString& text);
    QString Text(int control) const;
};
