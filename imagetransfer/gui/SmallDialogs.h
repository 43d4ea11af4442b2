#pragma once
// PictureDrop's small modal dialogs: the password prompt of protected commands, the hidden test and
// tuning parameters, the camera type choice, a name entry, the About box and the tunnel layout choice.

#include "imagetransfer/gui/CommandNumbers.h"

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Asks for the access password. The checker decides (the settings compare a hash, in lower case);
// a wrong entry is reported, the field emptied, and the user may try again. After three misses each
// further try waits a moment, so the password cannot be guessed at machine speed.
class CEnterPasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEntryId = 1054;
    using Checker = std::function<bool(const std::string&)>;

    explicit CEnterPasswordDialog(Checker checker, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* Entry() const { return m_pEntry; }
    QPushButton* OkButton() const { return m_pOk; }
    int m_nRetryDelayMs = 1000;

private:
    Checker m_checker;
    QLineEdit* m_pEntry;
    QPushButton* m_pOk;
    int m_nMisses = 0;
};

struct CHiddenParams {
    unsigned writeTimeWarning = 0;  // ms
    unsigned forcedWriteDelay = 0;  // ms
    bool discardReceivedData = false;
    bool cornerTestActive = false;
    unsigned greyFrom = 0, greyTo = 255;
    bool testYValue = false;
    bool tiffScaling = false;
};

class CHiddenParamsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kScaleTiffCommand = pdcmd::kScaleTiff;

    explicit CHiddenParamsDialog(const CHiddenParams& values, QWidget* parent = nullptr);
    CHiddenParams Values() const;
    // "Scale TIFF Images": the window's command 40175; the dialog stays open.
    std::function<void()> m_onScaleTiff;

private:
    QSpinBox* m_pWarning;
    QSpinBox* m_pDelay;
    QCheckBox* m_pDiscard;
    QCheckBox* m_pCorner;
    QSpinBox* m_pGreyFrom;
    QSpinBox* m_pGreyTo;
    QCheckBox* m_pTestY;
    QCheckBox* m_pTiff;
};

// Cannot be cancelled: it always yields 0 ("MPT17x/12x") or 1 ("MPT105").
class CChooseCameraTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit CChooseCameraTypeDialog(int preselected, QWidget* parent = nullptr);
    int CameraType() const { return m_nType; }
    void reject() override {}

private:
    int m_nType;
};

class CEnterNameDialog : public QDialog {
    Q_OBJECT
public:
    explicit CEnterNameDialog(QWidget* parent = nullptr);
    void accept() override;
    QString Name() const;
    QLineEdit* Entry() const { return m_pName; }

private:
    QLineEdit* m_pName;
};

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    CAboutDialog(const QString& version, QWidget* parent = nullptr);
};

// "3 x 2" = 0, "2 x 1" = 1, "3 x 1" = 2, "4 x 1" = 3, "2 x 2" = 4.
class CTunnelLayoutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTunnelLayoutDlg(int layout, QWidget* parent = nullptr);
    int Layout() const;

private:
    QButtonGroup* m_pGroup;
};
