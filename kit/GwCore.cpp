/*
 * Implements the kit's object: a node in a parent/child tree that holds its kind, text, value,
 * items, colours, geometry, callbacks and timer. After each state change the sync_widget_* and
 * GwWidgetGlue calls mirror that state to a Qt widget. The user_* methods check sensitivity,
 * change state through the plain setters, then fire callbacks. fire copies the callback list and
 * keeps a shared alive flag, so a callback may delete the object. go nests a QEventLoop for a
 * modal run; hide and the destructor end it. Under the test driver the run is sliced and the
 * manual clock advanced instead.
 */
#include "kit/GwCore.h"
#include "kit/GwApplication.h"

#include "kit/GwClock.h"
#include "kit/GwRcMgr.h"
#include "kit/GwShape.h"
#include "kit/GwTest.h"
#include "kit/GwWidgetGlue.h"
#include "platform/HexDigit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>

// State of one go() run, kept on go's stack. If the object is deleted mid-run, the destructor
// clears alive and copies the result here, so go can return without touching the freed object.
struct GwModalRun {
    QEventLoop loop;
    bool alive = true;
    int result = 0;
};

namespace {

// Callbacks may delete the object they run on; widgets of objects deleted then go later.
int g_nDispatchDepth = 0;

// Keeps g_nDispatchDepth raised for the span of one fire(). When a callback fires again, the
// scopes nest, so the depth stays above zero until the outermost fire returns.
struct DispatchScope {
    DispatchScope() { ++g_nDispatchDepth; }
    ~DispatchScope() { --g_nDispatchDepth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// Splits a row at "|" keeping empty columns.
std::vector<GwString> columnsOf(const GwString& row)
{
    std::vector<GwString> columns;
    int start = 0;
    for (;;) {
        // subString is given the last index of the column, bar - 1. For "a||b" the columns are
        // "a", "" and "b"; a row without bars gives one column, the whole row.
        const int bar = row.find('|', start);
        if (bar < 0) {
            columns.push_back(row.mid(start));
            return columns;
        }
        columns.push_back(row.subString(start, bar - 1));
        start = bar + 1;
    }
}

struct NamedColour {
    const char* name;
    GwPixel colour;
};

// colour_by_name matches these names exactly and case-sensitively. "grey" and "gray" give the same
// value.
constexpr std::array kColours{
    NamedColour{"black", 0x000000},
    NamedColour{"white", 0xFFFFFF},
    NamedColour{"red", 0xFF0000},
    NamedColour{"green", 0x008000},
    NamedColour{"blue", 0x0000FF},
    NamedColour{"yellow", 0xFFFF00},
    NamedColour{"grey", 0x808080},
    NamedColour{"gray", 0x808080},
    NamedColour{"lightgrey", 0xD3D3D3},
    NamedColour{"darkgrey", 0x404040},
    NamedColour{"cyan", 0x00FFFF},
    NamedColour{"magenta", 0xFF00FF},
    NamedColour{"orange", 0xFFA500},
    NamedColour{"TrailerPage", 0xFFFFE0},
};

bool isIntegerText(const GwString& text)
{
    // An empty text or a lone sign passes. "+12" passes and "1.0" fails.
    int i = (text.startsWith("-") || text.startsWith("+")) ? 1 : 0;
    for (; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool isRealText(const GwString& text)
{
    // At most one point or comma is allowed: "3,5" and "-.5" pass, "1.2.3" fails. As with whole
    // numbers, "" and "-" pass.
    int i = (text.startsWith("-") || text.startsWith("+")) ? 1 : 0;
    bool point = false;
    for (; i < text.length(); ++i) {
        if (text[i] == '.' || text[i] == ',') {
            if (point)
                return false;
            point = true;
        } else if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// The m_nSorting value under which add_item inserts in order and set_sorting reorders the rows.
constexpr int kSortingSorted = 2;
// Real milliseconds that one test slice of a modal run or of peek_event lets the loop wait.
constexpr int kTestRunSliceMs = 5;

}  // namespace

int GwAnswerOfButton(int buttonMask)
{
    // Only a single mask bit matches. A combined mask such as GwMB_YES | GwMB_NO gives
    // GwANSWER_NONE.
    switch (buttonMask) {
    case GwMB_OK: return GwANSWER_OK;
    case GwMB_YES: return GwANSWER_YES;
    case GwMB_NO: return GwANSWER_NO;
    case GwMB_CANCEL: return GwANSWER_CANCEL;
    default: return GwANSWER_NONE;
    }
}

GwCore::GwCore(GwKind kind, const GwString& id, GwCore* parent) : m_eKind(kind), m_sId(id)
{
    // Frames start hidden until show() is called. Sliders and progress bars get a maximum of 100.
    // The object joins its parent's child list before create_widget runs.
    if (is_frame())
        m_bVisible = false;
    if (is_a(GwKind::Slider) || is_a(GwKind::ProgressBar))
        m_dMax = 100.0;
    if (parent) {
        m_pParent = parent;
        parent->m_aChildren.push_back(this);
    }
    create_widget();
}

GwCore::~GwCore()
{
    *m_pAlive = false;
    // A go() still running on this object is handed the result and ended. It then returns without
    // touching this object.
    if (m_pRun) {
        m_pRun->alive = false;
        m_pRun->result = m_nResult;
        m_pRun->loop.quit();
    }
    stop_timer();
    if (m_pRcMgr)
        m_pRcMgr->forget(this);
    // Each child's destructor calls detach_from_parent, which takes it out of m_aChildren, so the
    // loop ends when the list is empty.
    while (!m_aChildren.empty())
        delete m_aChildren.back();
    if (m_pParent && m_pParent->m_pActiveTab == this)
        m_pParent->m_pActiveTab = nullptr;
    detach_from_parent();
    m_pGlue.reset();
    if (m_pAction) {
        // While any fire() is on the stack, the Qt objects go through deleteLater. Otherwise they
        // are deleted at once.
        if (g_nDispatchDepth > 0)
            m_pAction->deleteLater();
        else
            delete m_pAction.data();
    }
    if (m_pWidget) {
        m_pWidget->hide();
        if (g_nDispatchDepth > 0)
            m_pWidget->deleteLater();
        else
            delete m_pWidget.data();
    }
}

void GwCore::detach_from_parent()
{
    if (!m_pParent)
        return;
    auto& siblings = m_pParent->m_aChildren;
    // Removes every occurrence of this object. Without a parent, the method does nothing.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_pParent = nullptr;
}

// ---- identity and tree

GwString GwCore::class_name() const
{
    return m_sClass.isEmpty() ? GwClassNameOfKind(m_eKind) : m_sClass;
}

bool GwCore::is_exactly(GwKind kind) const
{
    // The kind must match, and so must the class name. An object given a class name of its own
    // fails even when its kind matches.
    return m_eKind == kind && class_name() == GwClassNameOfKind(kind);
}

GwCore* GwCore::nth_child(int index) const
{
    if (index < 0 || index >= child_count())
        return nullptr;
    return m_aChildren[static_cast<size_t>(index)];
}

int GwCore::index_in_parent() const
{
    if (!m_pParent)
        return -1;
    const auto& siblings = m_pParent->m_aChildren;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

GwCore* GwCore::child(const GwString& name) const
{
    // Depth-first: a child's whole subtree is searched before the next sibling, and the first
    // match in that order wins when ids repeat. The object itself is not checked; find() does
    // that.
    for (GwCore* c : m_aChildren) {
        if (c->m_sId == name)
            return c;
        if (GwCore* hit = c->child(name))
            return hit;
    }
    return nullptr;
}

GwCore* GwCore::find(const GwString& name)
{
    return m_sId == name ? this : child(name);
}

GwCore* GwCore::frame()
{
    // Starts at this object itself, so a frame is its own frame.
    for (GwCore* w = this; w; w = w->m_pParent)
        if (w->is_frame())
            return w;
    return nullptr;
}

GwCore* GwCore::top()
{
    GwCore* w = this;
    while (w->m_pParent)
        w = w->m_pParent;
    return w;
}

GwCore* GwCore::frame_child(const GwString& name)
{
    GwCore* base = frame();
    // The search starts at the nearest frame, itself included, or at the root when no frame is
    // above.
    return (base ? base : top())->find(name);
}

void GwCore::walk_through_children(const std::function<void(GwCore*)>& fn)
{
    // The child list is copied first, so fn may add or remove children of this object during the
    // walk. The order is pre-order: fn(c) runs before c's own children are visited.
    const std::vector<GwCore*> children = m_aChildren;
    for (GwCore* c : children) {
        fn(c);
        c->walk_through_children(fn);
    }
}

void GwCore::walk_through_children(void (*fn)(GwCore*, void*), void* data)
{
    walk_through_children([fn, data](GwCore* c) { fn(c, data); });
}

GwCore* GwCore::child_at(int x, int y) const
{
    // Direct children only, in this object's coordinates, with half-open bounds: x equal to r.x +
    // r.width lies outside. Visibility is not checked, and on overlap the first child in list
    // order wins.
    for (GwCore* c : m_aChildren) {
        const GwRectangle& r = c->m_rect;
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
            return c;
    }
    return nullptr;
}

bool GwCore::reparent(GwCore* parent, int position)
{
    if (!parent || parent == this)
        return false;
    // Walks up from the new parent. If this object is met, the move would put it under its own
    // subtree.
    for (GwCore* p = parent; p; p = p->m_pParent)
        if (p == this)
            return false;  // into its own subtree
    detach_from_parent();
    m_pParent = parent;
    auto& siblings = parent->m_aChildren;
    // A position equal to the sibling count inserts at the end, as does any position out of range.
    // The model is updated before the widget is moved.
    if (position < 0 || position > static_cast<int>(siblings.size()))
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin() + position, this);
    GwWidgetGlue::reparent_widget(this);
    return true;
}

// ---- text, title, value

GwString GwCore::text() const
{
    // The glue may first refresh m_sText from the widget; that is why const_cast is needed.
    if (m_pGlue)
        m_pGlue->pull_text(const_cast<GwCore*>(this));
    return m_sText;
}

bool GwCore::set_text(const GwString& text)
{
    // Edit and Text fields reject text longer than m_nMaxLength, where 0 means no limit, and text
    // that fails the format check.
    if (is_a(GwKind::Edit) || is_a(GwKind::Text)) {
        if (m_nMaxLength > 0 && text.length() > m_nMaxLength)
            return false;
        if (!fits_format(m_nFormat, text))
            return false;
    }
    // SpinButton and List take only text equal to a whole item row, which select_item then
    // selects. A ComboBox selects a matching row; other text clears its selection and is stored as
    // free text.
    if (is_a(GwKind::SpinButton) || is_a(GwKind::List)) {
        const int index = item_position(text);
        return index >= 0 && select_item(index);
    }
    if (is_a(GwKind::ComboBox)) {
        const int index = item_position(text);
        if (index >= 0)
            return select_item(index);
        std::fill(m_aSelected.begin(), m_aSelected.end(), false);
    }
    m_sText = text;
    // The cursor is clamped to the new length, so text cut from 10 to 4 characters moves a cursor
    // at 8 to 4.
    m_nCursor = std::min(m_nCursor, text.length());
    sync_widget_text();
    return true;
}

void GwCore::set_title(const GwString& title)
{
    m_sTitle = title;
    sync_widget_text();
}

int GwCore::value() const
{
    // The value depends on the kind. Sliders and progress bars truncate the double. List kinds
    // give the first selected index, or -1. Text kinds parse the text. Any other kind gives
    // m_nValue.
    if (is_a(GwKind::Slider) || is_a(GwKind::ProgressBar))
        return static_cast<int>(m_dValue);
    if (is_a(GwKind::ComboBox) || is_a(GwKind::SpinButton) || is_a(GwKind::List))
        return selected_item();
    if (is_a(GwKind::Edit) || is_a(GwKind::Label) || is_a(GwKind::Text))
        return text().toInt();
    return m_nValue;
}

double GwCore::value_double() const
{
    if (is_a(GwKind::Slider) || is_a(GwKind::ProgressBar))
        return m_dValue;
    return value();
}

bool GwCore::set_value(int value, int second)
{
    (void)second;
    if (is_a(GwKind::Slider) || is_a(GwKind::ProgressBar))
        return set_value_double(value);
    if (is_a(GwKind::ComboBox) || is_a(GwKind::SpinButton) || is_a(GwKind::List))
        return select_item(value);
    if (is_a(GwKind::Edit) || is_a(GwKind::Label) || is_a(GwKind::Text))
        return set_text(GwString::number(value));
    // Toggles and items store 0 or 1, so set_value(5) stores 1. A radio turned on turns its
    // siblings off. A non-separator item becomes checkable on any set_value, even 0.
    m_nValue = (is_a(GwKind::Toggle) || is_a(GwKind::Item)) ? (value != 0 ? 1 : 0) : value;
    if (acts_as_radio() && m_nValue)
        exclusive_radio_on();
    if (is_a(GwKind::Item) && !is_a(GwKind::Separator))
        set_checkable(true);
    sync_widget_value();
    return true;
}

bool GwCore::set_value_double(double value)
{
    if (!(is_a(GwKind::Slider) || is_a(GwKind::ProgressBar)))
        return set_value(static_cast<int>(value));
    // The bounds are ordered first, so a reversed range works: with range 100..0, a value of 150
    // becomes 100. For other kinds the value is truncated and goes to set_value.
    m_dValue = std::clamp(value, std::min(m_dMin, m_dMax), std::max(m_dMin, m_dMax));
    sync_widget_value();
    return true;
}

bool GwCore::acts_as_radio() const
{
    return is_a(GwKind::RadioToggle)
        || (is_a(GwKind::Toggle) && m_pParent && m_pParent->is_a(GwKind::RadioContainer));
}

void GwCore::set_checkable(bool checkable)
{
    m_bCheckable = checkable;
    if (m_pAction)
        m_pAction->setCheckable(is_checkable());
}

bool GwCore::exclusive_radio_on()
{
    if (!m_pParent)
        return false;
    for (GwCore* sibling : m_pParent->m_aChildren) {
        // Only siblings that are on are changed and synced. Returns true whenever there is a
        // parent.
        if (sibling != this && sibling->acts_as_radio() && sibling->m_nValue) {
            sibling->m_nValue = 0;
            sibling->sync_widget_value();
        }
    }
    return true;
}

GwString GwCore::item_text_of(const GwString& row, int column)
{
    // Splits with columnsOf, not cellsOf, so bars inside the last cell are not merged here. A
    // column out of range gives empty text.
    const std::vector<GwString> columns = columnsOf(row);
    return column >= 0 && column < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(column)] : GwString();
}

// ---- user data, tip, resources

void GwCore::set_tip(const GwString& tip)
{
    m_sTip = tip;
    sync_widget_state();
}

GwString GwCore::resource(const GwString& name) const
{
    // Resources are a list of pairs in insertion order. Lookup returns the first match.
    // set_resource replaces a value in place, and resource_names keeps the order of first
    // insertion.
    for (const auto& [k, v] : m_aResources)
        if (k == name)
            return v;
    return {};
}

void GwCore::set_resource(const GwString& name, const GwString& value)
{
    for (auto& entry : m_aResources) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_aResources.emplace_back(name, value);
}

std::vector<GwString> GwCore::resource_names() const
{
    std::vector<GwString> names;
    for (const auto& entry : m_aResources)
        names.push_back(entry.first);
    return names;
}

// ---- state

void GwCore::set_enabled(bool enabled)
{
    m_bEnabled = enabled;
    sync_widget_state();
}

bool GwCore::is_sensitive() const
{
    // A window takes input of its own: a disabled owner window leaves the windows it opened usable.
    for (const GwCore* w = this; w; w = w->is_frame() ? nullptr : w->m_pParent)
        if (!w->m_bEnabled)
            return false;
    return true;
}

bool GwCore::is_shown() const
{
    // Unlike is_sensitive, this walks up through frames to the root, so a hidden owner window
    // hides the windows under it.
    for (const GwCore* w = this; w; w = w->m_pParent)
        if (!w->m_bVisible)
            return false;
    return true;
}

void GwCore::show()
{
    // The widget is synced before any callback runs. Callbacks fire only when the object goes from
    // hidden to shown. A frame's first show fires GwCB_CREATE once, before GwCB_SHOW.
    const bool wasVisible = m_bVisible;
    m_bVisible = true;
    sync_widget_state();
    if (wasVisible)
        return;
    auto alive = m_pAlive;
    if (!m_bCreated && is_frame()) {
        m_bCreated = true;
        fire(GwCB_CREATE);
        // The CREATE callback may have deleted the object; the copied alive flag outlives it.
        if (!*alive)
            return;
    }
    fire(GwCB_SHOW);
}

bool GwCore::hide()
{
    // A hidden object counts as hidden without any callback. A HIDE callback that returns 0 keeps
    // the object shown.
    if (!m_bVisible)
        return true;
    auto alive = m_pAlive;
    if (fire(GwCB_HIDE) == 0 || !*alive)
        return false;
    m_bVisible = false;
    sync_widget_state();
    // Quitting the run's loop lets go() return.
    if (m_pRun)
        m_pRun->loop.quit();
    return true;
}

void GwCore::minimize()
{
    // The flag is set even when the widget is no window. restore() clears it, but touches the
    // widget only for a visible window.
    m_bMinimized = true;
    if (m_pWidget && m_pWidget->isWindow())
        m_pWidget->showMinimized();
}

void GwCore::restore()
{
    m_bMinimized = false;
    if (!m_pWidget || !m_pWidget->isWindow() || !m_bVisible)
        return;
    m_pWidget->showNormal();
    // Qt hides the docking frames of a minimised window for good: they show again as the objects
    // say they are.
    walk_through_children([](GwCore* c) {
        if (c->m_eKind == GwKind::DockingFrame)
            c->sync_widget_state();
    });
}

void GwCore::set_considered(bool considered)
{
    m_bConsidered = considered;
    GwWidgetGlue::sync_tab(this);
}

void GwCore::set_focusable(bool focusable)
{
    m_bFocusable = focusable;
    sync_widget_state();
}

bool GwCore::create()
{
    // create() and destroy() only flip m_bRealised and sync; no callback fires.
    m_bRealised = true;
    sync_widget_state();
    return true;
}

void GwCore::destroy()
{
    m_bRealised = false;
    sync_widget_state();
}

void GwCore::set_border(bool border)
{
    m_bBorder = border;
    sync_widget_state();
}

void GwCore::set_default(bool isDefault)
{
    // Stored as the "default" resource, "1" or "0"; clone copies it along with the other
    // resources.
    set_resource("default", isDefault ? "1" : "0");
    sync_widget_state();
}

void GwCore::set_button_type(int type)
{
    m_nButtonType = type;
    sync_widget_state();
}

void GwCore::set_focus()
{
    if (m_pWidget)
        m_pWidget->setFocus();
}

// ---- colours and fonts

GwPixel GwCore::rgb(int r, int g, int b)
{
    // Each component is masked to its low 8 bits, so 256 becomes 0 and -1 becomes 255. rgb(255,
    // 128, 0) gives 0xFF8000.
    return static_cast<GwPixel>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF));
}

bool GwCore::colour_by_name(const GwString& name, GwPixel* colour)
{
    // Only "#" with exactly six hex digits is read this way: "#00FF80" gives 0x00FF80. A short
    // form such as "#abc" falls through to the name table and fails. On failure *colour is left
    // unwritten.
    if (name.startsWith("#") && name.length() == 7) {
        GwPixel value = 0;
        for (int i = 1; i < 7; ++i) {
            const int digit = platform::HexDigitValue(name[i]);
            if (digit < 0)
                return false;
            value = (value << 4) | static_cast<GwPixel>(digit);
        }
        *colour = value;
        return true;
    }
    for (const NamedColour& c : kColours) {
        if (name == c.name) {
            *colour = c.colour;
            return true;
        }
    }
    return false;
}

void GwCore::set_foreground(GwPixel colour)
{
    m_fg = colour;
    m_bHasFg = true;
    sync_widget_colours();
}

void GwCore::set_background(GwPixel colour)
{
    m_bg = colour;
    m_bHasBg = true;
    sync_widget_colours();
}

bool GwCore::set_foreground(const GwString& name)
{
    // An empty name drops the own colour: foreground falls back to 0, background below to
    // 0xFFFFFF. An unknown name returns false and leaves both colours as they were.
    if (name.isEmpty()) {
        m_bHasFg = false;
        m_fg = 0;
        sync_widget_colours();
        return true;
    }
    GwPixel colour = 0;
    if (!colour_by_name(name, &colour))
        return false;
    set_foreground(colour);
    return true;
}

bool GwCore::set_background(const GwString& name)
{
    if (name.isEmpty()) {
        m_bHasBg = false;
        m_bg = 0xFFFFFF;
        sync_widget_colours();
        return true;
    }
    GwPixel colour = 0;
    if (!colour_by_name(name, &colour))
        return false;
    set_background(colour);
    return true;
}

void GwCore::set_row_colour(int row, GwPixel colour)
{
    // m_aRowColours runs parallel to m_aItems, so rows out of range are ignored. Only the
    // foreground is set; any background already set stays.
    if (row < 0 || row >= item_count())
        return;
    RowColours& entry = m_aRowColours[static_cast<size_t>(row)];
    entry.hasFg = true;
    entry.fg = colour;
    sync_widget_items();
}

void GwCore::set_row_colours(int row, GwPixel background, GwPixel foreground)
{
    if (row < 0 || row >= item_count())
        return;
    m_aRowColours[static_cast<size_t>(row)] = RowColours{true, true, background, foreground};
    sync_widget_items();
}

bool GwCore::row_background(int row, GwPixel* colour) const
{
    // False when the row has no background of its own. A null colour only tests for one.
    if (row < 0 || row >= item_count() || !m_aRowColours[static_cast<size_t>(row)].hasBg)
        return false;
    if (colour)
        *colour = m_aRowColours[static_cast<size_t>(row)].bg;
    return true;
}

bool GwCore::row_foreground(int row, GwPixel* colour) const
{
    if (row < 0 || row >= item_count() || !m_aRowColours[static_cast<size_t>(row)].hasFg)
        return false;
    if (colour)
        *colour = m_aRowColours[static_cast<size_t>(row)].fg;
    return true;
}

void GwCore::set_font(const GwString& name)
{
    m_sFont = name;
    sync_widget_colours();
}

// ---- geometry

void GwCore::set_rectangle(const GwRectangle& rect)
{
    m_rect = rect;
    // keep_inside_scroller runs before the widget sync, so the widget gets the rectangle after any
    // change it makes. move and resize follow the same order.
    keep_inside_scroller();
    sync_widget_geometry();
}

void GwCore::position(int* x, int* y) const
{
    if (x)
        *x = m_rect.x;
    if (y)
        *y = m_rect.y;
}

void GwCore::move(int x, int y)
{
    m_rect.x = x;
    m_rect.y = y;
    keep_inside_scroller();
    sync_widget_geometry();
}

void GwCore::dimension(int* width, int* height) const
{
    if (width)
        *width = m_rect.width;
    if (height)
        *height = m_rect.height;
}

void GwCore::resize(int width, int height)
{
    m_rect.width = width;
    m_rect.height = height;
    keep_inside_scroller();
    sync_widget_geometry();
}

void GwCore::translate_to_top(int* x, int* y) const
{
    // Adds the offsets of this object and of each ancestor below the nearest frame or the root;
    // that frame's or root's own offset is not added. A button at (5,5) in a panel at (10,20) in a
    // frame adds (15,25).
    for (const GwCore* w = this; w && w->m_pParent && !w->is_frame(); w = w->m_pParent) {
        *x += w->m_rect.x;
        *y += w->m_rect.y;
    }
}

void GwCore::translate_to_screen(int* x, int* y) const
{
    translate_to_top(x, y);
    const GwCore* w = this;
    // Then adds the offset of the frame or root itself. For a frame, only its own rectangle is
    // added.
    while (w->m_pParent && !w->is_frame())
        w = w->m_pParent;
    *x += w->m_rect.x;
    *y += w->m_rect.y;
}

// ---- callbacks

void GwCore::add_callback(GwReason reason, GwCallbackFunc func, const GwUD& ud)
{
    // Callbacks are appended. Several may share one reason and run in the order they were added.
    add_bound_callback(GwCallback{reason, func, ud, GwString()});
}

void GwCore::add_bound_callback(const GwCallback& callback)
{
    m_aCallbacks.push_back(callback);
    // Qt then sends mouse moves even when no button is held.
    if (callback.reason == GwCB_MOTION && m_pWidget)
        m_pWidget->setMouseTracking(true);
}

void GwCore::add_callback(GwReason reason, const GwString& name, const GwUD& ud)
{
    GwRcMgr* mgr = m_pRcMgr ? m_pRcMgr : gw_def_mgr();
    // The name is resolved once, now, by the object's resource manager or the default one. fire
    // skips any callback whose bound() is false.
    add_bound_callback(GwCallback{reason, mgr->resolve(name, GwString()), ud, name});
}

void GwCore::remove_callbacks(GwReason reason)
{
    m_aCallbacks.erase(std::remove_if(m_aCallbacks.begin(), m_aCallbacks.end(),
                           [reason](const GwCallback& cb) { return cb.reason == reason; }),
        m_aCallbacks.end());
}

GwCallback GwCore::lookup_callback(GwReason reason) const
{
    for (const GwCallback& cb : m_aCallbacks)
        if (cb.reason == reason)
            return cb;
    return GwCallback{};
}

std::vector<GwCallback> GwCore::callbacks(GwReason reason) const
{
    std::vector<GwCallback> result;
    for (const GwCallback& cb : m_aCallbacks)
        if (cb.reason == reason)
            result.push_back(cb);
    return result;
}

bool GwCore::has_callback(GwReason reason) const
{
    // The second test keeps a query for GwCB_NONE from matching lookup_callback's empty default.
    return lookup_callback(reason).reason == reason && reason != GwCB_NONE;
}

int GwCore::fire(GwReason reason, GwEvent* e)
{
    // The callbacks are copied, so a callback may add or remove callbacks without disturbing this
    // run. With none registered, the result is 1.
    const std::vector<GwCallback> list = callbacks(reason);
    if (list.empty())
        return 1;
    GwEvent own(reason);
    GwEvent* event = e ? e : &own;
    // A caller's event is stamped with this reason and target too.
    event->set_reason(reason);
    event->set_target(this);
    DispatchScope scope;
    // m_pAlive dies with the object, so a copy of the shared flag is kept to test after each
    // callback.
    auto alive = m_pAlive;
    int result = 1;
    for (const GwCallback& cb : list) {
        if (!cb.bound())
            continue;
        // Any callback returning 0 makes the result 0, but the rest still run. Only the object's
        // deletion stops the loop.
        if (call_guarded(cb, event) == 0)
            result = 0;
        if (!*alive)
            break;
    }
    return result;
}

int GwCore::call_guarded(const GwCallback& cb, GwEvent* event)
{
    GwExceptionHandler handler = GwGetExceptionHandler();
    // Without a handler, exceptions reach the caller. With one, any exception is passed on and
    // counts as a 0 result.
    if (!handler)
        return cb.func(this, event, cb.ud);
    try {
        return cb.func(this, event, cb.ud);
    } catch (...) {
        handler(std::current_exception());
        return 0;
    }
}

// ---- timer

void GwCore::start_timer(int periodMs)
{
    // Starting again replaces the running timer. The period is at least 1 ms, so 0 or a negative
    // period gives 1.
    stop_timer();
    const int period = std::max(1, periodMs);
    m_nTimerPeriod = period;
    m_bTimerOn = true;
    // Under the manual clock no QTimer is made; GwClock fires the timer when time is advanced.
    if (GwClock::is_manual()) {
        GwClock::start_manual_timer(this, period);
        return;
    }
    m_pTimer = std::make_unique<QTimer>();
    // The lambda captures this; stop_timer, also called from the destructor, ends the QTimer.
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { fire_timer(); });
    m_pTimer->start(period);
}

void GwCore::set_timer_callback(GwCallbackFunc func, const GwUD& ud)
{
    // Replaces every timer callback with this one.
    remove_callbacks(GwCB_TIMER);
    add_callback(GwCB_TIMER, func, ud);
}

void GwCore::stop_timer()
{
    // Always asked, since the timer may have been started under the manual clock.
    GwClock::stop_manual_timer(this);
    if (m_pTimer) {
        m_pTimer->stop();
        // The timer may be the sender whose signal is being handled right now.
        m_pTimer.release()->deleteLater();
    }
    m_bTimerOn = false;
    m_nTimerPeriod = 0;
}

void GwCore::fire_timer()
{
    fire(GwCB_TIMER);
}

// ---- windows

int GwCore::go()
{
    // A second go() on an object already running returns the current result without nesting.
    if (m_pRun)
        return m_nResult;
    m_nResult = 0;
    GwModalRun run;
    m_pRun = &run;
    // The main frame's run is the program's loop: its other windows stay usable.
    const bool modal = !is_a(GwKind::MainFrame);
    if (modal)
        GwWidgetGlue::set_modal(this, true);
    show();
    // show() fires callbacks that may close or delete the window, so both conditions are checked
    // again before and after the test hook.
    if (run.alive && m_bVisible)
        GwTest::on_modal_run(this);
    if (run.alive && m_bVisible) {
        if (GwTest::enabled())
            run_under_test(run);
        else
            run.loop.exec();
    }
    // The destructor has run; only the stack copy of the result is used.
    if (!run.alive)
        return run.result;
    m_pRun = nullptr;
    if (modal)
        GwWidgetGlue::set_modal(this, false);
    // A window still visible here under test means the watchdog ended the run.
    if (m_bVisible && GwTest::enabled()) {
        m_bVisible = false;  // given up by the watchdog: as if cancelled
        m_nResult = GwANSWER_CANCEL;
        sync_widget_state();
    }
    return m_nResult;
}

void GwCore::run_under_test(GwModalRun& run)
{
    // Under the manual clock the run moves time on to the next timer whenever nothing else is
    // pending, so that dialogs driven by timers finish at once; the watchdog ends a run that never
    // would.
    QElapsedTimer real;
    real.start();
    // Each pass first checks real elapsed time against the watchdog, then handles pending events.
    while (run.alive && m_bVisible) {
        if (real.elapsed() > GwClock::watchdog_ms()) {
            GwClock::watchdog_bite("a modal run did not end");
            return;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!run.alive || !m_bVisible)
            return;
        const long long due = GwClock::is_manual() ? GwClock::next_due() : -1;
        if (due >= 0) {
            // A due timer moves the clock exactly to it, and the loop goes on without waiting.
            // With now at 1000 and the next timer due at 1250, advance(250) fires it.
            GwClock::advance(due - GwClock::now_ms());
            continue;
        }
        QTimer slice;
        slice.setSingleShot(true);
        QObject::connect(&slice, &QTimer::timeout, &run.loop, &QEventLoop::quit);
        slice.start(kTestRunSliceMs);
        // With nothing due, the run's own loop waits one real slice. hide() or the destructor can
        // quit that loop early.
        run.loop.exec();
    }
}

void GwCore::peek_event()
{
    if (!GwTest::enabled()) {
        // Outside tests this blocks until at least one event arrives. Under test it waits one
        // slice at most, or jumps the manual clock to the next timer.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const long long due = GwClock::is_manual() ? GwClock::next_due() : -1;
    if (due >= 0) {
        GwClock::advance(due - GwClock::now_ms());
        return;
    }
    QEventLoop slice;
    QTimer::singleShot(kTestRunSliceMs, &slice, &QEventLoop::quit);
    slice.exec();
}

bool GwCore::close()
{
    auto alive = m_pAlive;
    // A CLOSE callback returning 0 vetoes the close. A window already hidden counts as closed.
    if (fire(GwCB_CLOSE) == 0 || !*alive)
        return false;
    if (!m_bVisible)
        return true;
    // The answer is taken from the buttons only when none is set yet and a modal run is waiting
    // for it. hide() may still veto.
    if (m_nResult == GwANSWER_NONE && m_pRun)
        m_nResult = close_answer();
    return hide();
}

int GwCore::close_answer() const
{
    // Buttons of this window only: windows opened under it have their own.
    int defaultCode = GwANSWER_NONE;
    bool cancel = false;
    std::function<void(const GwCore*)> visit = [&](const GwCore* w) {
        for (const GwCore* c : w->m_aChildren) {
            // Hidden children and child frames are skipped, and so are their subtrees.
            if (!c->m_bVisible || c->is_frame())
                continue;
            if (c->m_nAnswer == GwANSWER_CANCEL)
                cancel = true;
            if (defaultCode == GwANSWER_NONE && c->m_nAnswer != GwANSWER_NONE && c->is_default())
                defaultCode = c->m_nAnswer;
            visit(c);
        }
    };
    visit(this);
    // Any visible Cancel button wins. Otherwise the first default button with an answer, in
    // pre-order, wins; otherwise OK. A dialog with a default OK button and a Cancel button gives
    // GwANSWER_CANCEL.
    if (cancel)
        return GwANSWER_CANCEL;
    return defaultCode != GwANSWER_NONE ? defaultCode : GwANSWER_OK;
}

// ---- tabs

int GwCore::tab_index() const
{
    if (!m_pParent || m_eKind != GwKind::TabPage)
        return -1;
    // Only TabPage siblings are counted. A page after some non-page children still gets its index
    // among pages.
    int index = 0;
    for (const GwCore* sibling : m_pParent->m_aChildren) {
        if (sibling == this)
            return index;
        if (sibling->m_eKind == GwKind::TabPage)
            ++index;
    }
    return -1;
}

GwCore* GwCore::create_tab_page(const GwString& name, int order, const GwString& text, bool shown)
{
    if (!is_a(GwKind::TabContainer))
        return nullptr;
    auto* page = new GwCore(GwKind::TabPage, name, this);
    page->set_text(text);
    // The constructor appended the page last. It is then moved in front of the order-th existing
    // page, so order 1 with pages A, B, C gives A, new, B, C. An order past the last page leaves
    // it last.
    if (order >= 0) {
        int seen = 0;
        for (int i = 0; i < child_count(); ++i) {
            GwCore* c = nth_child(i);
            if (c->m_eKind == GwKind::TabPage && c != page && seen++ == order) {
                page->reparent(this, i);
                break;
            }
        }
    }
    page->set_considered(shown);
    return page;
}

void GwCore::tab_switched(GwCore* page)
{
    GwCore* old = m_pActiveTab;
    if (old == page)
        return;
    // The new page is recorded before the callbacks run. SHOW is skipped if the HIDE callback
    // deleted the container or switched tabs again.
    m_pActiveTab = page;
    auto alive = m_pAlive;
    if (old)
        old->fire(GwCB_HIDE);
    if (*alive && page && m_pActiveTab == page)
        page->fire(GwCB_SHOW);
}

bool GwCore::activate()
{
    if (m_eKind != GwKind::TabPage || !m_pParent)
        return false;
    // A page taken out of the tabs is put back before it is shown.
    if (!m_bConsidered)
        set_considered(true);
    GwWidgetGlue::show_tab(this);
    m_pParent->tab_switched(this);
    return true;
}

bool GwCore::activate_previous_tab()
{
    if (!m_pActiveTab)
        return false;
    GwCore* before = nullptr;
    GwCore* after = nullptr;
    bool passed = false;
    for (GwCore* c : m_aChildren) {
        if (c->m_eKind != GwKind::TabPage)
            continue;
        if (c == m_pActiveTab)
            passed = true;
        else if (c->m_bConsidered && !passed)
            before = c;
        else if (c->m_bConsidered && passed && !after)
            after = c;
    }
    // The nearest shown page before the active one wins, else the first shown page after it.
    // Without an active page, the result is false.
    GwCore* target = before ? before : after;
    return target && target->activate();
}

void GwCore::set_indent(int indent)
{
    m_nIndent = indent;
    // Also stored as a resource, so copies made by clone carry it.
    set_resource("indent", GwString::number(indent));
    GwWidgetGlue::sync_indent(this);
}

// ---- items

int GwCore::add_item(const GwString& text, int position)
{
    // A position out of range appends.
    int at = position < 0 || position > item_count() ? item_count() : position;
    if (m_nSorting == kSortingSorted) {
        const GwString key = m_nSortColumn > 0 ? item_text_of(text, m_nSortColumn) : text;
        at = 0;
        // In sorted mode the row goes after the last row whose key is not greater, so equal keys
        // keep their order of adding. Adding "b" to "a", "c" gives index 1. Column 0 or less
        // compares whole rows.
        while (at < item_count() && item_text(at, m_nSortColumn > 0 ? m_nSortColumn : WholeRow) <= key)
            ++at;
    }
    // Items, selection flags and row colours are three parallel vectors that each insert and
    // delete keeps the same length.
    m_aItems.insert(m_aItems.begin() + at, text);
    m_aSelected.insert(m_aSelected.begin() + at, false);
    m_aRowColours.insert(m_aRowColours.begin() + at, RowColours{});
    sync_widget_row(at, true);
    return at;
}

bool GwCore::delete_item(int index)
{
    if (index < 0 || index >= item_count())
        return false;
    m_aItems.erase(m_aItems.begin() + index);
    m_aSelected.erase(m_aSelected.begin() + index);
    m_aRowColours.erase(m_aRowColours.begin() + index);
    // The deleted row's selection goes with it; m_nFirstItem is left unchanged.
    sync_widget_row(index, false);
    return true;
}

void GwCore::delete_all_items()
{
    m_aItems.clear();
    m_aSelected.clear();
    m_aRowColours.clear();
    // Scrolling goes back to the top.
    m_nFirstItem = 0;
    sync_widget_items();
}

GwString GwCore::item_text(int index, int column) const
{
    // The title row has only a whole-row text, the column titles; single columns of it are empty.
    if (index == TitleRow)
        return column == WholeRow ? m_sColumnTitles : GwString();
    if (index < 0 || index >= item_count())
        return {};
    const GwString& row = m_aItems[static_cast<size_t>(index)];
    if (column == WholeRow)
        return row;
    const std::vector<GwString> columns = cellsOf(row);
    return column >= 0 && column < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(column)] : GwString();
}

std::vector<GwString> GwCore::cellsOf(const GwString& row) const
{
    std::vector<GwString> cells = columnsOf(row);
    // Cells are merged only when an edit column is set and the row has more cells than m_nColumns.
    // With 2 columns, "a|b|c" gives "a" and "b|c".
    if (m_nEditColumn < 0 || static_cast<int>(cells.size()) <= m_nColumns)
        return cells;
    // The last column takes the rest of the row, bars included.
    const size_t last = static_cast<size_t>(m_nColumns - 1);
    for (size_t i = last + 1; i < cells.size(); ++i)
        cells[last] += "|" + cells[i];
    cells.resize(last + 1);
    return cells;
}

bool GwCore::user_edit_cell(int row, int column, const GwString& text)
{
    if (!is_sensitive() || column != m_nEditColumn || row < 0 || row >= item_count())
        return false;
    std::vector<GwString> cells = cellsOf(m_aItems[static_cast<size_t>(row)]);
    // Missing cells are padded with empty ones. Setting column 3 of "a|b" to "x" gives "a|b||x".
    cells.resize(std::max(cells.size(), static_cast<size_t>(column + 1)));
    cells[static_cast<size_t>(column)] = text;
    GwString joined;
    for (size_t i = 0; i < cells.size(); ++i)
        joined += (i ? "|" : "") + cells[i];
    m_aItems[static_cast<size_t>(row)] = joined;
    sync_widget_cell(row, column, text);
    GwEvent e(GwCB_VALUE);
    fire(GwCB_VALUE, &e);
    return true;
}

bool GwCore::set_item_text(int index, const GwString& text)
{
    if (index < 0 || index >= item_count())
        return false;
    m_aItems[static_cast<size_t>(index)] = text;
    sync_widget_items();
    return true;
}

int GwCore::item_position(const GwString& text) const
{
    // Matches whole rows exactly; the first match wins. item_position_column0 compares the first
    // cell only.
    for (int i = 0; i < item_count(); ++i)
        if (m_aItems[static_cast<size_t>(i)] == text)
            return i;
    return -1;
}

int GwCore::item_position_column0(const GwString& text) const
{
    for (int i = 0; i < item_count(); ++i)
        if (item_text(i, 0) == text)
            return i;
    return -1;
}

bool GwCore::select_item(int index)
{
    if (index < 0 || index >= item_count())
        return false;
    // With the "multi" resource set to "1", the row is added to the selection; otherwise it
    // replaces it. A combo box or spin button takes the row as its text, and the row is scrolled
    // into view.
    const bool multi = resource("multi") == "1";
    if (!multi)
        std::fill(m_aSelected.begin(), m_aSelected.end(), false);
    m_aSelected[static_cast<size_t>(index)] = true;
    if (is_a(GwKind::ComboBox) || is_a(GwKind::SpinButton))
        m_sText = m_aItems[static_cast<size_t>(index)];
    scroll_to(index);
    sync_widget_list_state();
    return true;
}

void GwCore::deselect_all()
{
    std::fill(m_aSelected.begin(), m_aSelected.end(), false);
    sync_widget_list_state();
}

std::vector<int> GwCore::selected_items() const
{
    std::vector<int> result;
    for (int i = 0; i < item_count(); ++i)
        if (m_aSelected[static_cast<size_t>(i)])
            result.push_back(i);
    return result;
}

int GwCore::selected_item() const
{
    for (int i = 0; i < item_count(); ++i)
        if (m_aSelected[static_cast<size_t>(i)])
            return i;
    return -1;
}

void GwCore::set_first_item(int index)
{
    // Clamped to the rows present; an empty list gives 0.
    m_nFirstItem = std::clamp(index, 0, std::max(0, item_count() - 1));
    sync_widget_list_state();
}

void GwCore::make_visible(int index)
{
    scroll_to(index);
    sync_widget_items();
}

void GwCore::set_column_type(int column, int type, int flags)
{
    set_resource("coltype" + GwString::number(column), GwString::number(type) + "," + GwString::number(flags));
}

void GwCore::set_modal(bool modal)
{
    GwWidgetGlue::set_modal(this, modal);
}

void GwCore::scroll_to(int index)
{
    if (index < 0 || index >= item_count())
        return;
    // The window holds at least one row and is moved as little as needed. With 5 rows fitting and
    // the first at 0, index 7 makes the first 3.
    const int rows = std::max(1, m_rect.height / ListRowHeight);
    if (index < m_nFirstItem)
        m_nFirstItem = index;
    else if (index >= m_nFirstItem + rows)
        m_nFirstItem = index - rows + 1;
}

void GwCore::set_sorting(int type, int column)
{
    m_nSorting = type;
    m_nSortColumn = column;
    if (type == kSortingSorted) {
        struct Row {
            GwString text;
            bool selected;
            RowColours colours;
        };
        std::vector<Row> rows;
        for (int i = 0; i < item_count(); ++i) {
            const auto at = static_cast<size_t>(i);
            rows.push_back(Row{m_aItems[at], m_aSelected[at], m_aRowColours[at]});
        }
        // Rows with fewer columns than column sort as empty text.
        const auto key = [column](const GwString& row) { return columnsOf(row).size() > static_cast<size_t>(column) ? columnsOf(row)[static_cast<size_t>(column)] : GwString(); };
        // The stable sort keeps equal keys in order, and selection and colours move with their
        // rows. Other sorting types are only stored.
        std::stable_sort(rows.begin(), rows.end(), [&key](const auto& a, const auto& b) { return key(a.text) < key(b.text); });
        for (int i = 0; i < item_count(); ++i) {
            const auto at = static_cast<size_t>(i);
            m_aItems[at] = rows[at].text;
            m_aSelected[at] = rows[at].selected;
            m_aRowColours[at] = rows[at].colours;
        }
    }
    sync_widget_items();
}

void GwCore::set_tab_count(int columns)
{
    // At least one column. Column titles can only raise this count.
    m_nColumns = std::max(1, columns);
    sync_widget_items();
}

void GwCore::set_column_titles(const GwString& titles)
{
    m_sColumnTitles = titles;
    m_nColumns = std::max(m_nColumns, static_cast<int>(columnsOf(titles).size()));
    sync_widget_items();
}

void GwCore::set_edit_column(int column)
{
    m_nEditColumn = column;
    sync_widget_items();
}

void GwCore::set_editable(bool editable)
{
    m_bEditable = editable;
    sync_widget_state();
}

void GwCore::set_typed_entry(bool on)
{
    m_bTypedEntry = on;
    sync_widget_state();
}

int GwCore::locate(int x, int y) const
{
    const int row = view_row_at(x, y);
    // -2 from view_row_at means the view gave no answer, so the row is computed from the row
    // height and m_nFirstItem. If ListRowHeight were 20, y 45 with first row 3 gives 5. Negative
    // y, or y past the last row, gives -1.
    if (row != -2)
        return row;
    if (y < 0)
        return -1;
    const int computed = m_nFirstItem + y / ListRowHeight;
    return computed < item_count() ? computed : -1;
}

// ---- edit fields

int GwCore::cursor_position() const
{
    if (m_pGlue)
        m_pGlue->pull_text(const_cast<GwCore*>(this));
    return m_nCursor;
}

void GwCore::set_cursor_position(int position)
{
    // Clamped against the stored text; unlike cursor_position, the widget is not read first.
    m_nCursor = std::clamp(position, 0, m_sText.length());
    sync_widget_text();
}

void GwCore::clear_selection()
{
    GwWidgetGlue::clear_text_selection(this);
}

void GwCore::set_format_type(int type, int precision)
{
    m_nFormat = type;
    m_nPrecision = precision;
    sync_widget_state();
}

bool GwCore::fits_format(int type, const GwString& text)
{
    if (type == GwFORMAT_INTEGER)
        return isIntegerText(text);
    if (type == GwFORMAT_REAL)
        return isRealText(text);
    // Any other format type accepts all text.
    return true;
}

void GwCore::set_precision(int precision)
{
    m_nPrecision = precision;
}

void GwCore::set_max_length(int length)
{
    // A negative length becomes 0, which set_text treats as no limit.
    m_nMaxLength = std::max(0, length);
    sync_widget_state();
}

// ---- sliders, bitmaps

void GwCore::set_range(double start, double end)
{
    m_dMin = start;
    m_dMax = end;
    // The current value is clamped into the new range even if the range is reversed. Axes also
    // repaint their graph.
    m_dValue = std::clamp(m_dValue, std::min(start, end), std::max(start, end));
    sync_widget_value();
    if (is_a(GwKind::Axis))
        repaint_graph();
}

void GwCore::set_bitmap(const GwString& name)
{
    m_sBitmap = name;
    sync_widget_value();
}

// ---- user actions

bool GwCore::user_activate()
{
    if (!is_sensitive())
        return false;
    auto alive = m_pAlive;
    // Toggles go the way of a value change and skip ACTIVATE and the answer. A radio-like toggle
    // only turns on; a plain toggle flips.
    if (is_a(GwKind::Toggle))
        return user_set_value(acts_as_radio() ? 1 : !m_nValue);
    if (is_checkable() && m_bRadioIndicator) {
        // A radio entry stays on when chosen again; its siblings of the same look go off.
        m_nValue = 1;
        for (GwCore* sibling : m_pParent ? m_pParent->m_aChildren : std::vector<GwCore*>{})
            if (sibling != this && sibling->m_bRadioIndicator && sibling->m_nValue) {
                sibling->m_nValue = 0;
                sibling->sync_widget_value();
            }
        sync_widget_value();
    } else if (is_checkable()) {
        m_nValue = !m_nValue;
        sync_widget_value();
    }
    // A toggle entry reports its new state as a toggle does, then as a chosen entry.
    if (is_a(GwKind::ToggleItem)) {
        fire(GwCB_VALUE);
        if (!*alive)
            return true;
    }
    fire(GwCB_ACTIVATE);
    if (!*alive)
        return true;
    // A button with an answer sets its frame's result and hides the frame, which a HIDE callback
    // may still veto. The result is true even when a callback deleted the object.
    if (m_nAnswer != GwANSWER_NONE) {
        if (GwCore* f = frame()) {
            f->set_result(m_nAnswer);
            f->hide();
        }
    }
    return true;
}

bool GwCore::user_set_value(int value)
{
    if (!is_sensitive())
        return false;
    if (is_a(GwKind::ComboBox) || is_a(GwKind::SpinButton) || is_a(GwKind::List))
        return user_select(value);
    if (is_a(GwKind::Slider))
        return user_scroll(value);
    // Other kinds get the value and then a VALUE callback.
    set_value(value);
    fire(GwCB_VALUE);
    return true;
}

bool GwCore::user_select(int index, int clicks)
{
    if (!is_sensitive() || !select_item(index))
        return false;
    auto alive = m_pAlive;
    GwEvent e(GwCB_SELECT);
    e.set_click_count(clicks);
    // Spin buttons report VALUE rather than SELECT. Two or more clicks then also run the default
    // action, unless a callback deleted the object.
    fire(is_a(GwKind::SpinButton) ? GwCB_VALUE : GwCB_SELECT, &e);
    if (*alive && clicks >= 2)
        user_default(index);
    return true;
}

bool GwCore::user_default(int index)
{
    if (!is_sensitive())
        return false;
    // A negative index fires DEFAULT without changing the selection. The event always carries two
    // clicks.
    if (index >= 0)
        select_item(index);
    GwEvent e(GwCB_DEFAULT);
    e.set_click_count(2);
    fire(GwCB_DEFAULT, &e);
    return true;
}

bool GwCore::user_set_text(const GwString& text)
{
    if (!is_sensitive() || !set_text(text))
        return false;
    fire(GwCB_TEXT_CHANGE);
    return true;
}

bool GwCore::user_scroll(double value)
{
    if (!is_sensitive() || !set_value_double(value))
        return false;
    fire(GwCB_SCROLL);
    return true;
}

bool GwCore::user_close()
{
    if (!m_bUserClosable)
        return false;
    return close();
}

int GwCore::user_key(GwEvent& e)
{
    auto alive = m_pAlive;
    const int result = fire(GwCB_KEY, &e);
    // F1 brings help only when pressed and when no key callback returned 0. The help event keeps
    // the key's modifier state.
    if (*alive && result != 0 && e.key_pressed() && e.key() == GwKEY_F1) {
        GwEvent help(GwCB_HELP);
        help.set_state(e.state());
        fire_help(&help);
    }
    return result;
}

int GwCore::fire_help(GwEvent* e)
{
    // The first object up the chain with a help callback handles it, and the search stops there.
    // With none, the result is 1.
    for (GwCore* w = this; w; w = w->m_pParent)
        if (w->has_callback(GwCB_HELP))
            return w->fire(GwCB_HELP, e);
    return 1;
}

void GwCore::user_event(GwReason reason, GwEvent& e)
{
    fire(reason, &e);
}

void GwCore::popup(int x, int y)
{
    // A real menu reports its showing itself; the test driver shows none.
    if (GwTest::enabled() || !GwWidgetGlue::popup_menu(this, x, y))
        fire(GwCB_POPUP);
}

GwCore* GwCore::run_popup()
{
    // Under test, no menu is shown. POPUP fires, then the next scripted choice is looked up by
    // name among the descendants. Only a non-separator item that activates is returned.
    if (!GwTest::enabled())
        return GwWidgetGlue::run_popup_menu(this);
    auto alive = m_pAlive;
    fire(GwCB_POPUP);
    if (!*alive)
        return nullptr;
    const GwString name = GwTest::next_popup_choice();
    GwCore* chosen = name.isEmpty() ? nullptr : child(name);
    if (!chosen || !chosen->is_a(GwKind::Item) || chosen->is_a(GwKind::Separator) || !chosen->user_activate())
        return nullptr;
    return chosen;
}

// ---- copies

GwCore* GwCore::clone(GwCore* parent) const
{
    // The copy is built by GwCreateObject under parent and starts hidden when it has no parent.
    // Callbacks are copied with their user data. The timer, active tab, running go, result and
    // cursor are not copied.
    GwCore* copy = GwCreateObject(m_eKind, m_sId, parent);
    copy->m_sClass = m_sClass;
    copy->m_aResources = m_aResources;
    copy->m_sTitle = m_sTitle;
    copy->m_nValue = m_nValue;
    copy->m_dValue = m_dValue;
    copy->m_dMin = m_dMin;
    copy->m_dMax = m_dMax;
    copy->m_ud.set_text(m_ud.text());
    copy->m_sHelpId = m_sHelpId;
    copy->m_sTip = m_sTip;
    copy->m_nFlags = m_nFlags;
    copy->m_nAnswer = m_nAnswer;
    copy->m_bEnabled = m_bEnabled;
    copy->m_bVisible = parent ? m_bVisible : false;
    copy->m_bConsidered = m_bConsidered;
    copy->m_bFocusable = m_bFocusable;
    // Goes through the setter so an existing action becomes checkable too.
    copy->set_checkable(m_bCheckable);
    copy->m_bBorder = m_bBorder;
    copy->m_nButtonType = m_nButtonType;
    copy->m_nStyle = m_nStyle;
    copy->m_bHasFg = m_bHasFg;
    copy->m_bHasBg = m_bHasBg;
    copy->m_fg = m_fg;
    copy->m_bg = m_bg;
    copy->m_sFont = m_sFont;
    copy->m_rect = m_rect;
    copy->m_aCallbacks = m_aCallbacks;
    copy->m_aItems = m_aItems;
    copy->m_aSelected = m_aSelected;
    copy->m_aRowColours = m_aRowColours;
    copy->m_nFirstItem = m_nFirstItem;
    copy->m_nSorting = m_nSorting;
    copy->m_nSortColumn = m_nSortColumn;
    copy->m_nColumns = m_nColumns;
    copy->m_nEditColumn = m_nEditColumn;
    copy->m_sColumnTitles = m_sColumnTitles;
    copy->m_bEditable = m_bEditable;
    copy->m_bTypedEntry = m_bTypedEntry;
    copy->m_nFormat = m_nFormat;
    copy->m_nPrecision = m_nPrecision;
    copy->m_nMaxLength = m_nMaxLength;
    copy->m_sBitmap = m_sBitmap;
    copy->m_aSamples = m_aSamples;
    copy->m_plotRanges = m_plotRanges;
    copy->m_nBufferSize = m_nBufferSize;
    copy->m_bMinToMax = m_bMinToMax;
    // text() refreshes from the widget first. sync_all then pushes every field set directly above
    // to the copy's widget, once.
    copy->m_sText = text();
    copy->sync_all();
    // Children are cloned under the copy in their current order.
    for (const GwCore* c : m_aChildren)
        c->clone(copy);
    return copy;
}
