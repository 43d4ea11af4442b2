/*
 * A headless test driver that stands in for the user and for the kit's interactive dialogs. All
 * its state lives in one DriverState, created on first use, which enable(), disable() and reset()
 * clear. The user actions turn into the objects' user_* calls, into GwEvents, or into real Qt key
 * events when an object has a widget. The kit's on_* hooks take answers from FIFO queues (with a
 * fixed fallback when a queue is empty) and add records that tests then read back through the
 * accessors.
 */
#include "kit/GwTest.h"
#include "kit/GwTree.h"

#include "kit/GwClock.h"
#include "kit/GwCore.h"
#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"
#include "kit/GwWidgetGlue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <deque>
#include <set>
#include <map>

namespace {

// Shared state of every GwTest call. The deques are first-in first-out queues of answers, and the
// vectors are records in the order they happened.
struct DriverState {
    bool enabled = false;
    // Not cleared by reset(), so it survives enable(); only disable() clears it.
    bool boxesUnbuilt = false;
    // Keyed by dialog id, with each name holding its own queue of scripts.
    std::map<GwString, std::deque<GwTest::Script>> scripts;
    std::deque<int> answers;
    std::vector<GwTest::BoxRecord> boxes;
    int beeps = 0;
    std::deque<GwTest::FileChoice> files;
    std::vector<GwTest::FileSelectorRecord> selectors;
    std::deque<bool> printDialogs;
    std::vector<GwTest::PrintedPage> pages;
    std::vector<GwString> abortedJobs;
    GwString pdfPath;
    GwTest::PrintPage printPage;
    std::set<GwTest::PrintStep> failingSteps;
    std::deque<GwString> popupChoices;
};

DriverState& driver()
{
    // A function-local static, so the state exists before any static of another file calls into
    // the driver.
    static DriverState s;
    return s;
}

int qtKeyOf(int gwKey)
{
    static const std::pair<int, int> specials[] = {
        {GwKEY_BACKSPACE, Qt::Key_Backspace}, {GwKEY_TAB, Qt::Key_Tab}, {GwKEY_RETURN, Qt::Key_Return},
        {GwKEY_ESCAPE, Qt::Key_Escape}, {GwKEY_INSERT, Qt::Key_Insert}, {GwKEY_DELETE, Qt::Key_Delete},
        {GwKEY_HOME, Qt::Key_Home}, {GwKEY_END, Qt::Key_End}, {GwKEY_LEFT, Qt::Key_Left},
        {GwKEY_RIGHT, Qt::Key_Right}, {GwKEY_UP, Qt::Key_Up}, {GwKEY_DOWN, Qt::Key_Down},
        {GwKEY_PAGE_UP, Qt::Key_PageUp}, {GwKEY_PAGE_DOWN, Qt::Key_PageDown},
    };
    // Special keys are looked up first. F1..F12 are mapped by offset, so GwKEY_F3 becomes
    // Qt::Key_F3.
    for (const auto& [gw, qt] : specials)
        if (gw == gwKey)
            return qt;
    if (gwKey >= GwKEY_F1 && gwKey <= GwKEY_F12)
        return Qt::Key_F1 + (gwKey - GwKEY_F1);
    // Qt names letter keys by their upper-case code, so 'a' becomes Qt::Key_A; the typed text
    // stays lower-case.
    if (gwKey >= 'a' && gwKey <= 'z')
        return gwKey - 'a' + 'A';
    return gwKey;
}

Qt::KeyboardModifiers qtModifiersOf(int state)
{
    Qt::KeyboardModifiers mods;
    if (state & GwSTATE_CTRL)
        mods |= Qt::ControlModifier;
    if (state & GwSTATE_ALT)
        mods |= Qt::AltModifier;
    if (state & GwSTATE_SHIFT)
        mods |= Qt::ShiftModifier;
    return mods;
}

bool sendKey(GwCore* w, int gwKey, int state, bool press)
{
    if (!w || !w->is_sensitive())
        return false;
    // Codes below GwKEY_BACKSPACE count as printable characters and carry text.
    const bool isChar = gwKey > 0 && gwKey < GwKEY_BACKSPACE;
    // Qt gives the text on releases too; the kit drops it from release events.
    const QString text = isChar ? GwToQString(GwString(static_cast<char>(gwKey))) : QString();
    if (QWidget* widget = w->widget()) {
        // sendEvent delivers the event synchronously, so the widget has handled it when
        // key_delivered() is called.
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(gwKey), qtModifiersOf(state), text);
        QApplication::sendEvent(widget, &event);
        GwWidgetGlue::key_delivered();
        return true;
    }
    GwEvent e(GwCB_KEY);
    // An object without a widget gets a GwCB_KEY event instead, with the character text on a press
    // only.
    e.set_key(gwKey, press && isChar ? GwString(static_cast<char>(gwKey)) : GwString());
    // A typed character carries both flags, as the widgets report it.
    const int flags = press ? (isChar ? GwSTATE_PRESSED | GwSTATE_RELEASED : GwSTATE_PRESSED) : GwSTATE_RELEASED;
    e.set_state(state | flags);
    w->user_key(e);
    return true;
}

}  // namespace

