/*
 * Records trend samples in per-archive rings and draws them through a container tied to a time
 * axis. Data flows from GwTrendDataTarget::write through the channel mapping into the archive's
 * ring, and each new record reaches the attached container's on_record, which moves the time axis
 * while the chart runs and repaints. Archive and container know each other through registration
 * plus the container's alive token, checked before the archive calls back. The container finds its
 * time axis, buttons and scroll bars by name, and its callbacks are placed ahead of the dialog's
 * and carry the container's name rather than a pointer. Freezing stops the axis following and
 * enables the X scroll bar, and a zoom stack keeps earlier axis ranges to take back.
 */
#include "kit/GwTrend.h"

#include "kit/GwShape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTrendMargin = 4;  // pixels kept free around the drawing, as in every graph area

struct ButtonName {
    GwTrendContainer::OwnButton which;
    const char* text;
};
constexpr ButtonName kButtonNames[] = {
    {GwTrendContainer::OwnButton::Freeze, "freeze"},       {GwTrendContainer::OwnButton::Run, "run"},
    {GwTrendContainer::OwnButton::ZoomOut, "zoomout"},     {GwTrendContainer::OwnButton::CursorOn, "cursoron"},
    {GwTrendContainer::OwnButton::CursorOff, "cursoroff"},
};

// The user data of an own button: what it does and the container's name (the container is found
// again from the button, so a button never holds a pointer that may dangle).
GwString buttonUserData(GwTrendContainer::OwnButton which, const GwString& container)
{
    // ZoomOut for a container named "trend1" gives "zoomout|trend1"; OwnButton_CB splits it again
    // at the first '|'. A value missing from the table gives an empty text.
    for (const ButtonName& row : kButtonNames)
        if (row.which == which)
            return GwString(row.text) + "|" + container;
    return {};
}

GwTrendContainer* containerOf(GwCore* w, const GwString& name)
{
    // Null when the window has no child of that name or it is not a trend container.
    GwCore* found = w ? w->frame_child(name) : nullptr;
    return dynamic_cast<GwTrendContainer*>(found);
}

}  // namespace

// ---- mapping and data target

void GwSourceTargetMapping::map_channel(int source, int target)
{
    // Out-of-range channels are ignored.
    if (source < 0 || target < 0 || source >= MaxChannels || target >= MaxChannels)
        return;
    // A source maps to one target at most: mapping it again replaces the earlier pair. Two sources
    // on one target both write it, and the one mapped last wins.
    m_aPairs.erase(
        std::remove_if(m_aPairs.begin(), m_aPairs.end(), [source](const auto& p) { return p.first == source; }),
        m_aPairs.end());
    m_aPairs.emplace_back(source, target);
}

std::vector<double> GwSourceTargetMapping::apply(const double* source, int count) const
{
    // Every unmapped target stays 0, channel 0 (the time) included.
    std::vector<double> target(MaxChannels, 0.0);
    for (const auto& [from, to] : m_aPairs)
        if (from < count)
            target[static_cast<size_t>(to)] = source[from];
    return target;
}

bool GwTrendDataTarget::write(const double* values, int count, const GwSourceTargetMapping& mapping)
{
    // A stopped or uncreated archive drops the sample.
    if (!m_rArchive.is_running() || !values)
        return false;
    m_rArchive.append(mapping.apply(values, count));
    return true;
}

// ---- archive

GwMemoryTrendArchiv::GwMemoryTrendArchiv(const GwString& name, GwTrendContainer* graph, const GwRectangle&)
    : m_sName(name), m_pGraph(graph)
{
    if (graph) {
        // The token lets the destructor tell whether the graph still exists before unregistering.
        m_pGraphAlive = graph->alive_token();
        graph->register_archive(this);
    }
}

GwMemoryTrendArchiv::~GwMemoryTrendArchiv()
{
    if (auto alive = m_pGraphAlive.lock(); alive && *alive && m_pGraph)
        m_pGraph->unregister_archive(this);
}

