/*
 * Runs a terminal window on a device connection, built on CMonitor. Text typed into the command
 * field goes out through Write, and received telegrams are listed by the base class after
 * PrepareForShow trims them here. In normal layout the connection frames the text. In extended
 * layout the text is wrapped in start and stop frame tokens picked from two lists and converted
 * from token form to hex. Mode buttons run ChangeScannerMode, which follows kModeRows and may
 * first leave the current mode and run a configuration dialog.
 */
#include "tools/CTerminal.h"

#include "core/DXPApplication.h"
#include "core/ErrorHandler.h"
#include "devicelink/CDevConnection.h"
#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "monitor/MonitorConstants.h"
#include "tools/ChooseDistCfgDlgMgr.h"
#include "tools/ToolsConstants.h"
#include "views/ViewCallbacks.h"

using namespace tools;

// The flag is static, so it is shared by every CTerminal. While OnChangeScannerMode runs a change
// in any window, mode button callbacks and ReceiveInform do nothing in all of them.
bool CTerminal::s_bModeChange = false;

namespace {

GwRectangle rectangleOf(const int (&r)[4])
{
    return {r[0], r[1], r[2], r[3]};
}

// What a mode button sends, by the first row whose code occurs in the button's mode code.
struct ModeRow {
    const char* code;
    bool leaveFirst;     // "11" and one reply read before
    bool configuration;  // the configuration step before the mode telegram
    bool sendOwnCode;    // the button's own code goes out in place of the row's
};
// The rows are tried in this order, and only the first whose code occurs in the mode text acts. A
// mode text containing both "12" and "21" uses the "12" row. Only the "11" row sends the whole
// mode text; every other row sends just its code.
constexpr ModeRow kModeRows[] = {
    {"11", false, false, true}, {"12", true, true, false},   {"13", true, false, false},
    {"15", true, false, false}, {"16", true, false, false},  {"1J", true, false, false},
    {"1K", true, true, false},  {"21", false, false, false}, {"22", false, false, false},
};

// The list's two columns: the direction, then the telegram.
constexpr int kColumnText = 1;

}  // namespace

CTerminal::CTerminal(const char* dialogName, const char* resourceFile, const GwFuncDesc* table, GwCore* parent,
                     const GwString& requestedMode, const GwString& enabledModes, CDevConnection* connection)
    : CMonitor(dialogName, resourceFile, table, parent, connection, DXPApplication::Instance()),
      m_ExtendedRect(rectangleOf(kTerminalExtendedRect)),
      m_NormalRect(rectangleOf(kTerminalNormalRect)),
      m_sRequestedMode(requestedMode),
      m_sEnabledModes(enabledModes)
{
    // Without a dialog no child is looked up and m_pcoConfigDlg stays empty, so ConfigurationStep
    // returns at once.
    GwCore* window = dialog();
    if (!window)
        return;
    m_pcoConfigDlg = std::make_unique<ChooseDistCfgDlgMgr>(window);
    m_pcoCmd = child("ID_CMD");
    m_pcoStartFrame = child("STRT_FRAME");
    m_pcoStopFrame = child("STOP_FRAME");
    m_pcoConvert = child("ID_CONV");
    // The display flag starts from the convert checkbox, or 0 when the checkbox is missing.
    // PrepareForShow reads it only in extended layout.
    SetDisplayFlag(m_pcoConvert ? m_pcoConvert->value() : 0);
    if (GwCore* list = child("LIST")) {
        SetList(list);
        // The list's own colours are the colours of sent rows.
        const MonitorRowColour sent = GetColorTo();
        list->set_background(sent.background);
        list->set_foreground(sent.foreground);
        list->set_column_titles(ErrorHandler::warning(kWarnTerminalColumns));
        list->set_column_type(2, 0, 2);
        list->set_column_type(1, 1, 2);
        list->set_sorting(0);
    }
    if (m_pcoConvert)
        m_pcoConvert->set_focus();
}

CTerminal::~CTerminal() = default;

