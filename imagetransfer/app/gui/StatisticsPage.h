#pragma once
// The Statistics page: the server's counters, and one row per connection partner (a camera that
// uploads to our server, or one our pull client polls) with its totals and its rates over the last
// five seconds. Rows stay with their totals after the partner leaves; "Kick User(s)" ends the
// selected connections.

#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/CommandNumbers.h"
#include "imagetransfer/gui/PageInterfaces.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class CUserStatistics {
public:
    std::string m_sUserName;
    std::string m_sAddress;
    std::string m_sLoginTime;
    std::string m_sLastFile;
    int m_nRole = 0;           // 0 a connection to our server, 1 a camera our pull client polls
    bool m_bChanged = false;
    bool m_bConnected = false;
    int m_nThreadId = 0;  // the newest live session's, 0 when none is live
    // Every live session of the account from this address, oldest first: a camera may hold several
    // at once, and each one's uploads count.
    std::vector<int> m_sessions;
    int m_nFiles = 0;
    int m_nIntervalFiles = 0;
    std::uint64_t m_nBytes = 0;
    std::uint64_t m_nIntervalBytes = 0;
    std::uint32_t m_nErrors = 0;
};

class CStatisticsPage : public CAnchorDialog, public CPageInterface {
    Q_OBJECT
public:
    static constexpr int kTemplate = 206;
    static constexpr int kServerListId = 1062, kUserListId = 1001, kUserGroupId = 1028, kServerGroupId = 1063;
    static constexpr int kKickCommand = pdcmd::kKickUser;
    static constexpr int kTimerMs = 5000;
    static constexpr int kRateSeconds = kTimerMs / 1000;
    enum UserColumn {
        kColUser, kColThreadId, kColRole, kColAddress, kColLoginTime, kColErrors, kColUpload, kColUploadRate,
        kColFiles, kColFilesRate, kColLastFile, kUserColumnCount
    };
    static constexpr int kErrorRow = 2;

    explicit CStatisticsPage(QWidget* parent = nullptr);

    const CAnchorEntry* GetAnchorMap() const override;

    void SetCounter(int kind, std::int64_t value);
    void OnClientConnected(int threadId, const std::string& userName, const std::string& address, int role);
    void OnClientDisconnected(int threadId);
    void OnFileReceived(int threadId, const std::string& folder, const std::string& fileName, std::uint64_t size);
    void OnTraceError(const std::string& userName);
    // The 5-second tick: rows of changed partners are refreshed and their interval counts reset.
    void OnTimer();
    void KickSelected();

    // What the status report reads.
    int ActiveConnections() const { return m_nActive; }
    int FilesUploaded() const { return m_nFilesUploaded; }
    std::uint64_t TotalUpload() const { return m_nTotalUpload; }

    QTreeWidget* ServerList() const { return m_pServerList; }
    QTreeWidget* UserList() const { return m_pUserList; }
    QString ServerValue(int row) const;
    std::vector<CUserStatistics> Records() const;

    // Kick ends a server connection by its id, or stops the pull client of an account.
    std::function<void(int)> m_kickConnection;
    std::function<void(const std::string&)> m_stopClient;

    // The page's part of the window's interface.
    QWidget* Widget() override { return this; }
    void OnCommand(int command) override;
    bool IsCommandEnabled(int command) const override;
    bool HasUnappliedChanges() const override { return false; }
    void ApplyChanges() override {}
    void OnServerEvent(const CServerEvent& event) override;
    void OnLeave() override {}
    void OnShow() override {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetServerValue(int row, const QString& text);
    CUserStatistics* FindRecord(const std::string& userName, const std::string& address);
    CUserStatistics* FindRecord(int threadId);
    QTreeWidgetItem* FindRow(const CUserStatistics& record) const;
    void SizeUserColumns();

    QTreeWidget* m_pServerList = nullptr;
    QTreeWidget* m_pUserList = nullptr;
    QTimer m_timer;
    mutable std::recursive_mutex m_lock;
    std::vector<CUserStatistics> m_records;
    std::int64_t m_nTotalDownload = 0;
    std::uint64_t m_nTotalUpload = 0;
    std::uint32_t m_nErrors = 0;
    int m_nActive = 0;
    int m_nFilesUploaded = 0;
};
