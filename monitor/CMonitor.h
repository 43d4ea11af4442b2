#pragma once
// CMonitor: a dialog window that shows the telegrams between the PC and the device in a two-column
// list (direction, text), one row per telegram line, and can copy them into a log file. While
// shown it hooks the static OnReceive/OnSend into the application's telegram dispatch; the derived
// window decides through PrepareForShow how a telegram is shown (the observer: in token form).
//
// The active monitor, which receives the dispatched telegrams, is the one shown last among those
// still shown; hiding or deleting a monitor hands the traffic back to the one shown before it. The
// observer (CCtrlMonitor) has dispatch callbacks of its own and is never the active monitor.
//
// Log files are UTF-8: every byte of a shown text is written as its Latin-1 character, so the
// token brackets « » read as U+00AB and U+00BB in any editor.

#include "kit/GwConstants.h"
#include "views/GwView.h"

#include <cstdio>
#include <memory>
#include <vector>

class CDevConnection;
class DXPApplication;

// The colours of one list row.
struct MonitorRowColour {
    GwPixel background = 0;
    GwPixel foreground = 0;
};

class CMonitor : public GwView {
public:
    // Loads the dialog from the resource file (registered with the callback-name table) under the
    // parent. Without a connection, the application's current one is used when one is needed.
    CMonitor(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
             CDevConnection* connection, DXPApplication* application);
    // Closes the log file; a monitor still registered as the active one is taken off.
    ~CMonitor() override;

    // Starts the dialog's timer and hooks OnReceive/OnSend into the dispatch; becomes active.
    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    // ---- slots after the view's
    virtual MonitorRowColour GetColorTo();
    virtual MonitorRowColour GetColorFrom();
    // The text shown for a telegram.
    virtual GwString PrepareForShow(const GwString& text) = 0;
    // Called for every received telegram after it was shown.
    virtual void ReceiveInform(const GwString& text) { (void)text; }

    // Stops being active; the dispatch callbacks go when no monitor is active any more, and the
    // connection goes back to asynchronous mode.
    int OnHide(GwCore* w, GwEvent* e, const GwUD& ud);

    // The dispatch callbacks of the active monitor.
    static int OnReceive(const GwString& text);
    static int OnSend(const GwString& text);

    // A received, already prepared text: its rows, then ReceiveInform.
    int ReceivingFramed(const GwString& text);

    // The "LOGFILE" toggle: on opens a log file (and goes off again when none was opened), off
    // closes it.
    int OnLogfile(GwCore* w, GwEvent* e, const GwUD& ud);
    // Asks for a file and opens it for appending; 1 when a log file is open afterwards. A file that
    // cannot be opened is reported (error 4 and the path) and gives 0.
    int OpenLogfile();
    // Writes the closing line and gives the window its title from before the log was opened.
    void CloseLogfile();
    bool IsLogOpen() const { return m_pLogFile != nullptr; }

    // Sends the text through the connection; the connection dispatches it like any sent telegram.
    void Write(const GwString& text);
    // One log entry: direction 0 received, any other sent.
    void LogWrite(const GwString& text, int direction);
    // One list entry and its log entry. The list shows one row per line, the first marked with the
    // direction ("To", "From"); carriage returns and empty lines are left out of the list.
    void WriteInMCSL(const GwString& text, int direction);

    // Every byte as a character or as a «token»; «LF» is followed by a line break.
    static GwString HexStr2TokenStr(const GwString& text);
    // The inverse for typed input: «name», «hex» and «hexh» become their byte, other characters
    // stay. An unreadable token (empty, unnamed and not hex, over FF, or a "«" without "»") makes
    // the whole text unreadable: the result is empty and *ok false.
    static GwString TokenStr2HexStr(const GwString& text, bool* ok = nullptr);

    // The active monitor and the observer; null when there is none.
    static CMonitor* ActiveMonitor() { return m_pcoStatMon; }
    static CMonitor* Observer() { return m_pcoStatCtrlMon; }

    // The list while its dialog exists (the kit may delete the dialog with its parent window).
    GwCore* List() const { return dialog() ? m_pcoList : nullptr; }
    int DisplayFlag() const { return m_nDisplayFlag; }
    CDevConnection* Connection() const;
    DXPApplication* Application() const { return m_pcoApplication; }

protected:
    // The derived window names its list; rows go nowhere until it does.
    void SetList(GwCore* list) { m_pcoList = list; }
    void SetDisplayFlag(int flag) { m_nDisplayFlag = flag; }
    // The observer registers itself here (and is taken off when it is deleted).
    static void SetObserver(CMonitor* observer) { m_pcoStatCtrlMon = observer; }
    void TakeOffActive();

    static CMonitor* m_pcoStatMon;
    static CMonitor* m_pcoStatCtrlMon;

private:
    static void AddRow(GwCore* list, const GwString& row, const MonitorRowColour& colour);
    void WriteLog(const GwString& text);

    DXPApplication* m_pcoApplication;
    GwCore* m_pcoList = nullptr;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_pLogFile;
    GwString m_sTitleBeforeLog;
    CDevConnection* m_pcoConnection;
    int m_nDisplayFlag = 0;

    // The monitors shown through OnShow and not hidden since, in the order shown.
    static std::vector<CMonitor*> s_aShown;
};
