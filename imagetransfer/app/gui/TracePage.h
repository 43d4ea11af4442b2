#pragma once
// The Server Trace page: the recent trace records in a coloured list, filtered by user and level.
// Records are stored as they come and shown on the next Refresh (the window's idle turn), only the
// new ones, with redrawing off. Under load tens of thousands of records a second pass through and
// most are overwritten unseen, so a record is stored as it came, in a ring whose slots keep their
// text buffers, and becomes a line of the list only when it is shown.

#include "imagetransfer/gui/AnchorDialog.h"
#include "imagetransfer/gui/CommandNumbers.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CColorListBox;
class QComboBox;

struct CTraceRecord {
    std::chrono::system_clock::time_point time;
    int level = 0;
    std::string text;    // UTF-8
    std::string source;  // UTF-8; empty for the program itself
};

class CTracePage : public CAnchorDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 205;
    static constexpr std::size_t kMaxRecords = 5000;
    static constexpr int kListId = 1000, kUserId = 1067, kLevelId = 32772, kGroupId = 1032;
    static constexpr int kClearTraceCommand = pdcmd::kClearTrace;

    explicit CTracePage(QWidget* parent = nullptr);

    const CAnchorEntry* GetAnchorMap() const override;

    void AddTrace(const QDateTime* time, const QString& source, const QString& text, int level);
    void AddTrace(std::chrono::system_clock::time_point time, std::string_view source, std::string_view text, int level);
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
    // The i-th record kept, the oldest first.
    CTraceRecord& Record(std::size_t i);

    CColorListBox* m_pList;
    QComboBox* m_pUser;
    QComboBox* m_pLevel;
    mutable std::mutex m_lock;
    std::vector<CTraceRecord> m_ring;  // grows to kMaxRecords, then the oldest slot is reused
    std::size_t m_nOldest = 0;         // the ring's slot of the oldest record
    std::size_t m_nRecords = 0;
    std::size_t m_nShown = 0;
    int m_nLevelFilter = 3;
    QString m_sUserFilter = QStringLiteral("Show All");
};
