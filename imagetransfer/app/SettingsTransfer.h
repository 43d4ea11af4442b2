#pragma once
// Settings import and export: the configuration and the user accounts to and from files of the
// user's choice. An imported configuration only fills the Configuration page (the values in force
// change when the page is applied); imported accounts go to the server's list at once.

#include "imagetransfer/server/Configuration.h"

#include <QObject>
#include <QStringList>

#include <string>

class CUserManager;
class QWidget;

class CSettingsTransfer : public QObject {
    Q_OBJECT
public:
    // owner parents the file dialogs and boxes.
    CSettingsTransfer(QWidget* owner, CUserManager& users);

    void ExportConfiguration(CConfiguration& current);
    void ImportConfiguration(const CConfiguration& current);
    // Reads the file over a copy of current (asking first when ask is set).
    bool ImportConfigurationFrom(const std::string& path, bool ask, const CConfiguration& current);
    void ExportAccounts();
    void ImportAccounts();
    // Adds the file's accounts to the list (or replaces the list with them); unusable ones are skipped.
    bool ImportAccountsFrom(const std::string& path, bool add);

signals:
    void configurationImported(const CConfiguration& imported);
    void accountsImported();
    void accountSkipped(const QString& text);

private:
    // Asks for the camera type the file does not name and reads the file again with the answer;
    // false (the refusal shown) when the file no longer reads.
    bool ReadWithChosenType(const std::string& path, const CConfiguration& current, CConfiguration& imported);
    // The values of the file that the configuration's reader corrected, as the operator reads them.
    static QStringList CorrectedValues(const std::string& path, const CConfiguration& imported);

    QWidget* m_pOwner;
    CUserManager& m_users;
};
