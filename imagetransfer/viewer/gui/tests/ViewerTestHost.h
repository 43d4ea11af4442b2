#pragma once
// A fake main window for the image pages' tests: three accounts, a history, settings in a temporary
// folder, the file thread's jobs done at once and the posted commands recorded.

#include "imagetransfer/base/ProgramSettings.h"
#include "imagetransfer/base/UserHistory.h"
#include "imagetransfer/base/UserManager.h"
#include "imagetransfer/viewer/gui/ViewerHost.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace viewertest {
namespace fs = std::filesystem;

class FakeHost : public CViewerHost {
public:
    // The accounts' homes are folders of the same names below homes, when it is given.
    explicit FakeHost(const std::string& dir, const std::string& homes = {}) : m_settings(dir + "/settings.ini")
    {
        std::vector<CUser> accounts;
        for (const char* name : {"cam1", "cam2", "cam10"}) {
            CUser user;
            user.m_sName = name;
            if (!homes.empty()) {
                CUserDirectory home;
                home.m_sPath = homes + "/" + name;
                home.m_bIsHome = 1;
                user.m_directories.push_back(home);
            }
            accounts.push_back(user);
        }
        m_users.SetUserList(accounts);
        m_history.Rebuild(accounts);
    }
    int CameraType() const override { return m_nType; }
    const std::string& CurrentPath() const override { return m_sPath; }
    void SetCurrentPath(const std::string& path) override { m_sPath = path; }
    void SetStatusText(const QString& text) override { m_sStatus = text; }
    void TraceError(const std::string& text) override { m_errors.push_back(text); }
    void TraceWarning(const std::string& text) override { m_warnings.push_back(text); }
    const CUserHistoryArray& UserHistory() const override { return m_history; }
    CUserManager& UserManager() override { return m_users; }
    const CProgramSettings& ProgramSettings() const override { return m_settings; }
    bool ShowDiagnostics() const override { return true; }
    void QueueCopyFile(const std::string& source, const std::string& target) override { fs::copy_file(source, target); }
    void QueueDeleteFile(const std::string& path) override
    {
        m_deleted.push_back(path);
        std::error_code ec;
        fs::remove(path, ec);
    }
    void PostCommand(int command) override { m_posted.push_back(command); }
    void PostWindowMessage(int message, std::vector<std::string> texts) override
    {
        m_messages.emplace_back(message, std::move(texts));
    }
    // The wizard: records the preset name and answers with m_sWizardAnswer.
    std::string RunAccountWizard(const std::string& preset) override
    {
        m_wizard.push_back(preset);
        return m_sWizardAnswer;
    }

    int m_nType = 1;
    std::string m_sPath;
    QString m_sStatus;
    CUserHistoryArray m_history;
    CUserManager m_users;
    CProgramSettings m_settings;
    std::vector<std::string> m_deleted;
    std::vector<int> m_posted;
    std::vector<std::pair<int, std::vector<std::string>>> m_messages;
    std::vector<std::string> m_wizard;
    std::vector<std::string> m_errors;  // traced at error level
    std::vector<std::string> m_warnings;  // traced at warning level
    std::string m_sWizardAnswer;
};

}  // namespace viewertest