// ---------------------------------------------------------------------------------------------
// showing and hiding

int CTerminal::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    CMonitor::OnShow(w, e, ud);
    // Reception is registered again at each show, and the stop button's text is reset, so a
    // display stopped earlier is running again.
    StartReceiving();
    GwCore* extended = child("ID_EXT_MODE");
    // The layout follows the state of the extended-mode button, which counts as off when that
    // button is missing.
    m_bExtended = extended && extended->value() != 0;
    // A frame list with no selection gets its default entry, so FrameToken finds a name.
    for (auto [list, entry] : {std::pair{Part(m_pcoStartFrame), kTerminalDefaultStart},
                               std::pair{Part(m_pcoStopFrame), kTerminalDefaultStop}})
        if (list && list->selected_item() < 0)
            list->select_item(list->item_position(entry));
    if (GwCore* list = List()) {
        // Removing the callbacks first leaves one default callback however often the window is
        // shown.
        list->remove_callbacks(GwCB_DEFAULT);
        list->add_callback(GwCB_DEFAULT, ViewTrampoline<CTerminal, &CTerminal::OnListDefault>);
    }
    // Without a connection no mode button is shown and no mode is applied or sent.
    if (Connection()) {
        ShowChild("LIST", 1);
        ShowEnabledModes();
        if (m_bExtended)
            SetExtendedMode();
        else
            SetNormalMode();
        ApplyRequestedMode();
    }
    if (GwCore* cmd = Part(m_pcoCmd))
        cmd->set_focus();
    // The list is cleared at every show.
    OnDelete(w, e, ud);
    return 1;
}

void CTerminal::ShowEnabledModes()
{
    GwCore* modes = child("ID_MODES");
    if (!modes)
        return;
    modes->show();
    bool anyShown = false;
    for (int i = 0; i < modes->child_count(); ++i) {
        GwCore* button = modes->nth_child(i);
        // The text may name other children than mode buttons ("OP_MODES: ID_DEV_FUNC").
        const bool enabled = m_sEnabledModes.contains(button->id());
        if (enabled)
            button->show();
        else
            button->hide();
        anyShown = anyShown || enabled;
    }
    // The whole group is hidden when none of its buttons is enabled.
    if (!anyShown)
        modes->hide();
}

void CTerminal::ApplyRequestedMode()
{
    if (m_sRequestedMode.isEmpty())
        return;
    if (GwCore* cmd = Part(m_pcoCmd))
        cmd->set_text(m_sRequestedMode.contains(kModeOperation) ? GwString() : m_sRequestedMode);
    // The mode's own button is marked, if there is one, before the telegrams go out.
    SelectChild(m_sRequestedMode);
    ChangeScannerMode(m_sRequestedMode);
}

int CTerminal::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    CMonitor::OnHide(w, e, ud);
    // This runs after the base class has handled the hide.
    if (CDevConnection* connection = Connection())
        connection->SetMode(monitor::kModeAfterHide);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// layouts

void CTerminal::SetExtendedMode()
{
    m_bExtended = true;
    // Each of these three steps is undone by SetNormalMode: the command field's rectangle, the
    // convert checkbox and the frame lists.
    if (GwCore* cmd = Part(m_pcoCmd))
        cmd->set_rectangle(m_ExtendedRect);
    if (GwCore* convert = Part(m_pcoConvert))
        convert->enable();
    for (GwCore* list : {Part(m_pcoStartFrame), Part(m_pcoStopFrame)})
        if (list)
            list->show();
}

void CTerminal::SetNormalMode()
{
    m_bExtended = false;
    if (GwCore* cmd = Part(m_pcoCmd))
        cmd->set_rectangle(m_NormalRect);
    if (GwCore* convert = Part(m_pcoConvert))
        convert->disable();
    for (GwCore* list : {Part(m_pcoStartFrame), Part(m_pcoStopFrame)})
        if (list)
            list->hide();
}

