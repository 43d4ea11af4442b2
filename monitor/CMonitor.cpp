/*
 * Base of the monitor windows. s_aShown keeps the shown monitors in the order they were shown, and
 * its last entry is the active monitor m_pcoStatMon. All monitors share the static
 * OnReceive/OnSend, which pass each telegram through the active monitor's PrepareForShow into
 * WriteInMCSL. WriteInMCSL copies the text to the log and splits it into list rows, trimming old
 * rows as it goes. The log file is opened through a file selector, written as UTF-8 and closed
 * with a closing line. The token functions convert between raw bytes and «token» text in both
 * directions.
 */
#include "monitor/CMonitor.h"

#include "core/CoreConstants.h"
#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "core/TextFunctions.h"
#include "devicelink/CDevConnection.h"
#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "monitor/MonitorConstants.h"
#include "platform/PlatformPath.h"
#include "views/CFileSelector.h"

#include <algorithm>
#include <ctime>

// Null whenever s_aShown is empty.
CMonitor* CMonitor::m_pcoStatMon = nullptr;
CMonitor* CMonitor::m_pcoStatCtrlMon = nullptr;
// Shared by all monitors. It is changed only by OnShow (append) and TakeOffActive (remove).
std::vector<CMonitor*> CMonitor::s_aShown;

namespace {

// The wall clock as local time in a strftime format.
GwString LocalTime(const char* format, long long wallMs)
{
    // The division keeps whole seconds and drops the milliseconds.
    const std::time_t seconds = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[80];
    // strftime gives 0 when the result does not fit in 80 bytes, and the text is then empty.
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return GwString(text, static_cast<int>(length));
}

// The program's 8-bit text as UTF-8: each byte is the Latin-1 character of its code.
std::string Latin1ToUtf8(const GwString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.length()) + 8);
    for (const char c : text.view()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // A byte of 0x80 or above becomes two bytes. For 0xAB: 0xC0|(0xAB>>6) = 0xC2 and
            // 0x80|(0xAB&0x3F) = 0xAB, giving C2 AB.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// The byte a token between « and » stands for; -1 when it stands for none.
int TokenCode(const GwString& token)
{
    if (token.isEmpty())
        return -1;
    // A one-character token stands for that character itself, even if it is a hex digit: «7» is
    // 0x37, not 7.
    if (token.length() == 1)
        return static_cast<unsigned char>(token[0]);
    // A control name ("STX", "SPC"); a name wins over the same text read as hex ("FF" is form feed).
    if (token.length() <= 3 && token.find(' ') < 0) {
        const GwString code = Token2Hex(token);
        if (code != token)
            return Hex2IntNumber(code);
    }
    // Hex digits, with the "h" that HexStr2TokenStr appends to codes without a name.
    GwString digits = token;
    // One trailing "h" is removed: "0Dh" becomes "0D", which is 13.
    if (digits.endsWith("h") || digits.endsWith("H"))
        digits.truncate(digits.length() - 1);
    // More than two digits cannot be one byte, and an "h" alone leaves nothing to read. Both give
    // -1.
    if (digits.isEmpty() || digits.length() > 2)
        return -1;
    bool ok = false;
    const int code = Hex2IntNumber(digits, &ok);
    return ok ? code : -1;
}

}  // namespace

CMonitor::CMonitor(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
                   CDevConnection* connection, DXPApplication* application)
    : GwView(dialogName, resourceFile, table, parent, nullptr, nullptr), m_pcoApplication(application),
      m_pcoConnection(connection)
{
}

CMonitor::~CMonitor()
{
    // Closing the log first writes the closing line and restores the title while the dialog can
    // still be reached.
    CloseLogfile();
    TakeOffActive();
    // The observer pointer is cleared only when this object is the registered observer.
    if (m_pcoStatCtrlMon == this)
        m_pcoStatCtrlMon = nullptr;
}

CDevConnection* CMonitor::Connection() const
{
    return m_pcoConnection ? m_pcoConnection : DXPApplication::Connection();
}

// ---- showing and hiding

int CMonitor::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* window = dialog())
        window->start_timer(monitor::kTimerMs);
    if (m_pcoApplication) {
        m_pcoApplication->AddReceive_CB(&CMonitor::OnReceive);
        m_pcoApplication->AddSend_CB(&CMonitor::OnSend);
    }
    // Erasing before appending moves a monitor that is shown again to the end without a duplicate
    // entry, so it becomes active.
    std::erase(s_aShown, this);
    s_aShown.push_back(this);
    m_pcoStatMon = this;
    return 1;
}

int CMonitor::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    TakeOffActive();
    // The mode is reset even when other monitors are still shown.
    if (CDevConnection* connection = Connection())
        connection->SetMode(monitor::kModeAfterHide);
    return 1;
}

