#pragma once
// The grid of thumbnails (also the Tunnel View's) and the modal dialog that counts a set of them
// while it loads.

#include <QDialog>
#include <QListWidget>

class QLabel;
class QProgressBar;

class CThumbnailListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit CThumbnailListCtrl(QWidget* parent = nullptr);
    void SetThumbnailSize(int size);

protected:
    // The viewport is never erased by the system: each paint first fills what it repaints with the
    // list's background, then draws the items over it, in one frame.
    void paintEvent(QPaintEvent* event) override;
};

class CThumbnailProgressDlg : public QDialog {
    Q_OBJECT
public:
    enum Control : int { kTemplateId = 190, kText = 1027, kBar = 1026 };
    explicit CThumbnailProgressDlg(QWidget* parent = nullptr);
    // "Progress: done / total"; the dialog ends with OK when done reaches total.
    void UpdateProgress(int done, int total);
    bool IsOpen() const { return m_bOpen; }
    int exec() override;
    void reject() override;

private:
    QLabel* m_pText = nullptr;
    QProgressBar* m_pBar = nullptr;
    bool m_bOpen = false;
};
