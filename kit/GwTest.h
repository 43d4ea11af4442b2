#pragma once
// GwTest: the headless test driver. Inert until enabled; then it acts as the user (click, toggle,
// choose, type, keys, close), runs the kit's clock by hand, answers modal dialogs by name and
// message boxes from a queue, and records every box shown.

#include "kit/GwEvent.h"
#include "kit/GwString.h"

#include <functional>
#include <vector>

class GwCore;
class GwTreeEntry;

class GwTest {
public:
    using Script = std::function<void(GwCore* dialog)>;

    struct BoxRecord {
        GwString title;
        GwString text;
        int buttons = 0;
        int answer = 0;
        bool queued = false;  // the answer came from the queue (else: the default button's)
        GwString bitmap;
    };

    struct FileChoice {
        bool accepted = false;
        GwString selection;  // names separated by "|"
        int filterEntry = 0;  // from 1; 0 keeps the selector's own
    };
    struct FileSelectorRecord {
        GwString title;
        GwString filter;
        GwString directory;
        FileChoice answer;
    };
    struct PrintedText {
        double worldX = 0;
        double worldY = 0;
        int x = 0;  // device units, alignment applied
        int y = 0;
        GwString text;
        GwString font;
        int fontHeight = 0;  // device units, when the font was selected by height
    };
    struct PrintedShape {
        bool filled = false;  // a filled rectangle, else a line from (x, y) to (x2, y2)
        int x = 0;
        int y = 0;
        int x2 = 0;
        int y2 = 0;
        unsigned colour = 0;
    };
    struct PrintedImage {
        int x = 0;  // device units, where the image was placed (after centring)
        int y = 0;
        int width = 0;  // pixels of the image, one device unit each
        int height = 0;
    };
    struct PrintedPage {
        GwString job;
        int number = 0;  // from 1 within the job
        std::vector<PrintedText> texts;
        std::vector<PrintedShape> shapes;
        std::vector<PrintedImage> images;
    };

    // Turns the driver on with a manual clock (timers fire only through advance/tick; waits jump
    // ahead) and clears every script, queue and record.
    static void enable(bool manualClock = true);
    static void disable();
    static bool enabled();
    static void reset();

    // ---- the user's actions; false when the object cannot take the action (null, disabled, of
    // another kind)
    static bool click(GwCore* w);
    static bool double_click(GwCore* w, int index);
    static bool toggle(GwCore* w, bool on);
    static bool choose(GwCore* w, int index);
    static bool choose(GwCore* w, const GwString& item);
    static bool scroll(GwCore* w, double value);
    // Each character as a press (with its text) and a release (without), with the modifiers of
    // state held (GwSTATE_CTRL, GwSTATE_ALT: both together are AltGr).
    static bool type(GwCore* w, const GwString& text, int state = 0);
    // The object receives the focus (its focus callbacks run).
    static bool focus(GwCore* w);
    // A key as press and release; state adds GwSTATE_CTRL / GwSTATE_ALT / GwSTATE_SHIFT.
    static bool key(GwCore* w, int gwKey, int state = 0);
    static bool key_press(GwCore* w, int gwKey, int state = 0);
    static bool key_release(GwCore* w, int gwKey, int state = 0);
    static bool mouse_button(GwCore* w, int state, int x, int y, int clicks = 1);
    // The pointer moved to (x, y) of the object with the buttons of state held (GwSTATE_BUTTON1...).
    static bool mouse_move(GwCore* w, int state, int x, int y);
    // A click on a row of a list: the row is selected (select callbacks), then the mouse button
    // is pressed and released at a point that locate() maps to the row (button callbacks); two
    // clicks end with the default action.
    static bool pick_row(GwCore* list, int row, int clicks = 1, int button = GwSTATE_BUTTON1);
    // The user types a new text into a cell of a list's edit column and leaves it.
    static bool edit_cell(GwCore* list, int row, int column, const GwString& text);
    // The window system's close of a window.
    static bool close(GwCore* w);
    // Activates a tree entry as a double click would: selected, then the tree's default callbacks.
    static bool activate_entry(GwTreeEntry* entry);
    // A right click on a tree entry: selected, then its pop-up runs (answered from
    // queue_popup_choice); false for no entry or an insensitive tree.
    static bool right_click_entry(GwTreeEntry* entry);
    // Renders the window (shown or not) into a PNG file.
    static bool grab(GwCore* window, const GwString& pngPath);

    // ---- time
    // Fires the object's timer callbacks once, as its next tick would; nothing when its timer
    // does not run (false).
    static bool tick(GwCore* w);
    static void advance(long long ms);
    static void set_watchdog(int realMs, std::function<void(const char*)> handler);

    // ---- modal runs: the next go() of the dialog of that name runs the script after the show
    static void script_dialog(const GwString& name, Script script);
    // The next go() of that dialog ends at once with the code (as its button would).
    static void answer_dialog(const GwString& name, int code);
    static int pending_scripts(const GwString& name);

    // ---- pop-up menus: the next run_popup() chooses the item of that name; unqueued runs end
    // without a choice
    static void queue_popup_choice(const GwString& item);

    // ---- message boxes: queued answers, else the default button's code when that button is
    // shown, else the answer of a close without a button
    static void queue_answer(int code);
    static int queued_answers();
    static const std::vector<BoxRecord>& boxes();
    // Boxes that a program shows through its error handler are answered and recorded the same way
    // without building their windows: for fuzz harnesses, which read thousands of broken inputs a
    // second. Stays set through enable() and reset(); disable() clears it.
    static void set_boxes_unbuilt(bool unbuilt);
    static bool boxes_unbuilt();
    static int beeps();
    // Scripts handed to the command interpreter, in order.
    static std::vector<GwString> interpreted();

    // ---- file selectors: the next run chooses the names (or is cancelled); unqueued runs cancel
    static void queue_file(const GwString& selection, int filterEntry = 0);
    static void queue_file_cancel();
    static const std::vector<FileSelectorRecord>& file_selectors();

    // ---- printing: the next print dialog is confirmed or cancelled (unqueued: confirmed)
    static void queue_print_dialog(bool accept);
    static const std::vector<PrintedPage>& printed_pages();
    // Jobs abandoned before their end (abort_doc, or a context deleted with its document open).
    static const std::vector<GwString>& aborted_jobs();
    // Every later job is also rendered into this PDF file (each job rewrites it); empty: none.
    static void print_to_pdf(const GwString& path);
    static GwString pdf_path();
    // The recorder's page in millimetres and its dots per inch; reset() restores A4 at 600 dpi.
    static void set_print_page(double widthMm, double heightMm, int dpi);
    struct PrintPage {
        double widthMm = 210;
        double heightMm = 297;
        int dpi = 600;
    };
    static PrintPage print_page();
    // The next call of that step fails (as a refusing printer driver would).
    enum PrintStep { StartDoc, StartPage, EndDoc };
    static void fail_print_step(PrintStep step);

    // ---- called by the kit
    static FileChoice on_file_selector(const GwString& title, const GwString& filter, const GwString& directory);
    static bool on_print_dialog();
    static void on_printed_page(const PrintedPage& page);
    static void on_aborted_job(const GwString& job);
    // True when the step was set to fail (the injection is used up).
    static bool on_print_step(PrintStep step);
    static void on_modal_run(GwCore* w);
    static int on_message_box(const GwString& title, const GwString& text, int buttons, int closeAnswer,
        int defaultAnswer = 0, const GwString& bitmap = GwString());
    static GwString next_popup_choice();
    static void on_beep();
};
