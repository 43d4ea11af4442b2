#pragma once
// GwCore: every window, control, menu item and text object of the kit. The objects form their own
// tree (names, order, user data, callbacks); a Qt widget or action, where there is one, only shows
// the object's state. Changes made by code fire no callbacks; user actions (from Qt or from the
// test driver) do.

#include "kit/GwConstants.h"
#include "kit/GwFuncDesc.h"
#include "kit/GwKind.h"
#include "kit/GwVTime.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class GwBitmap;
class GwRcMgr;
struct GwModalRun;
class QListWidget;
class QPainter;
class GwWidgetGlue;

class GwCore {
public:
    GwCore(GwKind kind, const GwString& id, GwCore* parent = nullptr);
    virtual ~GwCore();
    GwCore(const GwCore&) = delete;
    GwCore& operator=(const GwCore&) = delete;

    // ---- identity and tree
    const GwString& id() const { return m_sId; }
    void set_id(const GwString& id) { m_sId = id; }
    GwKind kind() const { return m_eKind; }
    // The class name: the kind's own ("GwComboBox") or a subclass named by the resource ("TFP").
    GwString class_name() const;
    void set_class_name(const GwString& name) { m_sClass = name; }
    bool is_exactly(GwKind kind) const;
    bool is_a(GwKind kind) const { return GwKindIsA(m_eKind, kind); }
    bool is_frame() const { return is_a(GwKind::Frame); }
    bool is_window() const { return is_frame(); }

    GwCore* parent() const { return m_pParent; }
    int child_count() const { return static_cast<int>(m_aChildren.size()); }
    GwCore* nth_child(int index) const;
    GwCore* first_child() const { return nth_child(0); }
    int index_in_parent() const;
    // Depth-first among the descendants; the first hit wins.
    GwCore* child(const GwString& name) const;
    // Depth-first including this object.
    GwCore* find(const GwString& name);
    // The enclosing frame (this one when it is a frame), null when there is none.
    GwCore* frame();
    // This object or a descendant of the enclosing frame (of the top object when there is none).
    GwCore* frame_child(const GwString& name);
    GwCore* top();
    // Pre-order over all descendants, not this object.
    void walk_through_children(const std::function<void(GwCore*)>& fn);
    void walk_through_children(void (*fn)(GwCore*, void*), void* data);
    // The child whose rectangle holds the point, in this object's coordinates.
    GwCore* child_at(int x, int y) const;
    // Moves this object under another parent at a position (-1 appends).
    bool reparent(GwCore* parent, int position = -1);

    // ---- text, title, value
    GwString text() const;
    // Whether the object accepted the text.
    bool set_text(const GwString& text);
    const GwString& title() const { return m_sTitle; }
    void set_title(const GwString& title);
    int value() const;
    double value_double() const;
    // second is kept for the callers that pass it; it changes nothing here.
    bool set_value(int value, int second = 0);
    bool set_value_double(double value);

    // ---- user data, help id, tip, flags, resource values
    const GwUD& user_data() const { return m_ud; }
    void set_user_data(const GwUD& ud) { m_ud = ud; }
    void set_ud_pointer(void* pointer) { m_ud.set_pointer(pointer); }
    template <class T>
    void set_ud_typed(T* pointer) { m_ud.set_typed(pointer); }
    void set_ud_text(const GwString& text) { m_ud.set_text(text); }
    const GwString& help_id() const { return m_sHelpId; }
    void set_help_id(const GwString& help) { m_sHelpId = help; }
    const GwString& tip() const { return m_sTip; }
    void set_tip(const GwString& tip);
    int flags() const { return m_nFlags; }
    void set_flags(int flags) { m_nFlags = flags; }
    int answer() const { return m_nAnswer; }
    void set_answer(int code) { m_nAnswer = code; }
    // Attributes the object was built from, and any set later.
    GwString resource(const GwString& name) const;
    void set_resource(const GwString& name, const GwString& value);
    std::vector<GwString> resource_names() const;