void GwMemoryTrendArchiv::define_channel(int index, const GwString& name)
{
    if (index < 0 || index >= GwSourceTargetMapping::MaxChannels)
        return;
    // The list grows to reach the index; skipped channels keep empty names.
    if (m_aChannels.size() <= static_cast<size_t>(index))
        m_aChannels.resize(static_cast<size_t>(index) + 1);
    m_aChannels[static_cast<size_t>(index)] = name;
}

int GwMemoryTrendArchiv::channel_index(const GwString& name) const
{
    for (size_t i = 0; i < m_aChannels.size(); ++i)
        if (!name.isEmpty() && m_aChannels[i] == name)
            return static_cast<int>(i);
    return -1;
}

void GwMemoryTrendArchiv::create()
{
    // The period is in days: 0.01 days is 864 seconds, which at 100 per second gives 86400
    // records.
    const double seconds = m_tPeriod.days() * 86400.0;
    // At least one slot, so a zero rate or period still lets run switch recording on.
    m_nCapacity = std::max(1, static_cast<int>(std::lround(seconds * m_dRate)));
    m_aRing.assign(static_cast<size_t>(m_nCapacity) * GwSourceTargetMapping::MaxChannels, 0.0);
    // Any earlier records are discarded.
    clear();
    run();
}

void GwMemoryTrendArchiv::clear()
{
    m_nFirst = 0;
    m_nCount = 0;
}

const double* GwMemoryTrendArchiv::record(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_nCount)
        return nullptr;
    // Wraps around the ring: with capacity 5, first 3 and index 3, the slot is 1.
    const size_t slot = (m_nFirst + static_cast<size_t>(index)) % static_cast<size_t>(m_nCapacity);
    return &m_aRing[slot * GwSourceTargetMapping::MaxChannels];
}

void GwMemoryTrendArchiv::append(const std::vector<double>& values)
{
    const auto capacity = static_cast<size_t>(m_nCapacity);
    size_t slot = 0;
    if (m_nCount < capacity) {
        slot = (m_nFirst + m_nCount) % capacity;
        ++m_nCount;
    } else {
        // The ring is full: the oldest record makes room.
        slot = m_nFirst;
        // With capacity 3 and first 0 the new record overwrites slot 0, and first moves to 1.
        m_nFirst = (m_nFirst + 1) % capacity;
    }
    std::copy(values.begin(), values.end(),
              m_aRing.begin() + static_cast<std::ptrdiff_t>(slot * GwSourceTargetMapping::MaxChannels));
    // Only the graph currently drawing this archive is told; values[0] is the record's time.
    if (auto alive = m_pGraphAlive.lock(); alive && *alive && m_pGraph && m_pGraph->archive() == this)
        m_pGraph->on_record(values[0]);
}

// ---- container

GwTrendContainer::GwTrendContainer(const GwString& id, GwCore* parent) : GwCore(GwKind::TrendContainer, id, parent)
{
    // A range dragged over the chart zooms in on it; the dialog's own mouse callbacks follow.
    add_callback(GwCB_BUTTON, &GwTrendContainer::Drag_CB);
    // The same callback handles press, release and motion; on_drag tells them apart by reason.
    add_callback(GwCB_MOTION, &GwTrendContainer::Drag_CB);
}

GwTrendContainer::~GwTrendContainer()
{
    // The axis is unlinked so it holds no pointer to this destroyed graph.
    if (GwShapeBaseAxis* axis = time_axis())
        axis->set_graph(nullptr);
}

void GwTrendContainer::define_channel(int index, const GwString& name)
{
    if (index < 0 || index >= GwSourceTargetMapping::MaxChannels)
        return;
    if (m_aChannels.size() <= static_cast<size_t>(index))
        m_aChannels.resize(static_cast<size_t>(index) + 1);
    m_aChannels[static_cast<size_t>(index)] = name;
    // Channel 0 names the time axis, so defining it links that axis to this graph.
    if (index == 0)
        if (GwShapeBaseAxis* axis = time_axis())
            axis->set_graph(this);
}

