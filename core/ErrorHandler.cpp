/*
 * Turns message numbers into texts from sections of a resource file loaded through the kit's
 * definition manager, substituting "%1" and "%2", and shows them in modal boxes built for each
 * call with the frame as parent, unless a test driver answers them unbuilt. One non-modal
 * information box, created by init, is reused: info_msg positions and paints it and starts the
 * wait object, and msgbox_destroy hides it and ends the wait. Shared tokens record whether the
 * frame and that box still exist, so neither is used after the kit deleted it; reset clears
 * everything. Desktop helpers pass URLs and mail addresses to platform launchers.
 */
#include "core/ErrorHandler.h"

#include "core/CoreConstants.h"
#include "core/InitMgr.h"
#include "kit/GwConstants.h"
#include "kit/GwCore.h"
#include "kit/GwMessageBox.h"
#include "kit/GwRcMgr.h"
#include "kit/GwTest.h"
#include "platform/ProcessLauncher.h"
#include "platform/SafePath.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <optional>

GwString ErrorHandler::m_sRcFile;
GwCore* ErrorHandler::m_pcoAppFrm = nullptr;
GwMessageBox* ErrorHandler::m_pcoInfMsg = nullptr;
std::unique_ptr<GwWaitObject> ErrorHandler::_wait;
// Counted by show_error only, not by the other boxes.
unsigned ErrorHandler::m_nErrorsShown = 0;