    // ---- state
    void enable() { set_enabled(true); }
    void disable() { set_enabled(false); }
    void set_enabled(bool enabled);
    bool is_enabled() const { return m_bEnabled; }
    // Enabled, and every ancestor up to its window too (a window owned by a disabled one stays
    // usable).
    bool is_sensitive() const;
    void show();
    // Fires the hide callbacks; a result of 0 refuses the hide (false). Ends a modal run.
    bool hide();
    bool is_visible() const { return m_bVisible; }
    // Windows: minimised to the task bar, and shown normally again.
    void minimize();
    void restore();
    bool is_minimized() const { return m_bMinimized; }
    // Windows: kept above the windows of other programs (a dialog that must be answered while
    // another program opens its own window).
    void set_stays_on_top(bool on);
    bool stays_on_top() const;
    // Visible, and every ancestor too.
    bool is_shown() const;
    void set_considered(bool considered);
    bool is_considered() const { return m_bConsidered; }
    void set_focusable(bool focusable);
    bool is_focusable() const { return m_bFocusable; }
    void set_focus();
    // Realising: objects are real from the start; destroy() takes the widget or entry off the
    // screen (the object and its state stay), create() brings it back.
    bool create();
    void destroy();
    bool is_realised() const { return m_bRealised; }
    // A line around containers and labels.
    void set_border(bool border);
    bool has_border() const { return m_bBorder; }
    // Buttons: type 2 is the flat icon button; the style is kept for the callers that set it.
    void set_button_type(int type);
    // The default button of its window (resource default="1"): Return in the window presses it.
    void set_default(bool isDefault);
    bool is_default() const { return resource("default") == "1"; }
    int button_type() const { return m_nButtonType; }
    void set_style(int style) { m_nStyle = style; }
    int style() const { return m_nStyle; }

    // ---- colours and fonts
    bool has_foreground() const { return m_bHasFg; }
    GwPixel foreground() const { return m_fg; }
    GwPixel background() const { return m_bg; }
    void set_foreground(GwPixel colour);
    void set_background(GwPixel colour);
    // Named colours ("blue", "#FF0000"); the empty name goes back to the default. False for an
    // unknown name, which changes nothing.
    bool set_foreground(const GwString& name);
    bool set_background(const GwString& name);
    static bool colour_by_name(const GwString& name, GwPixel* colour);
    static GwPixel rgb(int r, int g, int b);
    // Row colours travel with their row when rows are inserted, deleted or sorted; a row without
    // a colour of its own shows the list's.
    void set_row_colour(int row, GwPixel colour);  // the foreground only
    void set_row_colours(int row, GwPixel background, GwPixel foreground);
    // False when the row has no colour of that kind (or does not exist).
    bool row_background(int row, GwPixel* colour) const;
    bool row_foreground(int row, GwPixel* colour) const;
    const GwString& font_name() const { return m_sFont; }
    void set_font(const GwString& name);
    // Width of the text in the object's font.
    int text_extent(const GwString& text) const;
    // Width and height of the text in the object's font; each line break starts a new line.
    void text_extent(const GwString& text, int* width, int* height) const;

    // ---- geometry (origin at the parent's top-left; a frame's position is on the screen)
    GwRectangle rectangle() const { return m_rect; }
    void set_rectangle(const GwRectangle& rect);
    void position(int* x, int* y) const;
    void move(int x, int y);
    void dimension(int* width, int* height) const;
    void resize(int width, int height);
    // The point in this object's coordinates, in the top frame's (or the screen's) coordinates.
    void translate_to_top(int* x, int* y) const;
    void translate_to_screen(int* x, int* y) const;

    // ---- callbacks
    void add_callback(GwReason reason, GwCallbackFunc func, const GwUD& ud = GwUD());
    // Bound through the resource managers' tables now; an unknown name stays unbound.
    void add_callback(GwReason reason, const GwString& name, const GwUD& ud = GwUD());
    void add_bound_callback(const GwCallback& callback);
    void remove_callbacks(GwReason reason);
    // The first callback of the reason; an empty one when there is none.
    GwCallback lookup_callback(GwReason reason) const;
    std::vector<GwCallback> callbacks(GwReason reason) const;
    bool has_callback(GwReason reason) const;
    // Runs the callbacks of the reason in order. The result is 0 when any returned 0, else 1.
    int fire(GwReason reason, GwEvent* e = nullptr);
    // Help is the one event that climbs: the help callbacks of this object or of its nearest
    // ancestor that has some. 1 when none has.
    int fire_help(GwEvent* e = nullptr);

    // ---- timer: at most one per object, periodic until stopped
    // Periods below 1 ms become 1 ms.
    void start_timer(int periodMs);
    // Replaces every timer callback by this one (the receive poll and the request time-out take
    // turns on one frame).
    void set_timer_callback(GwCallbackFunc func, const GwUD& ud = GwUD());
    void stop_timer();
    bool timer_running() const { return m_nTimerPeriod > 0 || m_bTimerOn; }
    int timer_period() const { return m_nTimerPeriod; }