GwShapeBaseAxis* GwTrendContainer::time_axis() const
{
    if (m_aChannels.empty() || m_aChannels[0].isEmpty())
        return nullptr;
    // The axes stand beside the graph area, as a plot's do.
    GwCore* around = parent() ? parent() : nullptr;
    // The axis is looked up among the parent's children by channel 0's name; null when absent or
    // not an axis.
    return around ? dynamic_cast<GwShapeBaseAxis*>(around->child(m_aChannels[0])) : nullptr;
}

void GwTrendContainer::set_shift_level(double percent)
{
    m_dShift = std::clamp(percent, 0.0, 100.0);
}

void GwTrendContainer::bind_first(GwCore* child, GwReason reason, GwCallbackFunc func, const GwUD& ud)
{
    // The container's own reaction runs before the dialog's callbacks of the same event, so they
    // find the chart already frozen or running.
    const std::vector<GwCallback> others = child->callbacks(reason);
    child->remove_callbacks(reason);
    child->add_callback(reason, func, ud);
    for (const GwCallback& cb : others)
        child->add_bound_callback(cb);
}

void GwTrendContainer::set_own_button(OwnButton which, const GwString& childName)
{
    GwCore* button = frame_child(childName);
    // A missing child, or a name resolving to the container itself, binds nothing.
    if (!button || button == this)
        return;
    bind_first(button, GwCB_ACTIVATE, &GwTrendContainer::OwnButton_CB, GwUD(buttonUserData(which, id())));
}

void GwTrendContainer::set_scroll_bar(ScrollBar which, const GwString& childName)
{
    if (which == ScrollBar::Y) {
        // The name is kept before the lookup, so later updates find a bar that appears afterwards,
        // though only this call binds its scroll callback.
        m_sYScroll = childName;
        GwCore* bar = frame_child(childName);
        if (!bar || bar == this)
            return;
        // A 0..1000 range makes value / ScrollSteps the fraction scrolled.
        bar->set_range(0.0, ScrollSteps);
        bind_first(bar, GwCB_SCROLL, &GwTrendContainer::YScroll_CB, GwUD(id()));
        update_band_scroll_bar();
        return;
    }
    m_sXScroll = childName;
    GwCore* bar = frame_child(childName);
    if (!bar || bar == this)
        return;
    bar->set_range(0.0, ScrollSteps);
    bind_first(bar, GwCB_SCROLL, &GwTrendContainer::XScroll_CB, GwUD(id()));
    update_scroll_bar();
}

int GwTrendContainer::OwnButton_CB(GwCore* w, GwEvent*, const GwUD& ud)
{
    const GwString text = ud.text();
    const int bar = text.find('|');
    // Every path returns 1; a text without separator or an unknown action does nothing.
    if (bar < 0)
        return 1;
    GwTrendContainer* graph = containerOf(w, text.mid(bar + 1));
    if (!graph)
        return 1;
    const GwString what = text.left(bar);
    if (what == "freeze")
        graph->freeze();
    else if (what == "run")
        graph->run();
    else if (what == "zoomout")
        graph->zoom_out(1);
    else if (what == "cursoron" || what == "cursoroff")
        graph->set_cursor(what == "cursoron");
    return 1;
}

int GwTrendContainer::XScroll_CB(GwCore* w, GwEvent*, const GwUD& ud)
{
    if (GwTrendContainer* graph = containerOf(w, ud.text()))
        graph->scroll_to_fraction(w->value_double() / ScrollSteps);
    return 1;
}

int GwTrendContainer::YScroll_CB(GwCore* w, GwEvent*, const GwUD& ud)
{
    if (GwTrendContainer* graph = containerOf(w, ud.text()))
        graph->scroll_bands_to_fraction(w->value_double() / ScrollSteps);
    return 1;
}

int GwTrendContainer::Drag_CB(GwCore* w, GwEvent* e, const GwUD&)
{
    if (auto* graph = dynamic_cast<GwTrendContainer*>(w); graph && e)
        graph->on_drag(*e);
    return 1;
}

