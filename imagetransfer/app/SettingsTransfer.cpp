/*
 * Moves the configuration and the accounts between the program and files the user picks. A
 * configuration import reads over a copy of the current configuration and rejects the file on any
 * reader fault. It asks for a camera type only after a good read and rereads with it, then hands
 * the result out through configurationImported and lists the values the reader corrected. An
 * account import reads into a separate user manager, checks each account, merges the survivors by
 * case-insensitive name or replaces the list, and sets it on the live manager.
 */
#include "imagetransfer/app/SettingsTransfer.h"

#include "imagetransfer/app/gui/AccountDialogs.h"
#include "imagetransfer/base/AccountRules.h"
#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/gui/SmallDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>
#include <limits>

namespace {
// "Cannot read <file>." with, below it, each fault the reader found with its line.
QString CannotReadText(const std::string& path, const std::vector<CIniFileError>& errors)
{
    QString text = CSettingsTransfer::tr("Cannot read %1.").arg(QString::fromStdString(path));
    std::vector<CIniFileError> lines;
    for (const auto& error : errors) {
        if (error.line == 0)
            text += QStringLiteral("\n") + QString::fromStdString(error.text);
        else
            lines.push_back(error);
    }
    for (const auto& line : inidamage::Describe(path, lines))
        text += QStringLiteral("\n") + QString::fromStdString(line);
    return text;
}
}  // namespace

CSettingsTransfer::CSettingsTransfer(QWidget* owner, CUserManager& users)
    : QObject(owner), m_pOwner(owner), m_users(users)
{
}