void GwTest::enable(bool manualClock)
{
    // Clears every queue first, so scripts left by an earlier test cannot answer dialogs in this
    // one.
    reset();
    driver().enabled = true;
    GwClock::set_manual(manualClock);
}

void GwTest::disable()
{
    reset();
    driver().enabled = false;
    driver().boxesUnbuilt = false;
    GwClock::set_manual(false);
}

bool GwTest::enabled()
{
    return driver().enabled;
}

void GwTest::reset()
{
    DriverState& s = driver();
    s.scripts.clear();
    s.answers.clear();
    s.boxes.clear();
    s.beeps = 0;
    s.files.clear();
    s.selectors.clear();
    s.printDialogs.clear();
    s.pages.clear();
    s.abortedJobs.clear();
    s.pdfPath.clear();
    s.printPage = PrintPage{};
    s.failingSteps.clear();
    s.popupChoices.clear();
}

bool GwTest::click(GwCore* w)
{
    // An invisible object is refused before user_activate runs.
    return w && w->is_visible() && w->user_activate();
}

bool GwTest::double_click(GwCore* w, int index)
{
    return w && w->user_select(index, 2);
}

bool GwTest::toggle(GwCore* w, bool on)
{
    if (!w || !w->is_a(GwKind::Toggle))
        return false;
    return w->user_set_value(on ? 1 : 0);
}

bool GwTest::choose(GwCore* w, int index)
{
    return w && w->user_select(index);
}

bool GwTest::choose(GwCore* w, const GwString& item)
{
    // The item is resolved to a position and then chosen like an index, so the result is whatever
    // user_select gives for that position.
    return w && choose(w, w->item_position(item));
}

bool GwTest::scroll(GwCore* w, double value)
{
    return w && w->user_scroll(value);
}

bool GwTest::type(GwCore* w, const GwString& text, int state)
{
    if (!w)
        return false;
    for (int i = 0; i < text.length(); ++i) {
        // Bytes go through unsigned char, so a byte above 127 becomes a key code from 128 to 255
        // rather than a negative one.
        const int c = static_cast<unsigned char>(text[i]);
        // Stops at the first refused key; the characters before it have already been delivered.
        if (!sendKey(w, c, state, true) || !sendKey(w, c, state, false))
            return false;
    }
    return true;
}

bool GwTest::focus(GwCore* w)
{
    if (!w || !w->is_sensitive())
        return false;
    GwEvent e(GwCB_FOCUS);
    w->user_event(GwCB_FOCUS, e);
    return true;
}

bool GwTest::key(GwCore* w, int gwKey, int state)
{
    return key_press(w, gwKey, state) && key_release(w, gwKey, state);
}

bool GwTest::key_press(GwCore* w, int gwKey, int state)
{
    return sendKey(w, gwKey, state, true);
}

bool GwTest::key_release(GwCore* w, int gwKey, int state)
{
    return sendKey(w, gwKey, state, false);
}

bool GwTest::mouse_button(GwCore* w, int state, int x, int y, int clicks)
{
    if (!w || !w->is_sensitive())
        return false;
    GwEvent e(GwCB_BUTTON);
    e.set_state(state);
    e.set_position(x, y);
    e.set_click_count(clicks);
    w->user_event(GwCB_BUTTON, e);
    return true;
}