void CMonitor::TakeOffActive()
{
    // std::erase returns the number of entries removed, so wasShown is false for a monitor that
    // was already hidden.
    const bool wasShown = std::erase(s_aShown, this) > 0;
    // The traffic goes back to the monitor shown just before this one, or to none.
    m_pcoStatMon = s_aShown.empty() ? nullptr : s_aShown.back();
    // Another shown monitor still needs the dispatch callbacks, which all monitors share.
    if (wasShown && s_aShown.empty() && m_pcoApplication) {
        m_pcoApplication->RemoveReceive_CB(&CMonitor::OnReceive);
        m_pcoApplication->RemoveSend_CB(&CMonitor::OnSend);
    }
}

// ---- dispatch

int CMonitor::OnReceive(const GwString& text)
{
    if (text.isEmpty())
        return 0;
    // With no active monitor, the telegram still counts as handled (1). Only an empty text gives
    // 0.
    if (!m_pcoStatMon)
        return 1;
    m_pcoStatMon->ReceivingFramed(m_pcoStatMon->PrepareForShow(text));
    return 1;
}

int CMonitor::OnSend(const GwString& text)
{
    if (m_pcoStatMon)
        m_pcoStatMon->WriteInMCSL(m_pcoStatMon->PrepareForShow(text), 1);
    return 1;
}

int CMonitor::ReceivingFramed(const GwString& text)
{
    // Direction 0 marks received rows ("From") and selects GetColorFrom.
    WriteInMCSL(text, 0);
    ReceiveInform(text);
    return 1;
}

MonitorRowColour CMonitor::GetColorTo()
{
    return {GwCore::rgb(255, 255, 255), GwCore::rgb(0, 0, 0)};
}

MonitorRowColour CMonitor::GetColorFrom()
{
    return {GwCore::rgb(255, 255, 255), GwCore::rgb(0, 0, 255)};
}

// ---- the list

void CMonitor::AddRow(GwCore* list, const GwString& row, const MonitorRowColour& colour)
{
    // add_item's row index lets only the new row be coloured.
    const int at = list->add_item(row);
    list->set_row_colours(at, colour.background, colour.foreground);
}

void CMonitor::WriteInMCSL(const GwString& text, int direction)
{
    // Only the list copy has "|" replaced, because the list uses "|" between its columns. The log
    // gets the text unchanged.
    GwString escaped = text;
    escaped.replaceAll("|", monitor::kBarToken);
    LogWrite(text, direction);
    GwCore* list = List();
    if (!list)
        return;
    while (list->item_count() > monitor::kMaxListRows) {
        list->delete_item(0);
        list->make_visible(list->item_count() - 2);
    }
    // One row per line (a row of the list shows one line); the token form breaks after «LF».
    const MonitorRowColour colour = direction != 0 ? GetColorTo() : GetColorFrom();
    // Removing carriage returns makes "\r\n" split the same as "\n".
    escaped.replaceAll("\r", "");
    bool first = true;
    // Each line runs from start to end-1, and subString's end index is inclusive. "AB\nCD" sent
    // gives the rows "To|AB" and " |CD". Empty lines add no row and leave first unchanged.
    for (int start = 0; start < escaped.length();) {
        int end = escaped.find('\n', start);
        if (end < 0)
            end = escaped.length();
        if (end > start) {
            const char* head = !first ? monitor::kRowContinued : direction != 0 ? monitor::kRowSent : monitor::kRowReceived;
            AddRow(list, head + escaped.subString(start, end - 1), colour);
            first = false;
        }
        start = end + 1;
    }
    // Once a new entry goes past 200 rows, the 30 oldest are dropped at once: 201 rows become 171.
    if (list->item_count() > monitor::kMaxListRows) {
        for (int i = 0; i < monitor::kDroppedRows; ++i)
            list->delete_item(0);
        list->hide();
        list->show();
    }
    // Scrolls to the newest row.
    list->make_visible(list->item_count() - 1);
}

// ---- the log file

void CMonitor::WriteLog(const GwString& text)
{
    const std::string bytes = Latin1ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), m_pLogFile.get());
    // Each write is flushed, so the file stays complete up to the last entry.
    std::fflush(m_pLogFile.get());
}

void CMonitor::LogWrite(const GwString& text, int direction)
{
    if (!m_pLogFile || text.isEmpty())
        return;
    // With the LogOnlyReceive setting on, sent texts are not logged and received texts are logged
    // without the direction prefix.
    const bool onlyReceived = gb_InitMgr && gb_InitMgr->LogOnlyReceive();
    if (direction != 0) {
        if (!onlyReceived)
            WriteLog(monitor::kLogSent + text + "\n");
    } else if (onlyReceived) {
        WriteLog(text + "\n");
    } else {
        // Texts that already end in a line break (token form after «LF») get no second one.
        WriteLog(monitor::kLogReceived + text + (text.endsWith("\n") ? "" : "\n"));
    }
}