    // ---- windows
    // Shows the window and runs a nested event loop until it is hidden; the window's result.
    virtual int go();
    bool in_modal_run() const { return m_pRun != nullptr; }
    int result() const { return m_nResult; }
    void set_result(int code) { m_nResult = code; }
    // The system close: close callbacks (0 keeps the window), then the window is hidden, with the
    // answer of a close without a button when no result was set.
    bool close();
    // Cancel when a child button answers Cancel, else the default button's code, else OK.
    int close_answer() const;
    // Handles the next event (waiting for one); loops that wait for a flag call it. Under the test
    // driver's manual clock, time moves on to the next timer when nothing else is pending.
    void peek_event();
    // Makes the window modal (blocking input to the others) without running a loop of its own.
    void set_modal(bool modal);
    // Shows a pop-up menu at the position without waiting for the choice.
    void popup(int x, int y);
    // Runs a pop-up menu at the pointer until it closes; the item chosen (its callbacks have run),
    // null when none was. The test driver answers it from GwTest::queue_popup_choice.
    GwCore* run_popup();

    // Fills the enclosing area (MDI children) or the screen.
    void maximize();
    bool is_maximized() const { return m_bMaximized; }
    // What the window system's close button does; kept for the callers that set it (the close
    // callbacks decide).
    void set_close_mode(int mode) { m_nCloseMode = mode; }
    int close_mode() const { return m_nCloseMode; }
    // A window that must be answered by one of its buttons: the user's close (frame button,
    // Escape) does nothing while this is off.
    void set_user_closable(bool closable) { m_bUserClosable = closable; }
    bool user_closable() const { return m_bUserClosable; }

    // ---- menu items: an item given a value (or the resource attribute checkable="1") shows a tick
    void set_checkable(bool checkable);
    bool is_checkable() const { return m_bCheckable || is_a(GwKind::ToggleItem); }
    // Toggle entries of one menu shown with a radio indicator: they join the menu's exclusive
    // group (choosing one unticks the others).
    void set_radio_indicator(bool on);
    bool radio_indicator() const { return m_bRadioIndicator; }
    // Radio toggles, and toggles inside a radio container: one of them stays on.
    bool acts_as_radio() const;

    // ---- tab containers and their pages
    // A new, shown tab page at position order among the container's tab pages (-1: last).
    GwCore* create_tab_page(const GwString& name, int order, const GwString& text, bool shown = true);
    // The container's active tab page, null when none.
    GwCore* active_tab() const { return m_pActiveTab; }
    // Makes this tab page the active one: the page left gets its hide callbacks, this one its show
    // callbacks (as when the user picks the tab).
    bool activate();
    // The considered tab page before the active one (else the one after) becomes active.
    bool activate_previous_tab();
    void set_indent(int indent);
    int indent() const { return m_nIndent; }
    int tab_index() const;

    // ---- items of lists, combo boxes and spin buttons (rows of columns joined by "|")
    static constexpr int WholeRow = -2;
    static constexpr int TitleRow = -1;
    // The row height of lists without a widget.
    static constexpr int ListRowHeight = 16;
    // -1 appends, 0 inserts at the top; the position of the new item.
    int add_item(const GwString& text, int position = -1);
    bool delete_item(int index);
    void delete_all_items();
    int item_count() const { return static_cast<int>(m_aItems.size()); }
    // Column k (0-based), the whole row (WholeRow) or, for row TitleRow, the column titles.
    GwString item_text(int index, int column = WholeRow) const;
    static GwString item_text_of(const GwString& row, int column);
    bool set_item_text(int index, const GwString& text);
    int item_position(const GwString& text) const;
    int item_position_column0(const GwString& text) const;
    // Selects the item (and shows it); programmatic, fires nothing.
    bool select_item(int index);
    void deselect_all();
    std::vector<int> selected_items() const;
    int selected_item() const;  // -1 when none
    bool any_selected() const { return selected_item() >= 0; }
    void set_first_item(int index);
    int first_item() const { return m_nFirstItem; }
    void make_visible(int index);
    // Kept for the callers that set it; the columns show as plain text.
    void set_column_type(int column, int type, int flags);
    int sorting() const { return m_nSorting; }
    void set_sorting(int type, int column = 0);
    int sort_column() const { return m_nSortColumn; }
    int tab_count() const { return m_nColumns; }
    void set_tab_count(int columns);
    void set_column_titles(const GwString& titles);
    // A multi-column list whose cells of this column the user edits in place (-1: none). Such a
    // list keeps the rest of a row in its last column, so that a cell may itself hold "|".
    void set_edit_column(int column);
    // A list of several columns opens the editor of its edit column in the current (else the
    // selected) row, as F2 does; false when it has no such column or no row.
    bool edit_current_cell();
    int edit_column() const { return m_nEditColumn; }
    void set_editable(bool editable);
    bool is_editable() const { return m_bEditable; }
    // A combo box that also takes a typed text (a path that is none of its items).
    void set_typed_entry(bool on);
    bool typed_entry() const { return m_bTypedEntry; }
    // The row at a position in this object's coordinates, -1 when none.
    int locate(int x, int y) const;
    // A point of the row that locate() maps back to it; false for a row that does not exist.
    bool row_position(int row, int* x, int* y) const;