bool GwTest::mouse_move(GwCore* w, int state, int x, int y)
{
    if (!w || !w->is_sensitive())
        return false;
    GwEvent e(GwCB_MOTION);
    e.set_state(state);
    e.set_position(x, y);
    w->user_event(GwCB_MOTION, e);
    return true;
}

bool GwTest::pick_row(GwCore* list, int row, int clicks, int button)
{
    if (!list || !list->is_sensitive() || row < 0 || row >= list->item_count())
        return false;
    // The list's callbacks may destroy it, so the token is checked after each step before the list
    // is used again.
    auto alive = list->alive_token();
    // A refused selection or a destroyed list ends the click here, and the result is then whether
    // the list still exists.
    if (!list->user_select(row) || !*alive)
        return *alive;
    int x = 0;
    int y = 0;
    if (!list->row_position(row, &x, &y))
        return false;
    // One press and one release with a click count of 1, each with the chosen button bits added.
    for (int state : {GwSTATE_PRESSED, GwSTATE_RELEASED}) {
        if (!mouse_button(list, state | button, x, y, 1) || !*alive)
            return *alive;
    }
    // A double click adds only a second press, with a click count of 2, and then the default
    // action for the row.
    if (clicks >= 2 && *alive) {
        if (!mouse_button(list, GwSTATE_PRESSED | button, x, y, 2) || !*alive)
            return *alive;
        list->user_default(row);
    }
    return true;
}

bool GwTest::edit_cell(GwCore* list, int row, int column, const GwString& text)
{
    return list && list->user_edit_cell(row, column, text);
}

bool GwTest::close(GwCore* w)
{
    return w && w->user_close();
}

bool GwTest::tick(GwCore* w)
{
    if (!w || !w->timer_running())
        return false;
    GwClock::tick(w);
    return true;
}

void GwTest::advance(long long ms)
{
    GwClock::advance(ms);
}

void GwTest::set_watchdog(int realMs, std::function<void(const char*)> handler)
{
    GwClock::set_watchdog(realMs, std::move(handler));
}

void GwTest::script_dialog(const GwString& name, Script script)
{
    // Scripts for one name run in the order they were queued, one per modal run.
    driver().scripts[name].push_back(std::move(script));
}

void GwTest::answer_dialog(const GwString& name, int code)
{
    // The script sets the result code and then hides the dialog.
    script_dialog(name, [code](GwCore* dialog) {
        dialog->set_result(code);
        dialog->hide();
    });
}

int GwTest::pending_scripts(const GwString& name)
{
    auto it = driver().scripts.find(name);
    return it == driver().scripts.end() ? 0 : static_cast<int>(it->second.size());
}

void GwTest::queue_answer(int code)
{
    driver().answers.push_back(code);
}

int GwTest::queued_answers()
{
    return static_cast<int>(driver().answers.size());
}

const std::vector<GwTest::BoxRecord>& GwTest::boxes()
{
    return driver().boxes;
}

int GwTest::beeps()
{
    return driver().beeps;
}

void GwTest::on_modal_run(GwCore* w)
{
    if (!enabled())
        return;
    auto it = driver().scripts.find(w->id());
    if (it == driver().scripts.end() || it->second.empty())
        return;
    // The script is moved out and popped before it runs, so a script that queues more scripts or
    // opens the same dialog again sees the next entry, not itself.
    Script script = std::move(it->second.front());
    it->second.pop_front();
    script(w);
}

void GwTest::queue_popup_choice(const GwString& item)
{
    driver().popupChoices.push_back(item);
}

GwString GwTest::next_popup_choice()
{
    DriverState& s = driver();
    if (s.popupChoices.empty())
        return {};
    GwString item = s.popupChoices.front();
    s.popupChoices.pop_front();
    return item;
}

std::vector<GwString> GwTest::interpreted()
{
    std::vector<GwString> scripts;
    for (const GwInterpretedScript& entry : GwInterpreterLog())
        scripts.push_back(entry.script);
    return scripts;
}

void GwTest::set_boxes_unbuilt(bool unbuilt)
{
    driver().boxesUnbuilt = unbuilt;
}

bool GwTest::boxes_unbuilt()
{
    return driver().enabled && driver().boxesUnbuilt;
}