int CMonitor::OnLogfile(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    if (!w)
        return 1;
    if (w->value() == 0)
        CloseLogfile();
    else if (!OpenLogfile())
        w->set_value(0);
    return 1;
}

int CMonitor::OpenLogfile()
{
    if (m_pLogFile)
        return 1;
    // The time is taken before the selector opens, so the opening line records when the log was
    // asked for.
    const long long openedAt = GwClock::wall_ms();
    CFileSelector selector(monitor::kFileSelectorDialog, dialog(), 1);
    selector.set_title(ErrorHandler::warning(monitor::kWarnLogfileQuestion));
    // The overwrite check is off because the file is opened for appending and existing content
    // stays.
    selector.SetCheckOverwrite(false);
    selector.SetFilter(monitor::kLogFileFilter);
    const GwString folder = gb_InitMgr ? gb_InitMgr->GetLogFilePath() : GwString();
    if (selector.Go(folder) != GwANSWER_OK)
        return 0;
    const GwString path = selector.GetFilename();
    if (gb_InitMgr)
        gb_InitMgr->SetLogFilePath(GwString(platform::pathRemoveFileName(path.str())));
    // "ab" appends without newline translation, so the UTF-8 bytes are written exactly.
    m_pLogFile.reset(std::fopen(path.c_str(), "ab"));
    if (!m_pLogFile) {
        ErrorHandler::show_error(ErrorHandler::error_msg(monitor::kErrFileNotOpened, 1) + path);
        return 0;
    }
    if (GwCore* window = dialog()) {
        // The current title is kept for CloseLogfile, which puts it back.
        m_sTitleBeforeLog = window->title();
        window->set_title(m_sTitleBeforeLog + " [" + path + "]");
    }
    WriteLog(LocalTime(monitor::kLogOnFormat, openedAt) + monitor::kLogProgram + core::kVersion + "\n");
    return 1;
}

void CMonitor::CloseLogfile()
{
    if (!m_pLogFile)
        return;
    if (GwCore* window = dialog())
        window->set_title(m_sTitleBeforeLog);
    // The closing line is written before reset, which closes the file through FileCloser.
    WriteLog(LocalTime(monitor::kLogOffFormat, GwClock::wall_ms()));
    m_pLogFile.reset();
}

void CMonitor::Write(const GwString& text)
{
    if (CDevConnection* connection = Connection())
        connection->Write(text);
}

// ---- tokens

GwString CMonitor::HexStr2TokenStr(const GwString& text)
{
    // Each byte is turned into two uppercase hex digits and passed to Hex2Token. A result of two
    // or more characters is bracketed as a token. If Hex2Token returned the hex unchanged, the
    // byte has no name and gets an "h". Shorter results are added as they are.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    GwString out;
    for (const char c : text.view()) {
        const auto byte = static_cast<unsigned char>(c);
        const GwString hex = GwString(std::string{kDigits[byte >> 4], kDigits[byte & 0x0F]});
        GwString shown = Hex2Token(hex);
        if (shown.length() >= 2) {
            if (shown == hex)
                shown += "h";
            shown = GwString(monitor::kTokenOpen) + shown + GwString(monitor::kTokenClose);
            // The line break after «LF» makes WriteInMCSL start a new row after each line feed.
            if (shown == GwString(monitor::kTokenOpen) + "LF" + GwString(monitor::kTokenClose))
                shown += "\n";
        }
        out += shown;
    }
    return out;
}

GwString CMonitor::TokenStr2HexStr(const GwString& text, bool* ok)
{
    // *ok stays false unless the whole text is read.
    if (ok)
        *ok = false;
    GwString out;
    int at = 0;
    while (at < text.length()) {
        const int open = text.find(monitor::kTokenOpen, at);
        if (open < 0) {
            out += text.mid(at);
            break;
        }
        // Text before a token is copied unchanged.
        out += text.subString(at, open - 1);
        const int close = text.find(monitor::kTokenClose, open + 1);
        // A "«" with no "»" after it makes the whole text unreadable.
        if (close < 0)
            return GwString();
        const int code = TokenCode(text.subString(open + 1, close - 1));
        if (code < 0 || code > 0xFF)
            return GwString();
        out += static_cast<char>(code);
        // Reading continues after the "»", so tokens are never nested.
        at = close + 1;
    }
    if (ok)
        *ok = true;
    return out;
}