    // ---- edit fields
    int cursor_position() const;
    void set_cursor_position(int position);
    void clear_selection();
    int format_type() const { return m_nFormat; }
    // Type 2 takes whole numbers, type 3 decimal numbers (point or comma), any other type any
    // text; the field refuses set texts and typed characters that do not fit.
    void set_format_type(int type, int precision);
    static bool fits_format(int type, const GwString& text);
    int precision() const { return m_nPrecision; }
    void set_precision(int precision);
    int max_length() const { return m_nMaxLength; }
    void set_max_length(int length);

    // ---- sliders and progress bars
    void set_range(double start, double end);
    double range_start() const { return m_dMin; }
    double range_end() const { return m_dMax; }
    bool set_slider_value(double value) { return set_value_double(value); }

    // ---- graphs: a graph area holds plots; a plot names its X and Y axis (resources "xaxis" and
    // "yaxis"), axis objects beside the graph area. An axis's range is its set_range; with the
    // min-to-max flag off the minimum is drawn at the left (X) or the bottom (Y), with it on at the
    // right or the top.
    GwCore* x_axis();
    GwCore* y_axis();
    // A plot keeps at most its buffer size of samples, the last ones handed over (0: no bound). It
    // draws them over the ranges its axes had at that moment, so an axis may afterwards show the
    // same range in other units.
    void set_plot_data(const std::vector<GwPlotSample>& samples);
    const std::vector<GwPlotSample>& plot_data() const { return m_aSamples; }
    // The ranges the samples are drawn over: X start and end, Y start and end.
    struct PlotRanges {
        double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;
    };
    const PlotRanges& plot_ranges() const { return m_plotRanges; }
    void set_buffer_size(int samples);
    int buffer_size() const { return m_nBufferSize; }
    void set_min_to_max(bool on);
    bool min_to_max() const { return m_bMinToMax; }

    // ---- drawing areas: the expose callbacks draw; drawing works only while they run. Inside a
    // scrolled container the area's position is the negated scroll offset, kept between the
    // container's size minus the area's and 0 in each direction (0 when the area is smaller).
    bool draw_bitmap(const GwBitmap& bitmap, int x, int y);
    // A rectangle outline from corner to corner; line style 2 dots it; exclusive-or drawing
    // inverts what lies beneath, so drawing it twice restores the picture.
    bool draw_rectangle(int x0, int y0, int x1, int y1, GwPixel colour, int lineStyle, bool exclusiveOr);
    // The object is drawn again (its expose callbacks run) when the event loop next paints.
    void invalidate();
    // The pointer shows a cross over the object.
    void set_cross_cursor(bool cross);
    bool has_cross_cursor() const { return m_bCrossCursor; }

    // ---- bitmaps
    virtual void set_bitmap(const GwString& name);
    const GwString& bitmap() const { return m_sBitmap; }

    // ---- Qt
    QWidget* widget() const { return m_pWidget; }
    QAction* action() const { return m_pAction; }
    // Where children's widgets go (the central widget of a main frame).
    QWidget* content_widget() const;

    // ---- user actions: what a click, a key or a choice does. Qt's signals and the test driver
    // both come through here, so callbacks fire the same way in both.
    bool user_activate();
    bool user_set_value(int value);
    bool user_select(int index, int clicks = 1);
    bool user_default(int index);
    bool user_set_text(const GwString& text);
    // The user's new text of a cell in the edit column: the row changes, value callbacks fire.
    bool user_edit_cell(int row, int column, const GwString& text);
    bool user_scroll(double value);
    bool user_close();
    int user_key(GwEvent& e);
    void user_event(GwReason reason, GwEvent& e);

    // Held by code that must notice the object's deletion inside a callback.
    std::shared_ptr<bool> alive_token() const { return m_pAlive; }

    // ---- deep copy with children and callbacks; the copy's user data keeps only the text
    GwCore* clone(GwCore* parent) const;

    // The resource manager whose cache holds this object (it is told when the object goes).
    void set_rc_mgr(GwRcMgr* mgr) { m_pRcMgr = mgr; }
    GwRcMgr* rc_mgr() const { return m_pRcMgr; }

protected:
    // Redraws a graph object and what draws over it (axes redraw the graphs beside them).
    void repaint_graph();

private:
    friend class GwWidgetGlue;
    friend class GwTimerHub;