void GwTrendContainer::on_drag(const GwEvent& e)
{
    const bool left = (e.state() & GwSTATE_BUTTON1) != 0;
    if (e.reason() == GwCB_MOTION) {
        // Motion moves only the end, and only while a left-button drag has started.
        if (m_nDragFrom >= 0 && left) {
            m_nDragTo = e.x();
            repaint_graph();
        }
        return;
    }
    if (e.pressed() && left) {
        m_nDragFrom = m_nDragTo = e.x();
        return;
    }
    if (!e.released() || m_nDragFrom < 0)
        return;
    // Direction does not matter: a drag from 120 back to 40 zooms on 40..120.
    const int from = std::min(m_nDragFrom, e.x());
    const int to = std::max(m_nDragFrom, e.x());
    // The drag state is reset before any zoom, so drag_from reads -1 even when the drag was only a
    // click.
    m_nDragFrom = m_nDragTo = -1;
    repaint_graph();
    GwShapeBaseAxis* axis = time_axis();
    // Pixels become times through the axis; a drag under MinDragPixels is a click and leaves the
    // range.
    if (axis && to - from >= MinDragPixels)
        zoom_to(axis->value_at(from), axis->value_at(to));
}

void GwTrendContainer::freeze()
{
    // Freezing keeps the axis range and only enables scrolling.
    m_bFrozen = true;
    update_scroll_bar();
    update_band_scroll_bar();
}

void GwTrendContainer::run()
{
    m_bFrozen = false;
    double first = 0.0;
    double last = 0.0;
    // Running again jumps to the newest sample through on_record, which moves the axis only when
    // that sample is past its end.
    if (archive_span(&first, &last))
        on_record(last);
    update_scroll_bar();
    update_band_scroll_bar();
}

void GwTrendContainer::zoom_in()
{
    GwShapeBaseAxis* axis = time_axis();
    if (!axis)
        return;
    const double min = axis->axis_min();
    const double max = axis->axis_max();
    m_aZoomStack.emplace_back(min, max);
    const double middle = (min + max) / 2.0;
    // A quarter of the span on each side halves it: 10..30 becomes 15..25.
    const double half = (max - min) / 4.0;
    axis->set_range(middle - half, middle + half);
}

void GwTrendContainer::zoom_to(double min, double max)
{
    GwShapeBaseAxis* axis = time_axis();
    // An empty or reversed range is ignored and pushes nothing.
    if (!axis || !(max > min))
        return;
    m_aZoomStack.emplace_back(axis->axis_min(), axis->axis_max());
    axis->set_range(min, max);
    repaint_graph();
}

void GwTrendContainer::zoom_out(int steps)
{
    GwShapeBaseAxis* axis = time_axis();
    // Steps beyond the stack stop at empty; without an axis the entries are still popped.
    for (int i = 0; i < steps && !m_aZoomStack.empty(); ++i) {
        const auto [min, max] = m_aZoomStack.back();
        m_aZoomStack.pop_back();
        // The span comes back; a running chart keeps its newest sample in view.
        if (axis) {
            // Saved 0..100 with the axis now at 150..175 shifts by 75, giving 75..175.
            const double shift = m_bFrozen ? 0.0 : axis->axis_max() - max;
            axis->set_range(min + shift, max + shift);
        }
    }
}

void GwTrendContainer::set_cursor(bool on)
{
    m_bCursor = on;
    repaint_graph();
}

void GwTrendContainer::set_cursor_x(int x)
{
    m_nCursorX = x;
    // The position is kept even while the cursor is off; only the repaint is skipped.
    if (m_bCursor)
        repaint_graph();
}

bool GwTrendContainer::attach_archive(const GwString& name)
{
    // The first registered archive with the name wins.
    for (GwMemoryTrendArchiv* a : m_aArchives)
        if (a->name() == name) {
            m_pArchive = a;
            repaint_graph();
            return true;
        }
    return false;
}

void GwTrendContainer::detach_archive()
{
    m_pArchive = nullptr;
    repaint_graph();
}

void GwTrendContainer::register_archive(GwMemoryTrendArchiv* archive)
{
    m_aArchives.push_back(archive);
}