void CSettingsTransfer::ExportConfiguration(CConfiguration& current)
{
    const QString path = QFileDialog::getSaveFileName(m_pOwner, tr("Export"), QStringLiteral("Configuration.ini"),
                                                      tr("Configuration Files (*.ini)"));
    if (path.isEmpty())
        return;
    // The exported file is made readable and writable by its owner only, and only when the write
    // succeeded.
    if (!current.ReadWriteConfiguration(true, path.toStdString()))
        QMessageBox::warning(m_pOwner, tr("Export"), tr("Cannot write %1.").arg(path));
    else
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void CSettingsTransfer::ImportConfiguration(const CConfiguration& current)
{
    const QString path = QFileDialog::getOpenFileName(m_pOwner, tr("Import"), QStringLiteral("Configuration.ini"),
                                                      tr("Configuration Files (*.ini)"));
    if (!path.isEmpty())
        ImportConfigurationFrom(path.toStdString(), true, current);
}

bool CSettingsTransfer::ImportConfigurationFrom(const std::string& path, bool ask, const CConfiguration& current)
{
    // ask is false for callers that need no confirmation; No or a closed box leaves everything
    // unchanged and returns false.
    if (ask && QMessageBox::warning(m_pOwner, QStringLiteral("PictureDrop"),
                                    tr("Your current settings will be replaced.\nAre you sure you want to proceed?"),
                                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // A copy, so a failed read never touches current.
    CConfiguration imported = current;
    // The program's own way of asking (deferred at start) is not the import's: a file without a
    // valid type is asked about here, once it is known to be taken.
    bool typeMissing = false;
    // The reader's question only records that the type is missing and keeps the preselected type,
    // so the real question waits until the file is known to read.
    imported.m_chooseCameraType = [&typeMissing](int preselected) {
        typeMissing = true;
        return preselected;
    };
    // A damaged file would fill the page with defaults in place of what it could not take.
    const bool read = imported.ReadWriteConfiguration(false, path) && imported.m_loadErrors.empty();
    // Cleared at once so the copy handed out holds no functor referring to this function's local.
    imported.m_chooseCameraType = nullptr;
    if (!read) {
        QMessageBox::warning(m_pOwner, tr("Import"), CannotReadText(path, imported.m_loadErrors));
        return false;
    }
    // On a failed second read the import ends with nothing emitted.
    if (typeMissing && !ReadWithChosenType(path, current, imported))
        return false;
    emit configurationImported(imported);
    // The page is filled before the notice of corrected values appears.
    const QStringList corrected = CorrectedValues(path, imported);
    if (!corrected.isEmpty())
        QMessageBox::warning(m_pOwner, tr("Import"),
                             tr("%1 holds values that PictureDrop does not take:")
                                     .arg(QString::fromStdString(GetFileNameWithExt(path))) +
                                 QStringLiteral("\n") + corrected.join(QStringLiteral("\n")));
    return true;
}

bool CSettingsTransfer::ReadWithChosenType(const std::string& path, const CConfiguration& current,
                                           CConfiguration& imported)
{
    // The dialog starts on kCameraTypeMpt105; its type is used whether the user confirms or closes
    // it.
    CChooseCameraTypeDialog dialog(CConfiguration::kCameraTypeMpt105, m_pOwner);
    dialog.exec();
    const int chosen = dialog.CameraType();
    // The time-out's and the disk space's defaults follow the type: read the file again with it.
    CConfiguration typed = current;
    typed.m_chooseCameraType = nullptr;  // an import asks in its own way, not as the start does
    const bool read = typed.LoadWithCameraType(path, chosen) && typed.m_loadErrors.empty();
    if (!read) {
        QMessageBox::warning(m_pOwner, tr("Import"), CannotReadText(path, typed.m_loadErrors));
        return false;
    }
    // imported is replaced only after the second read succeeded.
    imported = std::move(typed);
    return true;
}

QStringList CSettingsTransfer::CorrectedValues(const std::string& path, const CConfiguration& imported)
{
    // The reader corrects these two at load; the file's own text says what was there.
    CIniFile file(path);
    QStringList corrected;
    // An unreadable file yields no notices.
    if (!file.ReadFile())
        return corrected;
    // A sentinel that tells an absent key from any value: if the reader stored 5 for a file's
    // MaxUsers=500, the notice shows 500 and 5, while a missing key gives none.
    constexpr int kAbsent = std::numeric_limits<int>::min();
    const int maxUsers = file.GetIntDefault("FTP Server Settings", "MaxUsers", kAbsent);
    if (maxUsers != kAbsent && maxUsers != static_cast<int>(imported.m_nMaxUsers))
        corrected << tr("MaxUsers=%1 is outside what the server takes: Max. Users shows %2.")
                         .arg(maxUsers)
                         .arg(imported.m_nMaxUsers);
    const int logLevel = file.GetIntDefault("Log Settings", "LogLevel", kAbsent);
    if (logLevel != kAbsent && logLevel != imported.m_nLogLevel)
        corrected << tr("LogLevel=%1 is no log level: the log level shows %2.").arg(logLevel).arg(imported.m_nLogLevel);
    return corrected;
}

void CSettingsTransfer::ExportAccounts()
{
    const QString path = QFileDialog::getSaveFileName(m_pOwner, tr("Export"), QStringLiteral("Users.ini"), tr("User Accounts (*.ini)"));
    if (path.isEmpty())
        return;
    // The file holds password hashes and camera passwords: the owner's only.
    if (!m_users.LoadSave(true, path.toStdString()))
        QMessageBox::warning(m_pOwner, tr("Export"), tr("Cannot write %1.").arg(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void CSettingsTransfer::ImportAccounts()
{
    const QString path = QFileDialog::getOpenFileName(m_pOwner, tr("Import"), QStringLiteral("Users.ini"), tr("User Accounts (*.ini)"));
    if (path.isEmpty())
        return;
    const auto answer = QMessageBox::question(m_pOwner, QStringLiteral("PictureDrop"),
                                              tr("Do you want to add the imported accounts to the list?\n"
                                                 "Choose 'No' to replace the existing accounts."),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes adds to the existing list, No replaces it, Cancel imports nothing.
    if (answer == QMessageBox::Cancel)
        return;
    ImportAccountsFrom(path.toStdString(), answer == QMessageBox::Yes);
}

bool CSettingsTransfer::ImportAccountsFrom(const std::string& path, bool add)
{
    CUserManager imported;
    // Read into a manager of its own, so a bad file leaves the server's accounts untouched.
    if (!imported.LoadSave(false, path)) {
        QMessageBox::warning(m_pOwner, tr("Import"), CannotReadText(path, imported.GetLoadErrors()));
        return false;
    }
    std::vector<CUser> accounts;
    imported.GetUserList(accounts);
    std::vector<CUser> list;
    // With add false the list starts empty, so the imported accounts replace all the existing
    // ones.
    if (add)
        m_users.GetUserList(list);
    for (auto& account : accounts) {
        std::string name = account.m_sName;
        // Every home folder must be an absolute path; an account with no folders passes this test.
        const bool homeOk = std::all_of(account.m_directories.begin(), account.m_directories.end(),
                                        [](const CUserDirectory& d) { return !d.m_sPath.empty() && d.m_sPath[0] == '/'; });
        // An account whose name CleanAccountName rejects or changes is skipped rather than
        // imported under another name.
        if (!CleanAccountName(name) || name != account.m_sName || !homeOk) {
            // The name goes through Printable for the message, since it is the file's own
            // unchecked text.
            emit accountSkipped(tr("Skipped the imported account %1: its name or home folder is not usable.")
                                    .arg(QString::fromStdString(Printable(account.m_sName))));
            continue;
        }
        // What Users.ini could not keep would be lost, or cost the account, at the next start.
        if (const std::string refusal = accountrules::AccountRefusal(account); !refusal.empty()) {
            emit accountSkipped(
                tr("Skipped the imported account %1: %2")
                    .arg(QString::fromStdString(Printable(account.m_sName)), QString::fromStdString(refusal)));
            continue;
        }
        // Matched by lower-cased name: an imported "Cam1" replaces an existing "cam1" with the
        // imported spelling, and a later duplicate in the file replaces the earlier one.
        const auto same = std::find_if(list.begin(), list.end(), [&](const CUser& u) { return ToLower(u.m_sName) == ToLower(name); });
        if (same != list.end())
            *same = account;
        else
            list.push_back(account);
    }
    // The whole list is set at once even when every account was skipped; with add false that
    // leaves the server's list empty.
    m_users.SetUserList(list);
    emit accountsImported();
    return true;
}