int CTerminal::OnChangeTerminalMode(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // The list is cleared even when the widget is neither layout button.
    OnDelete(w, e, ud);
    if (!w)
        return 1;
    if (w->id() == "ID_NORMAL_MODE")
        SetNormalMode();
    else if (w->id() == "ID_EXT_MODE")
        SetExtendedMode();
    return 1;
}

int CTerminal::OnConvert(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // The checkbox value goes straight into the flag that PrepareForShow reads.
    if (w)
        SetDisplayFlag(w->value());
    return 1;
}

// ---------------------------------------------------------------------------------------------
// sending

GwString CTerminal::FrameToken(GwCore* list)
{
    // With nothing selected, the token is just the open and close marks around an empty name.
    const int selected = list->selected_item();
    const GwString name = selected >= 0 ? list->item_text(selected) : GwString();
    return GwString(monitor::kTokenOpen) + name + GwString(monitor::kTokenClose);
}

int CTerminal::OnWrite(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCore* cmd = Part(m_pcoCmd);
    if (!cmd)
        return 1;
    // An unreadable text stays in the field, so the user can mend it.
    if (SendText(cmd->text()))
        cmd->set_text(GwString());
    cmd->set_focus();
    return 1;
}

bool CTerminal::SendText(const GwString& text)
{
    CDevConnection* connection = Connection();
    if (!connection)
        return false;
    GwString bytes;
    if (m_bExtended) {
        GwString tokens;
        // The start token, the command text and the stop token are joined and converted together.
        // If the conversion fails, the user hears a beep and nothing is sent.
        if (GwCore* start = Part(m_pcoStartFrame))
            tokens += FrameToken(start);
        if (Part(m_pcoCmd))
            tokens += text;
        if (GwCore* stop = Part(m_pcoStopFrame))
            tokens += FrameToken(stop);
        bool ok = false;
        bytes = TokenStr2HexStr(tokens, &ok);
        if (!ok) {
            GwBeep();
            return false;
        }
    } else {
        // Frame bytes alone are no telegram.
        if (text.isEmpty())
            return false;
        // Typing "15" or "16" marks that mode's button, as if it had been pressed.
        if (text.length() == 2 && (text == "15" || text == "16"))
            SelectChild(text);
        GwString framed = text;
        bytes = connection->PackData(framed);
    }
    // Write gets the hex string in extended layout and the packed text in normal layout.
    Write(bytes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// operating modes

int CTerminal::OnChangeScannerMode(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // While a change runs, further calls return at once. The flag is cleared only when
    // ChangeScannerMode returns.
    if (s_bModeChange || !w)
        return 1;
    s_bModeChange = true;
    ChangeScannerMode(w->id());
    s_bModeChange = false;
    return 1;
}

void CTerminal::ChangeScannerMode(const GwString& mode)
{
    for (const ModeRow& row : kModeRows) {
        if (!mode.contains(row.code))
            continue;
        // Leaving first sends kModeOperation and then waits for one framed reply before anything
        // else goes out. In extended layout these telegrams are wrapped in frame tokens too.
        if (row.leaveFirst) {
            SendText(kModeOperation);
            // The reply only paces the change; what it says does not matter.
            if (CDevConnection* connection = Connection())
                connection->ReadFramed();
        }
        if (row.configuration)
            ConfigurationStep();
        // A mode text containing "12" sends just "12", while one containing "11" sends the whole
        // mode text.
        SendText(row.sendOwnCode ? mode : GwString(row.code));
        break;
    }
    // The field is cleared even when no row matched and nothing was sent.
    if (GwCore* cmd = Part(m_pcoCmd))
        cmd->set_text(GwString());
}

void CTerminal::ConfigurationStep()
{
    GwCore* chooser = m_pcoConfigDlg ? m_pcoConfigDlg->dialog() : nullptr;
    if (!chooser)
        return;
    chooser->set_title(ErrorHandler::warning(kWarnConfigurationTitle));
    // Cancelling, or choosing no command, skips only the configuration telegram. The mode telegram
    // is still sent afterwards by ChangeScannerMode.
    if (chooser->go() == kAnswerCancel)
        return;
    const GwString command = SelectedConfigCommand();
    if (!command.isEmpty())
        SendText(command);
}

GwString CTerminal::SelectedConfigCommand() const
{
    return m_pcoConfigDlg ? m_pcoConfigDlg->SelectedCommand() : GwString();
}

void CTerminal::SelectChild(const GwString& name)
{
    // A name that matches no child is ignored.
    if (GwCore* button = child(name.c_str()))
        button->set_value(1);
}

// ---------------------------------------------------------------------------------------------
// what the list shows

GwString CTerminal::PrepareForShow(const GwString& text)
{
    // In extended layout the hex text is shown as tokens when the display flag is set, and as it
    // came otherwise.
    if (m_bExtended)
        return DisplayFlag() != 0 ? HexStr2TokenStr(text) : text;
    CDevConnection* connection = Connection();
    if (text.isEmpty() || !connection)
        return text;
    // In normal layout, the connection's receive start and stop bytes are stripped from the ends.
    // With start S and stop E, "S16E", "S16" and "16E" all give "16", and a lone "S" gives an
    // empty text.
    const char start = static_cast<char>(connection->GetStartRx());
    const char stop = static_cast<char>(connection->GetStopRx());
    const bool startsFramed = text[0] == start;
    const bool endsFramed = text[text.length() - 1] == stop;
    if (startsFramed && endsFramed && text.length() >= 2)
        return text.subString(1, text.length() - 2);
    if (startsFramed)
        return text.mid(1);
    if (endsFramed)
        return text.left(text.length() - 1);
    return text;
}

void CTerminal::ReceiveInform(const GwString& text)
{
    // Replies are ignored while a mode change runs and in extended layout.
    if (s_bModeChange || m_bExtended)
        return;
    // Any two-character reply marks the button of that name, if one exists.
    if (text.length() == 2)
        SelectChild(text);
    // The ends of the reading test and of auto-setup bring the device back into operation.
    if (text == "16" || text.left(2) == "15")
        SelectChild(kModeOperation);
}

int CTerminal::OnDelete(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    if (GwCore* list = List())
        list->delete_all_items();
    return 1;
}

int CTerminal::OnListDefault(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCore* list = List();
    // Without a list or a selection nothing happens. Otherwise the selection is cleared and the
    // row's telegram is copied into the command field.
    const int selected = list ? list->selected_item() : -1;
    if (selected < 0)
        return 1;
    list->deselect_all();
    if (GwCore* cmd = Part(m_pcoCmd)) {
        cmd->set_text(list->item_text(selected, kColumnText));
        cmd->set_focus();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// the display of received telegrams

int CTerminal::OnStopReceive(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Each press toggles the display and writes a note of the new state.
    if (!m_bReceivingStopped) {
        StopReceiving();
        WriteInMCSL(ErrorHandler::GetInfStr(kInfDisplayStopped), 1);
    } else {
        StartReceiving();
        WriteInMCSL(ErrorHandler::GetInfStr(kInfDisplayResumed), 1);
    }
    return 1;
}

void CTerminal::StopReceiving()
{
    // Without the stop button, neither StopReceiving nor StartReceiving changes anything, so
    // m_bReceivingStopped keeps its value.
    GwCore* button = child("ID_STOP_RCV");
    if (!button)
        return;
    button->set_text(ErrorHandler::GetInfStr(kInfResumeButton));
    // The monitor's receive handler is removed from the application, so no more telegrams are
    // listed until StartReceiving adds it back.
    if (DXPApplication* app = Application())
        app->RemoveReceive_CB(&CMonitor::OnReceive);
    m_bReceivingStopped = true;
}

void CTerminal::StartReceiving()
{
    GwCore* button = child("ID_STOP_RCV");
    if (!button)
        return;
    if (DXPApplication* app = Application())
        app->AddReceive_CB(&CMonitor::OnReceive);
    button->set_text(ErrorHandler::GetInfStr(kInfStopButton));
    m_bReceivingStopped = false;
}
