#pragma once
// The Configuration page: an edited copy of the configuration. Server values that need a restart
// wait for "Apply"; everything else is applied at once (command 142, applyRequested).

#include "imagetransfer/server/Configuration.h"
#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/PageInterfaces.h"

#include <utility>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class CConfigurationPage : public CAnchorDialog, public CPageInterface {
    Q_OBJECT
public:
    static constexpr int kTemplate = 204;

    explicit CConfigurationPage(QWidget* parent = nullptr);

    // The window copies the values in force in (at start and after an import).
    void SetValues(const CConfiguration& values, bool allowMultipleInstances);
    const CConfiguration& Values() const { return m_values; }
    // The notice of a damaged Configuration.ini; an empty text hides it.
    void ShowDamage(const QString& text);
    QLabel* DamageNotice() const { return m_pDamage; }
    bool AllowMultipleInstances() const { return m_bAllowMultInst; }
    void SetModified(bool modified);
    bool IsModified() const { return m_bModified; }

    // Validates, takes the fields and sends 142; false when a field is out of its limits.
    bool Apply();
    void ShowCameraTypeFields();
    void OnCameraTypeChanged(int type);
    void OnMinDiskSpaceToggled(bool on);
    void TogglePasswordProtection();
    void SetStartWithSession(bool on);
    void ClearLog();
    void ViewLog();

    // The IPv4 addresses of the interfaces that are up; loopback only when there is nothing else.
    static QStringList LocalAddresses();
    // The autostart entry of the session: $XDG_CONFIG_HOME/autostart/PictureDrop.desktop.
    static std::string AutostartPath();
    static bool WriteAutostart(bool on, const std::string& program);

    // The program the autostart entry starts; empty: this program's own file (tests give their own).
    void SetProgramPath(std::string path) { m_sProgramPath = std::move(path); }

    // Controls, for the window's tests.
    QSpinBox* PortBox() const { return m_pPort; }
    QComboBox* CameraTypeBox() const { return m_pCameraType; }
    QCheckBox* MinDiskBox() const { return m_pMinDiskCheck; }
    QSpinBox* MinDiskValue() const { return m_pMinDisk; }
    QCheckBox* JpegStreamingBox() const { return m_pJpegStreaming; }
    QCheckBox* PasswordBox() const { return m_pPassword; }
    QCheckBox* AutostartBox() const { return m_pAutostart; }
    QPushButton* ApplyButton() const { return m_pApply; }
    QListWidget* AddressList() const { return m_pAddresses; }

    // The page's part of the window's interface.
    QWidget* Widget() override { return this; }
    void OnCommand(int) override {}
    bool IsCommandEnabled(int) const override { return true; }
    bool HasUnappliedChanges() const override { return m_bModified; }
    void ApplyChanges() override { Apply(); }
    void OnServerEvent(const CServerEvent&) override {}
    void OnLeave() override {}
    void OnShow() override { ShowFields(); }

signals:
    // The page tells the window what it asks for; the questions carry the answer back through their
    // pointer, set by the receiver before emit returns (connect them directly, in the window's thread).
    // Command 142: the values in force take the page's over.
    void applyRequested();
    // Command 123: the camera type changed; the window names the panes' column layouts again.
    void reloadColumnsRequested();
    // The password switch is guarded: *granted set when the access password was given.
    void accessPasswordRequired(bool* granted);
    // Ask Yes or No (tests answer it); without a receiver the page asks the person itself.
    void questionAsked(const QString& text, bool* yes);
    // The path of the log file in use now, for Clear Log and View Log.
    void currentLogRequired(std::string* path);
    // Clear Log: each of the program's log files to delete, then the log in use to clear.
    void deleteFileRequested(const std::string& path);
    void clearLogRequested();

private:
    void BuildControls();
    void ShowFields();
    void TakeImmediate();
    void SendApply();
    bool Ask(const QString& text);

    CConfiguration m_values;
    // What the MPT105 settings held before MPT17x/12x hid them: switching back without the
    // defaults brings them back instead of leaving the guard off.
    int m_nKeptMinDiskSpace = 0;
    int m_bKeptJpegStreaming = 0;
    bool m_bAllowMultInst = false;
    bool m_bModified = false;
    bool m_bFilling = false;

    QSpinBox* m_pPort = nullptr;
    QSpinBox* m_pMaxUsers = nullptr;
    QSpinBox* m_pTimeout = nullptr;
    QSpinBox* m_pRcvBuffer = nullptr;
    QCheckBox* m_pMinDiskCheck = nullptr;
    QSpinBox* m_pMinDisk = nullptr;
    QLabel* m_pMinDiskUnit = nullptr;
    QLabel* m_pDamage = nullptr;
    QComboBox* m_pCameraType = nullptr;
    QComboBox* m_pPathSetBy = nullptr;
    QCheckBox* m_pJpegStreaming = nullptr;
    QCheckBox* m_pAllowMultInst = nullptr;
    QCheckBox* m_pAlwaysOnTop = nullptr;
    QCheckBox* m_pAlignRight = nullptr;
    QCheckBox* m_pPassword = nullptr;
    QCheckBox* m_pAutostart = nullptr;
    QComboBox* m_pLogLevel = nullptr;
    QLineEdit* m_pLogFolder = nullptr;
    QPushButton* m_pApply = nullptr;
    QListWidget* m_pAddresses = nullptr;
    std::string m_sProgramPath;
};
