#pragma once
// Trend charts: a memory archive that records samples of up to 16 named channels in a ring, the
// mapping of a writer's channels onto the archive's, and the trend container - a graph area that
// draws its plots from an attached archive over a time axis that follows the newest sample while
// the chart runs, stands still while it is frozen, zooms and scrolls.
//
// Channel 0 of a record is its time (a GwVTime day count); the other channels are the values.

#include "kit/GwCore.h"

#include <memory>
#include <vector>

class GwMemoryTrendArchiv;
class GwShapeBaseAxis;
class GwTrendContainer;

// Which writer channel lands on which archive channel; unmapped channels are left at 0.
class GwSourceTargetMapping {
public:
    static constexpr int MaxChannels = 16;

    void map_channel(int source, int target);
    // The target record of the source values (MaxChannels values).
    std::vector<double> apply(const double* source, int count) const;

private:
    std::vector<std::pair<int, int>> m_aPairs;
};

// The archive's data input: each write is one record.
class GwTrendDataTarget {
public:
    explicit GwTrendDataTarget(GwMemoryTrendArchiv& archive) : m_rArchive(archive) { }
    // False when the archive does not record (stopped, or not yet created).
    bool write(const double* values, int count, const GwSourceTargetMapping& mapping);

private:
    GwMemoryTrendArchiv& m_rArchive;
};

class GwMemoryTrendArchiv {
public:
    // The archive registers itself with the graph under its name, so the graph can attach it by
    // that name; the rectangle is kept for the callers that pass one (an archive draws nothing).
    GwMemoryTrendArchiv(const GwString& name, GwTrendContainer* graph, const GwRectangle& rect = {});
    ~GwMemoryTrendArchiv();
    GwMemoryTrendArchiv(const GwMemoryTrendArchiv&) = delete;
    GwMemoryTrendArchiv& operator=(const GwMemoryTrendArchiv&) = delete;

    const GwString& name() const { return m_sName; }
    // Samples per second and the time span kept; the ring holds rate x period records.
    void set_sample_rate(double perSecond) { m_dRate = perSecond; }
    void set_period(const GwVTime& period) { m_tPeriod = period; }
    int capacity() const { return m_nCapacity; }
    void define_channel(int index, const GwString& name);
    // The index of the named channel, -1 when none has the name.
    int channel_index(const GwString& name) const;

    // Allocates the ring and starts recording.
    void create();
    void run() { m_bRunning = m_nCapacity > 0; }
    void stop() { m_bRunning = false; }
    bool is_running() const { return m_bRunning; }
    GwTrendDataTarget* data_target() { return &m_oTarget; }

    // The records kept, oldest first (MaxChannels values each).
    int record_count() const { return static_cast<int>(m_nCount); }
    const double* record(int index) const;
    void clear();

private:
    friend class GwTrendDataTarget;
    void append(const std::vector<double>& record);

    GwString m_sName;
    std::weak_ptr<bool> m_pGraphAlive;
    GwTrendContainer* m_pGraph = nullptr;
    GwTrendDataTarget m_oTarget{*this};
    double m_dRate = 100.0;
    GwVTime m_tPeriod = GwVTime::duration(0, 0, 3, 0, 0);
    std::vector<GwString> m_aChannels;
    std::vector<double> m_aRing;  // capacity x MaxChannels
    int m_nCapacity = 0;
    size_t m_nFirst = 0;
    size_t m_nCount = 0;
    bool m_bRunning = false;
};

class GwTrendContainer : public GwCore {
public:
    enum class OwnButton { Freeze, Run, ZoomOut, CursorOn, CursorOff };
    enum class ScrollBar { X, Y };
    // Steps of the slider of the X scroll bar over the archive's span.
    static constexpr double ScrollSteps = 1000.0;

    GwTrendContainer(const GwString& id, GwCore* parent);
    ~GwTrendContainer() override;

    // Channel 0 is the time; its name is also the name of the time axis beside the graph.
    void define_channel(int index, const GwString& name);
    const std::vector<GwString>& channels() const { return m_aChannels; }
    GwShapeBaseAxis* time_axis() const;

    // How far, in percent of the visible span, the time axis runs ahead of the newest sample when
    // it follows it (0..100).
    void set_shift_level(double percent);
    double shift_level() const { return m_dShift; }
    // The container's own buttons and scroll bars, children of its window found by name: pressing
    // them freezes, runs, zooms out one step, and switches the pointer cursor on and off.
    void set_own_button(OwnButton which, const GwString& childName);
    void set_scroll_bar(ScrollBar which, const GwString& childName);

    void freeze();
    void run();
    bool frozen() const { return m_bFrozen; }
    // Zooming in halves the visible span around its middle, or shows the span of times given (as
    // a range dragged over the chart with the left button does); zooming out takes back steps.
    void zoom_in();
    void zoom_to(double min, double max);
    void zoom_out(int steps);
    // A drag shorter than this is a click, not a range.
    static constexpr int MinDragPixels = 4;
    // The range being dragged, in the graph's x coordinates; -1 while none is.
    int drag_from() const { return m_nDragFrom; }
    int drag_to() const { return m_nDragTo; }
    int zoom_steps() const { return static_cast<int>(m_aZoomStack.size()); }
    // The pointer cursor: a line that follows the mouse while on.
    void set_cursor(bool on);
    bool cursor_on() const { return m_bCursor; }
    int cursor_x() const { return m_nCursorX; }
    void set_cursor_x(int x);

    // The archive registered under the name is drawn; false when none is.
    bool attach_archive(const GwString& name);
    void detach_archive();
    GwMemoryTrendArchiv* archive() const { return m_pArchive; }

    // The archive tells its graph of every new record: a running chart follows it.
    void on_record(double time);
    // Scrolls a frozen chart to a fraction (0..1) of the archive's span.
    void scroll_to_fraction(double fraction);
    // The bands of the plots and grids that reach below the graph (in pixels, 0 when all fit), and
    // how far the Y scroll bar has moved them up.
    double band_overflow() const;
    double band_offset() const { return m_dBandOffset; }
    // Scrolls the bands to a fraction (0..1) of their overflow.
    void scroll_bands_to_fraction(double fraction);

    // The drawing area inside the graph's frame, in the graph's coordinates.
    void plot_extent(double* left, double* width) const;

private:
    friend class GwMemoryTrendArchiv;
    void register_archive(GwMemoryTrendArchiv* archive);
    void unregister_archive(GwMemoryTrendArchiv* archive);
    void bind_first(GwCore* child, GwReason reason, GwCallbackFunc func, const GwUD& ud);
    bool archive_span(double* first, double* last) const;
    void update_scroll_bar();
    void update_band_scroll_bar();
    void on_drag(const GwEvent& e);

    static int OwnButton_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int XScroll_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int YScroll_CB(GwCore* w, GwEvent* e, const GwUD& ud);
    static int Drag_CB(GwCore* w, GwEvent* e, const GwUD& ud);

    std::vector<GwString> m_aChannels;
    std::vector<GwMemoryTrendArchiv*> m_aArchives;  // registered, not owned
    GwMemoryTrendArchiv* m_pArchive = nullptr;
    std::vector<std::pair<double, double>> m_aZoomStack;
    GwString m_sXScroll;
    GwString m_sYScroll;
    double m_dShift = 0.0;
    bool m_bFrozen = false;
    bool m_bCursor = false;
    int m_nCursorX = -1;
    int m_nDragFrom = -1;
    int m_nDragTo = -1;
    double m_dBandOffset = 0.0;
};