    void create_widget();
    void sync_all();
    void sync_widget_text();
    void sync_widget_items();
    // A plain list's widget follows one inserted or deleted row, or its selection and first row,
    // without being rebuilt (lists of thousands of rows take one row at a time); other widgets
    // are synchronised whole.
    void sync_widget_row(int row, bool inserted);
    void sync_widget_list_state();
    QListWidget* plain_list_widget(int expectedRows) const;
    // One cell of a multi-column list's widget (an edit that did not come from the widget).
    void sync_widget_cell(int row, int column, const GwString& text);
    // The cells of a row as this list shows them (see set_edit_column).
    std::vector<GwString> cellsOf(const GwString& row) const;
    void sync_widget_value();
    void sync_widget_geometry();
    void sync_scrolled_geometry();
    // A drawing area in a scrolled container keeps its position within the scroll range.
    void keep_inside_scroller();
    friend class GwDrawingPainterScope;
    void sync_widget_colours();
    void sync_widget_state();
    QWidget* parent_content_widget() const;
    void detach_from_parent();
    void fire_timer();
    // One callback; an exception it throws goes to the application's handler when one is set.
    int call_guarded(const GwCallback& cb, GwEvent* event);
    void run_under_test(GwModalRun& run);
    void scroll_to(int index);
    // The row of an item view at a viewport position; -2 without an item view.
    int view_row_at(int x, int y) const;
    bool exclusive_radio_on();

    GwKind m_eKind;
    GwString m_sId;
    GwString m_sClass;
    GwCore* m_pParent = nullptr;
    std::vector<GwCore*> m_aChildren;  // owned

    GwString m_sText;
    GwString m_sTitle;
    int m_nValue = 0;
    double m_dValue = 0.0;
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    GwUD m_ud;
    GwString m_sHelpId;
    GwString m_sTip;
    int m_nFlags = 0;
    int m_nAnswer = 0;
    std::vector<std::pair<GwString, GwString>> m_aResources;

    bool m_bEnabled = true;
    bool m_bVisible = true;
    bool m_bConsidered = true;
    bool m_bFocusable = true;
    bool m_bCreated = false;
    bool m_bCheckable = false;
    bool m_bRealised = true;
    bool m_bBorder = false;
    int m_nButtonType = 0;
    int m_nStyle = 0;

    bool m_bHasFg = false;
    bool m_bHasBg = false;
    GwPixel m_fg = 0;
    GwPixel m_bg = 0xFFFFFF;
    GwString m_sFont;
    GwRectangle m_rect;

    std::vector<GwCallback> m_aCallbacks;

    int m_nTimerPeriod = 0;
    bool m_bTimerOn = false;
    std::unique_ptr<class QTimer> m_pTimer;

    int m_nResult = 0;
    bool m_bMaximized = false;
    int m_nCloseMode = 1;
    bool m_bUserClosable = true;
    bool m_bRadioIndicator = false;
    GwModalRun* m_pRun = nullptr;

    std::vector<GwString> m_aItems;
    std::vector<bool> m_aSelected;
    struct RowColours {
        bool hasBg = false;
        bool hasFg = false;
        GwPixel bg = 0;
        GwPixel fg = 0;
    };
    std::vector<RowColours> m_aRowColours;  // one per item
    int m_nFirstItem = 0;
    int m_nSorting = 0;
    int m_nSortColumn = 0;
    int m_nColumns = 1;
    int m_nEditColumn = -1;
    bool m_bMinimized = false;
    GwString m_sColumnTitles;
    bool m_bEditable = true;
    bool m_bTypedEntry = false;

    GwCore* m_pActiveTab = nullptr;
    int m_nIndent = 0;
    void tab_switched(GwCore* page);

    int m_nCursor = 0;
    int m_nFormat = 0;
    int m_nPrecision = 0;
    int m_nMaxLength = 0;
    GwString m_sBitmap;
    bool m_bCrossCursor = false;
    QPainter* m_pPainter = nullptr;  // while the expose callbacks of a drawing area run

    std::vector<GwPlotSample> m_aSamples;
    PlotRanges m_plotRanges;
    int m_nBufferSize = 0;
    bool m_bMinToMax = false;
    GwCore* plot_axis(const char* resourceName);

    QPointer<QWidget> m_pWidget;
    QPointer<QAction> m_pAction;
    std::unique_ptr<GwWidgetGlue> m_pGlue;
    GwRcMgr* m_pRcMgr = nullptr;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
