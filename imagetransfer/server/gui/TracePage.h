#pragma once
// The Server Trace page: the recent trace records in a coloured list, filtered by user and level.
// Records are stored as they come and shown on the next Refresh (the window's idle turn), only the
// new ones, with redrawing off.

#include "imagetransfer/server/gui/AnchorDialog.h"

#include <QDateTime>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CColorListBox;
class QComboBox;

struct CTraceRecord {
    QDateTime time;
    int level = 0;
    QString text;
    QString source;
};

class CTracePage : public CAnchorDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 205;
    static constexpr std::size_t kMaxRecords = 5000;
    static constexpr int kListId = 1000, kUserId = 1067, kLevelId = 32772, kGroupId = 1032;
    static constexpr int kClearTraceCommand = 32787;

    explicit CTracePage(QWidget* parent = nullptr);

    const CAnchorEntry* GetAnchorMap() const override;

    void AddTrace(const QDateTime* time, const QString& source, const QString& text, int level);
    void Refresh();
    void ClearTrace();
    void FillUserFilter(const std::vector<std::string>& accounts);

    int GetLevelFilter() const { return m_nLevelFilter; }
    // Selects the entry of a filter value of 2, 3, 4 or 6; other values leave the list alone.
    void SetLevelFilter(int level);
    void SetUserFilter(const QString& user);

    // The line a record is shown as, and the colour of a level.
    static QString FormatLine(const CTraceRecord& record);
    static QColor LevelColor(int level);

    CColorListBox* List() const { return m_pList; }
    QComboBox* UserCombo() const { return m_pUser; }
    QComboBox* LevelCombo() const { return m_pLevel; }
    std::size_t RecordCount() const;
    std::size_t ShownCount() const;

    // Pane 0 of the status bar.
    std::function<void(const QString&)> m_setStatusText;
    // A level change asks the window to save the settings first (command 142).
    std::function<void()> m_onLevelFilterChanged;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Rebuild();

    CColorListBox* m_pList;
    QComboBox* m_pUser;
    QComboBox* m_pLevel;
    mutable std::mutex m_lock;
    std::deque<CTraceRecord> m_records;
    std::size_t m_nShown = 0;
    int m_nLevelFilter = 3;
    QString m_sUserFilter = QStringLiteral("Show All");
};