int GwTest::on_message_box(const GwString& title, const GwString& text, int buttons, int closeAnswer,
    int defaultAnswer, const GwString& bitmap)
{
    DriverState& s = driver();
    // With an empty queue, a nonzero default button's code wins, and otherwise the close answer
    // applies. Example: defaultAnswer 0 and closeAnswer 3 give 3 with queued false.
    BoxRecord record{title, text, buttons, defaultAnswer != 0 ? defaultAnswer : closeAnswer, false, bitmap};
    if (!s.answers.empty()) {
        record.answer = s.answers.front();
        record.queued = true;
        s.answers.pop_front();
    }
    // Every box is recorded, whether its answer was queued or not.
    s.boxes.push_back(record);
    return record.answer;
}

void GwTest::queue_file(const GwString& selection, int filterEntry)
{
    driver().files.push_back(FileChoice{true, selection, filterEntry});
}

void GwTest::queue_file_cancel()
{
    // A default FileChoice has accepted false, the same as the unqueued case in on_file_selector.
    driver().files.push_back(FileChoice{});
}

const std::vector<GwTest::FileSelectorRecord>& GwTest::file_selectors()
{
    return driver().selectors;
}

GwTest::FileChoice GwTest::on_file_selector(const GwString& title, const GwString& filter, const GwString& directory)
{
    DriverState& s = driver();
    FileChoice answer;
    if (!s.files.empty()) {
        answer = s.files.front();
        s.files.pop_front();
    }
    // The record stores the answer that was given, so a test can match each selector to its
    // choice.
    s.selectors.push_back(FileSelectorRecord{title, filter, directory, answer});
    return answer;
}

void GwTest::queue_print_dialog(bool accept)
{
    driver().printDialogs.push_back(accept);
}

bool GwTest::on_print_dialog()
{
    DriverState& s = driver();
    // With no queued answer, the print dialog counts as confirmed.
    if (s.printDialogs.empty())
        return true;
    const bool accept = s.printDialogs.front();
    s.printDialogs.pop_front();
    return accept;
}

void GwTest::on_printed_page(const PrintedPage& page)
{
    driver().pages.push_back(page);
}

const std::vector<GwTest::PrintedPage>& GwTest::printed_pages()
{
    return driver().pages;
}

const std::vector<GwString>& GwTest::aborted_jobs()
{
    return driver().abortedJobs;
}

void GwTest::on_aborted_job(const GwString& job)
{
    driver().abortedJobs.push_back(job);
}

void GwTest::print_to_pdf(const GwString& path)
{
    driver().pdfPath = path;
}

GwString GwTest::pdf_path()
{
    return driver().pdfPath;
}

void GwTest::set_print_page(double widthMm, double heightMm, int dpi)
{
    driver().printPage = PrintPage{widthMm, heightMm, dpi};
}

GwTest::PrintPage GwTest::print_page()
{
    return driver().printPage;
}

void GwTest::fail_print_step(PrintStep step)
{
    driver().failingSteps.insert(step);
}

bool GwTest::on_print_step(PrintStep step)
{
    // Each failure is used up by the first call of that step. Because the steps form a set, two
    // fail_print_step calls for one step still cause only one failure.
    return driver().failingSteps.erase(step) > 0;
}

void GwTest::on_beep()
{
    ++driver().beeps;
}

bool GwTest::activate_entry(GwTreeEntry* entry)
{
    // The entry must belong to a tree, and that tree must be sensitive.
    if (!entry || !entry->tree() || !entry->tree()->is_sensitive())
        return false;
    entry->tree()->activate(entry);
    return true;
}

bool GwTest::right_click_entry(GwTreeEntry* entry)
{
    if (!entry || !entry->tree() || !entry->tree()->is_sensitive())
        return false;
    entry->tree()->right_click(entry);
    return true;
}

bool GwTest::grab(GwCore* window, const GwString& pngPath)
{
    QWidget* widget = window ? window->widget() : nullptr;
    if (!widget)
        return false;
    // Polishing and handling pending events first lets styles and queued layout changes show in
    // the grab even when the window has never been shown.
    widget->ensurePolished();
    QCoreApplication::processEvents();
    return widget->grab().save(GwToQString(pngPath), "PNG");
}
