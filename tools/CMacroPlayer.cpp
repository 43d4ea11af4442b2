/*
 * Plays a macro file line by line to whatever connection the frame's field currently holds, driven
 * by the dialog's button handlers. OpenFile opens and counts the file and sets the progress range.
 * OnStartMacro then runs the play loop inside the callback: before each line it checks
 * m_bStopRequested and m_bPaused, which Stop, Pause, Rewind and Hide set while Pause lets events
 * run. PlayLine turns each parsed command into a connection call, a wait or a rewind, and a lost
 * connection or an unsent telegram ends the loop. The shared m_pAlive flag, cleared by the
 * destructor, tells a loop still on the stack that the player is gone.
 */
#include "tools/CMacroPlayer.h"

#include "core/ErrorHandler.h"
#include "core/InitMgr.h"
#include "kit/GwCompactPath.h"
#include "kit/GwCore.h"
#include "platform/PlatformPath.h"
#include "platform/ProcessLauncher.h"
#include "tools/Pause.h"
#include "tools/ToolsConstants.h"
#include "views/CFileSelector.h"

using namespace tools;

namespace {

// Column i of each kButtonStates row applies to kButtonNames[i], and the rows must follow the
// order of the Buttons enum (Shown, FileChosen, Playing, Paused, Idle); a new button needs a
// column in every row and a new bound in EnableButtons' loop of 6.
constexpr const char* kButtonNames[] = {"PB_OPEN", "PB_START", "PB_STOP", "PB_REWIND", "PB_PAUSE", "PB_EDITFILE"};
// Per state: 1 enabled, 0 disabled, -1 left as it is; in the order of kButtonNames.
constexpr int kButtonStates[][6] = {
    {1, 0, 0, 0, 0, 0},     // shown
    {-1, 1, -1, -1, -1, 1}, // a file was chosen
    {0, 0, 1, 1, 1, 0},     // playing
    {0, 1, 0, 1, 0, 0},     // paused
    {1, 1, 0, 0, 0, 1},     // stopped, at the end, rewound
};
constexpr const char* kFileSelectorDialog = "IDD_FILESELECTOR";
constexpr int kFileSelectorOpen = 0;

// Replaces every "%1" in text, e.g. "cannot start %1" with name "vi" gives "cannot start vi".
GwString withName(const char* text, const GwString& name)
{
    GwString out(text);
    out.replaceAll("%1", name);
    return out;
}

}  // namespace

CMacroPlayer::CMacroPlayer(const char* dialogName, GwCore* parent, const CDevConnectionPtr* connectionField)
    : GwView(dialogName, parent, nullptr, nullptr), m_pConnectionField(connectionField)
{
    // Looked up once; it may be null, so SetProgress and OpenFile check it before use.
    m_pcoProgress = child("ID_PROGRESS");
}

// A play loop still inside Pause holds its own copy of m_pAlive, so after this it sees false and
// returns without touching any member.
CMacroPlayer::~CMacroPlayer()
{
    *m_pAlive = false;
    m_bStopRequested = true;
    m_File.Close();
}

CDevConnection* CMacroPlayer::CurrentConnection() const
{
    // Read through the frame's field on every call, so a replaced or reset connection is seen at
    // the next line; null without a field or when the field holds none.
    return m_pConnectionField ? m_pConnectionField->get() : nullptr;
}

GwCore* CMacroPlayer::FrameToggle() const
{
    GwCore* frame = ErrorHandler::AppFrm();
    return frame ? frame->child(kMacroToggle) : nullptr;
}

void CMacroPlayer::EnableButtons(Buttons state)
{
    // A -1 entry skips the button, so FileChosen keeps whatever Open, Stop, Rewind and Pause
    // already showed; buttons missing from the dialog are skipped too.
    const int(&row)[6] = kButtonStates[static_cast<int>(state)];
    for (int i = 0; i < 6; ++i)
        if (GwCore* button = child(kButtonNames[i]); button && row[i] >= 0)
            button->set_enabled(row[i] == 1);
}

void CMacroPlayer::SetProgress(int value)
{
    if (GwCore* progress = dialog() ? m_pcoProgress : nullptr)
        progress->set_value(value);
}

// ---------------------------------------------------------------------------------------------
// showing and hiding

int CMacroPlayer::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    GwCore* window = dialog();
    if (!window)
        return 1;
    window->stop_timer();
    // The frame's toggle mirrors the window: 1 here, 0 in OnHide.
    if (GwCore* toggle = FrameToggle())
        toggle->set_value(1);
    window->set_title(kMacroTitle);
    EnableButtons(Buttons::Shown);
    return 1;
}