namespace {

constexpr const char* kTitleError = "DXPMain Error";
constexpr const char* kTitleData = "DXPMain Data";
constexpr const char* kTitleInformation = "DXPMain Information";
constexpr const char* kBitmapStop = "mb_stop";
constexpr const char* kBitmapInfo = "mb_info";
constexpr const char* kBitmapQuestion = "mb_quest";
constexpr const char* kDialogFont = "GwDialogFont";
constexpr const char* kBrowserHelper = "xdg-open";
// The desktop's web browser, asked before xdg-open: xdg-open drops the query of a file address.
constexpr const char* kRegisteredBrowser = "x-www-browser";
constexpr const char* kMailHelper = "xdg-email";
constexpr int kInfoOffsetX = 3;  // from the anchor's corner, when its window is not on the screen
constexpr int kInfoOffsetY = 22;
// How long the information box waits for the window system to map it before painting anyway: a
// box that appears only after the work it announces is no progress window.
constexpr int kInfoExposeWaitMs = 250;

// The frame and the information box are the kit's objects; these tokens tell whether they still
// exist, so that a deleted frame is never used as a parent.
std::shared_ptr<bool> g_frameAlive;
std::shared_ptr<bool> g_infoAlive;

bool alive(const std::shared_ptr<bool>& token)
{
    // A null token (before init or after reset) counts as gone, the same as a deleted object.
    return token && *token;
}

GwString replaceFirst(GwString text, const char* placeholder, const GwString& argument)
{
    // An empty argument leaves the placeholder in the text.
    if (argument.isEmpty())
        return text;
    const int at = text.find(placeholder);
    if (at >= 0) {
        // Two characters removed, the length of "%1" and "%2"; only the first occurrence is
        // replaced, e.g. "File %1 missing" with "a.txt" gives "File a.txt missing".
        text.remove(at, 2);
        text.insert(at, argument);
    }
    return text;
}

// The information box over the middle of the window it belongs to, wherever the window system put
// that window; over the anchor's corner while its window is not shown.
void placeOver(GwMessageBox& box, GwCore* anchor)
{
    if (!anchor)
        return;
    int width = 0;
    int height = 0;
    box.dimension(&width, &height);
    QWidget* owner = anchor->widget() ? anchor->widget()->window() : nullptr;
    if (owner && owner->isVisible()) {
        const QPoint centre = owner->frameGeometry().center();
        // The box's centre on the window's centre: window centre (500, 400) and a 200 by 100 box
        // give (400, 350).
        box.move(centre.x() - width / 2, centre.y() - height / 2);
        return;
    }
    int x = 0;
    int y = 0;
    anchor->position(&x, &y);
    // Fallback: the anchor's position shifted by (3, 22).
    box.move(x + kInfoOffsetX, y + kInfoOffsetY);
}

// Paints the box before the caller starts the work it announces: the window system maps a new
// window in its own time, so wait for that (bounded), then paint at once. Over a minimised window
// (the assistant's wait) the box is not mapped at all: no wait then.
void paintNow(GwMessageBox& box, GwCore* anchor)
{
    QWidget* w = box.widget();
    if (!w || !w->isVisible())
        return;
    const QWidget* owner = anchor && anchor->widget() ? anchor->widget()->window() : nullptr;
    // With no owner window the box counts as over a shown window; a minimised owner skips the wait
    // and only repaints.
    const bool ownerShown = !owner || (owner->isVisible() && !owner->isMinimized());
    QElapsedTimer waited;
    waited.start();
    // At most 250 ms, handling no user input meanwhile, sleeping 1 ms per round instead of
    // spinning.
    while (ownerShown && w->windowHandle() && !w->windowHandle()->isExposed() &&
           waited.elapsed() < kInfoExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    w->repaint();
}

GwString withNewline(GwString text, unsigned newline)
{
    if (newline)
        text += "\n";
    return text;
}

// Under a test driver that answers boxes unbuilt: the answer, recorded as a built box records it.
// Else nothing: the box is built and run.
std::optional<int> AnswerUnbuilt(const GwString& title, const GwString& bitmap, const GwString& text,
    int buttons, int defaultButton = GwMB_NONE)
{
    if (!GwTest::boxes_unbuilt())
        return std::nullopt;
    const GwMessageBox::Answers answers = GwMessageBox::answers_of(buttons, defaultButton);
    return GwTest::on_message_box(title, text, buttons, answers.close, answers.byDefault, bitmap);
}

}  // namespace

int ErrorHandler::init(GwCore* frame, const GwString& rcFile)
{
    m_sRcFile = rcFile;
    // A null frame keeps the frame bound earlier, so a later init can change only the file.
    if (frame) {
        m_pcoAppFrm = frame;
        g_frameAlive = frame->alive_token();
    }
    // The file name was stored above even when this returns -1; a frame deleted since an earlier
    // init counts as missing here.
    if (!AppFrm())
        return -1;
    // The information box is made once, with the frame as parent, and remade only after it was
    // deleted.
    if (!alive(g_infoAlive)) {
        m_pcoInfMsg = new GwMessageBox(kTitleInformation, m_pcoAppFrm);
        g_infoAlive = m_pcoInfMsg->alive_token();
        m_pcoInfMsg->set_background(GwCore::rgb(255, 255, 255));
        m_pcoInfMsg->set_foreground(GwCore::rgb(0, 0, 0));
        set_font(m_pcoInfMsg);
        m_pcoInfMsg->set_decoration(false);
        m_pcoInfMsg->set_title(GwString());
        m_pcoInfMsg->set_buttons(GwMB_NONE);
    }
    // A plain name is looked up in the data folder; a path is used as given. 0 only when the path
    // is non-empty and the kit accepts it.
    const GwString path = platform::isPlainName(rcFile.str()) ? gb_InitMgr->data_file(rcFile) : rcFile;
    return !path.isEmpty() && gw_def_mgr()->use(path) ? 0 : -1;
}

int ErrorHandler::init(GwCore* frame, GwCore*, GwCore*)
{
    // The second and third objects are ignored; the program's default text file is used.
    return init(frame, core::kTextFile);
}

void ErrorHandler::reset()
{
    _wait.reset();
    // Deleted only while its token says it exists, so a box the kit already removed is not deleted
    // again; the pointer is cleared either way.
    if (alive(g_infoAlive))
        delete m_pcoInfMsg;
    m_pcoInfMsg = nullptr;
    g_infoAlive.reset();
    m_pcoAppFrm = nullptr;
    g_frameAlive.reset();
    m_sRcFile.clear();
}

GwCore* ErrorHandler::AppFrm()
{
    return alive(g_frameAlive) ? m_pcoAppFrm : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Texts

GwString ErrorHandler::GetStr(const GwString& key, const GwString& section, const GwString& first,
                              const GwString& second)
{
    GwString text;
    // Without a text file (before init or after reset) the text stays empty, as it does when the
    // section does not load or has neither the key nor the fallback key.
    if (!m_sRcFile.isEmpty()) {
        if (GwCore* object = gw_def_mgr()->load(section)) {
            GwCore* entry = object->child(key);
            if (!entry)
                entry = object->child(core::kFallbackKey);
            if (entry)
                text = entry->text();
        }
    }
    // "%1" is replaced first, then "%2": "%1 of %2" with "3" and "5" gives "3 of 5".
    return replaceFirst(replaceFirst(text, "%1", first), "%2", second);
}

GwString ErrorHandler::GetStr(unsigned key, const GwString& section, const GwString& first, const GwString& second)
{
    // The number becomes its decimal text, so 12 looks up the key "12".
    return GetStr(GwString::number(key), section, first, second);
}

GwString ErrorHandler::error_msg(unsigned number, unsigned newline)
{
    return withNewline(GetStr(number, core::kSectionErrors), newline);
}

GwString ErrorHandler::warning(unsigned number, unsigned newline)
{
    return withNewline(GetStr(number, core::kSectionWarnings), newline);
}

GwString ErrorHandler::GetInfStr(unsigned number, unsigned newline)
{
    return withNewline(GetStr(number, core::kSectionSetupInfos), newline);
}

GwString ErrorHandler::GetAssistStr(unsigned number, unsigned newline)
{
    return withNewline(GetStr(number, core::kSectionAssistInfos), newline);
}

// ---------------------------------------------------------------------------------------------
// Boxes

int ErrorHandler::RunBox(const GwString& title, const GwString& bitmap, const GwString& text, int buttons)
{
    // Any wait object left by info_msg ends before the modal box runs.
    destroy_wait();
    // Under the test driver no box is built and its answer is returned.
    if (const auto answer = AnswerUnbuilt(title, bitmap, text, buttons))
        return *answer;
    GwMessageBox box(title, AppFrm());
    box.move(0, 0);
    set_font(&box);
    box.set_bitmap(bitmap);
    box.set_buttons(buttons);
    box.set_message(text);
    // Runs the box modally and returns the code of the button pressed.
    return box.go();
}

MessageSink ErrorHandler::error_box_sink()
{
    // The answer is dropped; the message still counts in ErrorsShown through show_error.
    return [](const GwString& message) { show_error(message); };
}

int ErrorHandler::show_error(const GwString& text)
{
    // Counted before the box runs, so a box answered by the test driver counts too.
    ++m_nErrorsShown;
    return RunBox(kTitleError, kBitmapStop, text, GwMB_OK);
}

int ErrorHandler::show_data(const GwString& text)
{
    return RunBox(kTitleData, kBitmapInfo, text, GwMB_OK);
}

void ErrorHandler::Info(const GwString& text)
{
    RunBox(kTitleInformation, kBitmapInfo, text, GwMB_OK);
}

int ErrorHandler::show_system(const GwString& title, const GwString& text)
{
    return RunBox(title, GwString(), text, GwMB_OK);
}

int ErrorHandler::Question(const GwString& title, const GwString& text, int buttons)
{
    destroy_wait();
    // Yes is passed as the default so the test driver records the same default the built box gets.
    if (const auto answer = AnswerUnbuilt(title, kBitmapQuestion, text, buttons, GwMB_YES))
        return *answer;
    GwMessageBox box(title, AppFrm());
    box.move(0, 0);
    set_font(&box);
    box.set_bitmap(kBitmapQuestion);
    box.set_buttons(buttons);
    // All three labels come from the errors section and are set whatever buttons were asked for.
    box.set_button_text(GwMB_YES, error_msg(core::kErrorYesLabel));
    box.set_button_text(GwMB_NO, error_msg(core::kErrorNoLabel));
    box.set_button_text(GwMB_CANCEL, error_msg(core::kErrorCancelLabel));
    box.set_default_button(GwMB_YES);
    box.set_message(text);
    return box.go();
}

int ErrorHandler::MsgOKForAll(const GwString& text)
{
    destroy_wait();
    // Yes is passed as the default, matching the default the built box sets below.
    if (const auto answer = AnswerUnbuilt(kTitleInformation, kBitmapInfo, text, GwMB_OK | GwMB_NO, GwMB_YES))
        return *answer;
    GwMessageBox box(kTitleInformation, AppFrm());
    box.move(0, 0);
    set_font(&box);
    box.set_bitmap(kBitmapInfo);
    box.set_buttons(GwMB_OK | GwMB_NO);
    // The No button carries the "for all" label, so its answer 17 means "for all further notices".
    box.set_button_text(GwMB_NO, warning(core::kWarningForAllLabel));
    box.set_default_button(GwMB_YES);
    box.set_message(text);
    return box.go();
}

GwMessageBox* ErrorHandler::info_msg(const GwString& text, GwCore* parent, int cancel)
{
    // Null before a successful init, or once the box was deleted.
    if (!alive(g_infoAlive))
        return nullptr;
    // The wait object lasts until msgbox_destroy or the next modal box.
    set_wait();
    GwCore* anchor = parent ? parent : AppFrm();
    // Without a parent the box keeps its current parent, which msgbox_destroy returns to the
    // frame.
    if (parent)
        m_pcoInfMsg->reparent(parent);
    m_pcoInfMsg->set_message(text);
    // A non-zero cancel gives the box a Cancel button; zero leaves it without buttons.
    m_pcoInfMsg->set_buttons(cancel ? GwMB_CANCEL : GwMB_NONE);
    placeOver(*m_pcoInfMsg, anchor);
    m_pcoInfMsg->show();
    // Lets pending events, the show among them, be handled before paintNow waits for the box to be
    // mapped.
    QCoreApplication::processEvents();
    paintNow(*m_pcoInfMsg, anchor);
    return m_pcoInfMsg;
}

GwMessageBox* ErrorHandler::info_box()
{
    return alive(g_infoAlive) ? m_pcoInfMsg : nullptr;
}

void ErrorHandler::msgbox_destroy(GwMessageBox* box)
{
    // Only the shared information box is hidden, then handed back to the frame if info_msg moved
    // it to another parent; for any other pointer, even null, only the wait ends.
    if (box && alive(g_infoAlive) && box == m_pcoInfMsg) {
        box->hide();
        if (AppFrm() && box->parent() != AppFrm())
            box->reparent(AppFrm());
    }
    destroy_wait();
}

int ErrorHandler::set_wait()
{
    // At most one wait object: repeated calls keep the one that exists.
    if (!_wait)
        _wait = std::make_unique<GwWaitObject>();
    return 0;
}

int ErrorHandler::destroy_wait()
{
    _wait.reset();
    return 0;
}

void ErrorHandler::set_font(GwCore* box)
{
    if (!box)
        return;
    box->walk_through_children([](GwCore* child) { child->set_font(kDialogFont); });
}

int ErrorHandler::read_label_text(GwCore* window, const GwString& name, DynGwStringPtrArray* list)
{
    GwCore* label = window ? window->child(name) : nullptr;
    if (!label)
        return -1;
    const GwString text = label->text();
    // Each "\n"-separated field is appended; with a null list nothing is appended, yet 0 is still
    // returned.
    for (int i = 0; i < text.fieldCount("\n"); ++i)
        if (list)
            list->appendString(text.field(i, "\n"));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Desktop helpers

GwString ErrorHandler::GetWebBrowser()
{
    // Only the user's own choice is stored as the browser setting: the desktop's browser may change.
    const GwString browser = platform::findDesktopCommand(kRegisteredBrowser);
    // The general opener is looked up only when the registered browser is not found.
    return browser.isEmpty() ? GwString(platform::findDesktopCommand(kBrowserHelper)) : browser;
}

GwString ErrorHandler::GetEmailClient()
{
    return platform::findDesktopCommand(kMailHelper);
}

bool ErrorHandler::OpenInBrowser(const GwString& url)
{
    return platform::shellOpen(url.str());
}

bool ErrorHandler::OpenMailTo(const GwString& address)
{
    return platform::composeMail(address.str());
}