void GwTrendContainer::unregister_archive(GwMemoryTrendArchiv* archive)
{
    m_aArchives.erase(std::remove(m_aArchives.begin(), m_aArchives.end(), archive), m_aArchives.end());
    // An archive being drawn is detached before the graph forgets it.
    if (m_pArchive == archive)
        detach_archive();
}

void GwTrendContainer::on_record(double time)
{
    GwShapeBaseAxis* axis = time_axis();
    // Frozen, no axis or no autoscaling leaves the axis as it is, yet still repaints.
    if (!m_bFrozen && axis && axis->autoscaling()) {
        const double span = axis->axis_max() - axis->axis_min();
        // The newest sample stays in view; once it reaches the end the axis moves on, so the
        // shift level of the span lies ahead of it.
        if (span > 0 && time > axis->axis_max()) {
            const double max = time + span * m_dShift / 100.0;
            // Axis 0..100, shift 20 and a sample at 105 give max 125, so the range becomes
            // 25..125.
            axis->set_range(max - span, max);
        }
    }
    repaint_graph();
}

bool GwTrendContainer::archive_span(double* first, double* last) const
{
    // False leaves first and last untouched.
    if (!m_pArchive || m_pArchive->record_count() == 0)
        return false;
    *first = m_pArchive->record(0)[0];
    *last = m_pArchive->record(m_pArchive->record_count() - 1)[0];
    return true;
}

void GwTrendContainer::scroll_to_fraction(double fraction)
{
    GwShapeBaseAxis* axis = time_axis();
    double first = 0.0;
    double last = 0.0;
    if (!m_bFrozen || !axis || !archive_span(&first, &last))
        return;
    const double span = axis->axis_max() - axis->axis_min();
    // Room is how far the window's start can move: archive 0..1000 with span 100 gives 900, and
    // fraction 0.5 shows 450..550. A span longer than the archive gives room 0.
    const double room = std::max(0.0, last - first - span);
    const double min = first + std::clamp(fraction, 0.0, 1.0) * room;
    axis->set_range(min, min + span);
}

void GwTrendContainer::update_scroll_bar()
{
    GwCore* bar = m_sXScroll.isEmpty() ? nullptr : frame_child(m_sXScroll);
    if (!bar || bar == this)
        return;
    // The scroll bar moves a frozen chart only; a running one follows its newest sample.
    bar->set_enabled(m_bFrozen);
    // A frozen chart's slider starts at the end, the newest data; a running one's sits at 0,
    // disabled.
    bar->set_value_double(m_bFrozen ? ScrollSteps : 0.0);
}

double GwTrendContainer::band_overflow() const
{
    int w = 0;
    int h = 0;
    dimension(&w, &h);
    double bottom = 0.0;
    for (int i = 0; i < child_count(); ++i) {
        const GwRectangle r = nth_child(i)->rectangle();
        bottom = std::max(bottom, static_cast<double>(r.y + r.height));
    }
    // With a height of 200 and the lowest child ending at 230, 4 pixels of margin make the
    // overflow 34.
    return std::max(0.0, bottom + kTrendMargin - h);
}

void GwTrendContainer::scroll_bands_to_fraction(double fraction)
{
    m_dBandOffset = std::clamp(fraction, 0.0, 1.0) * band_overflow();
    repaint_graph();
}

void GwTrendContainer::update_band_scroll_bar()
{
    GwCore* bar = m_sYScroll.isEmpty() ? nullptr : frame_child(m_sYScroll);
    if (!bar || bar == this)
        return;
    // The bar moves the bands only when some of them do not fit the graph.
    const double overflow = band_overflow();
    bar->set_enabled(overflow > 0.0);
    // When all bands fit, any earlier scroll is undone.
    if (overflow <= 0.0)
        m_dBandOffset = 0.0;
    // An offset of 17 of 34 pixels puts the slider at 500.
    bar->set_value_double(overflow > 0.0 ? m_dBandOffset / overflow * ScrollSteps : 0.0);
}

void GwTrendContainer::plot_extent(double* left, double* width) const
{
    int w = 0;
    int h = 0;
    dimension(&w, &h);
    *left = kTrendMargin;
    *width = std::max(1, w - 2 * kTrendMargin);
}