int CMacroPlayer::OnHide(GwCore* w, GwEvent* e, const GwUD& ud)
{
    // Stops a running play: the stop flag ends the loop at its next check, and the closed file
    // also fails its IsOpen test.
    OnStopMacro(w, e, ud);
    m_File.Close();
    GwCore* frame = ErrorHandler::AppFrm();
    // A non-null toggle means AppFrm returned a frame, so frame is not null when is_visible is
    // called.
    if (GwCore* toggle = FrameToggle(); toggle && frame->is_visible())
        toggle->set_value(0);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// the file

int CMacroPlayer::OnOpenMacro(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    CFileSelector selector(kFileSelectorDialog, dialog(), kFileSelectorOpen);
    selector.set_title(kMacroSelectorTitle);
    selector.SetFilter(kMacroFilter);
    // The selector starts in the folder stored under kMacroPathSetting; any answer but kAnswerOk
    // keeps the current file.
    if (selector.Go(gb_InitMgr->ReadReg(kMacroPathSetting, "")) != kAnswerOk)
        return 1;
    OpenFile(selector.GetFilename());
    return 1;
}

void CMacroPlayer::OpenFile(const GwString& fileName)
{
    m_sFileName = fileName;
    gb_InitMgr->WriteReg(kMacroPathSetting, GwString(platform::pathRemoveFileName(fileName.str())));
    m_File.Close();
    m_File.Open(fileName.str());
    // The line count becomes the progress range, so the progress value equals m_nLineNumber during
    // a play.
    const int count = m_File.CountLines();
    m_nLineNumber = 0;
    if (m_pcoProgress && dialog()) {
        m_pcoProgress->set_range(0, count);
        m_pcoProgress->set_value(0);
    }
    if (GwCore* window = dialog(); window && !m_sFileName.isEmpty()) {
        int width = 0;
        int height = 0;
        window->dimension(&width, &height);
        // The path is compacted to half the window width, e.g. 300 pixels for a 600-pixel window.
        window->set_title(GwString(kMacroTitle) + " [" + GwCompactPath(m_sFileName, width / 2, window) + "]");
    }
    // Also for a file that did not open: Start then does nothing, the editor may create it.
    EnableButtons(Buttons::FileChosen);
}

// ---------------------------------------------------------------------------------------------
// playing

int CMacroPlayer::OnStartMacro(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    // Without an open file or a connection, Start changes nothing, not even the buttons.
    if (!m_File.IsOpen() || !CurrentConnection())
        return 1;
    EnableButtons(Buttons::Playing);
    m_bStopRequested = false;
    m_bPaused = false;
    // A start while the play runs (Rewind) lets the running play go on from where it now stands.
    if (m_bPlaying)
        return 1;
    m_bPlaying = true;
    // This copy keeps the flag readable even if the destructor runs while events are handled.
    const std::shared_ptr<bool> alive = m_pAlive;
    bool lost = false;
    while (m_File.IsOpen() && !m_File.AtEnd()) {
        if (m_bStopRequested)
            break;
        // Pausing leaves the file position and m_nLineNumber as they are, and clears m_bPlaying so
        // that the next Start enters the loop again and goes on from the next line.
        if (m_bPaused) {
            m_bPlaying = false;
            ReportTooLongLines();
            return 1;
        }
        const macro::Line line = m_File.Next();
        ++m_nLineNumber;
        if (!m_bStopRequested)
            SetProgress(m_nLineNumber);
        // The alive check follows PlayLine because a Wait inside it lets events run.
        if (!PlayLine(line) || !*alive) {
            lost = true;
            break;
        }
        Pause(kMacroPassMs);
        if (!*alive)
            return 1;
    }
    m_bPlaying = false;
    // A Pause command on the last line ends the loop at the file's end with m_bPaused set; the
    // play then stays paused, without a rewind.
    if (m_bPaused && !lost) {
        ReportTooLongLines();
        return 1;
    }
    // Reached at the file's end, on Stop or when the play was lost: OnStopMacro rewinds and resets
    // the buttons, then the collected lines are named.
    if (*alive) {
        OnStopMacro(w, e, ud);
        ReportTooLongLines();
        ReportLineNotSent();
    }
    return 1;
}

bool CMacroPlayer::PlayLine(const macro::Line& line)
{
    const macro::Command command = macro::ParseMacroLine(line);
    CDevConnection* connection = CurrentConnection();
    if (!connection)
        return false;
    switch (command.kind) {
    case macro::Command::Read: connection->ReadFramed(); break;
    case macro::Command::Wait: Wait(command.waitMs); break;
    case macro::Command::Pause: OnPauseMacro(nullptr, nullptr, GwUD()); break;
    // The play starts over from the first line, so a Loop line repeats the file until Stop, Pause,
    // Hide or a lost connection.
    case macro::Command::Loop:
        m_File.Rewind();
        m_nLineNumber = 0;
        SetProgress(0);
        break;
    case macro::Command::Send: {
        // A write that went out was handed to the send callbacks; on a closed link nothing went.
        const unsigned long long sent = connection->SentWrites();
        connection->WriteFramed(GwString(command.text));
        // A different current connection after the write ends the play before the old pointer is
        // read again.
        if (CurrentConnection() != connection)
            return false;
        if (connection->SentWrites() == sent) {
            m_nNotSentLine = m_nLineNumber;
            return false;
        }
        break;
    }
    // An overlong line is not sent; its number is collected and named when the play ends or
    // pauses.
    case macro::Command::TooLong: m_aTooLong.push_back(m_nLineNumber); break;
    case macro::Command::Nothing: break;
    }
    return true;
}

void CMacroPlayer::Wait(int ms)
{
    const std::shared_ptr<bool> alive = m_pAlive;
    // Only whole passes are made: with 10-ms passes a 25-ms wait makes 2, and a wait shorter than
    // one pass makes none.
    for (int pass = 0; pass < ms / kMacroPassMs; ++pass) {
        // A connection gone meanwhile ends the play at the next line.
        if (m_bStopRequested || !m_File.IsOpen() || !CurrentConnection())
            return;
        Pause(kMacroPassMs);
        if (!*alive)
            return;
        ++m_nWaitPasses;
    }
}

void CMacroPlayer::ReportTooLongLines()
{
    if (m_aTooLong.empty())
        return;
    GwString numbers;
    // Joins the numbers as "3, 7, 12" and clears the list, so each line is named in one box only
    // once.
    for (int number : m_aTooLong) {
        if (!numbers.isEmpty())
            numbers += ", ";
        numbers += GwString::number(number);
    }
    m_aTooLong.clear();
    ErrorHandler::show_error(
        ErrorHandler::GetStr(kErrMacroLinesTooLong, "Errors", numbers, GwString::number(macro::kMaxLine)));
}

void CMacroPlayer::ReportLineNotSent()
{
    if (m_nNotSentLine == 0)
        return;
    const int line = m_nNotSentLine;
    m_nNotSentLine = 0;
    ErrorHandler::show_error(ErrorHandler::GetStr(kErrMacroLineNotSent, "Errors", GwString::number(line)));
}

int CMacroPlayer::OnStopMacro(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    EnableButtons(Buttons::Idle);
    // The loop reads this flag before each line; the rewind and the zeroed line number make the
    // next Start begin at the first line.
    m_bStopRequested = true;
    m_nLineNumber = 0;
    m_File.Rewind();
    return 1;
}

int CMacroPlayer::OnPauseMacro(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    EnableButtons(Buttons::Paused);
    m_bPaused = true;
    return 1;
}

int CMacroPlayer::OnRewindMacro(GwCore* w, GwEvent* e, const GwUD& ud)
{
    EnableButtons(Buttons::Idle);
    // During a play, OnStartMacro clears the stop flag and returns, and the running loop goes on
    // from the rewound file; otherwise it starts a new play.
    OnStopMacro(w, e, ud);
    return OnStartMacro(w, e, ud);
}

// ---------------------------------------------------------------------------------------------
// the editor

int CMacroPlayer::OnEditFile(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)w;
    (void)e;
    (void)ud;
    const GwString editor = gb_InitMgr->ReadReg(kMacroEditorSetting, "");
    // An empty editor setting opens the file with the shell's associated program; otherwise the
    // editor is started detached with the file name as its only argument.
    const platform::StartError error = editor.isEmpty()
                                           ? platform::shellOpenChecked(m_sFileName.str())
                                           : platform::startDetachedChecked(editor.str(), {m_sFileName.str()});
    const GwString name = editor.isEmpty() ? GwString(kDesktopOpener) : editor;
    switch (error) {
    case platform::StartError::None: break;
    case platform::StartError::OutOfMemory: ErrorHandler::show_error(kEditorOutOfMemory); break;
    case platform::StartError::NotFound: ErrorHandler::show_error(withName(kEditorNotFound, name)); break;
    case platform::StartError::Failed: ErrorHandler::show_error(withName(kEditorFailed, name)); break;
    }
    return 1;
}
