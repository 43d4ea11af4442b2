#pragma once
// GwCtrlVw: the bare link between a control view and its widget. The widget carries the control
// view in its user data, so a widget and its control view find each other both ways; the newest
// control view of a widget wins.

#include <memory>

class GwCore;

class GwCtrlVw {
public:
    GwCtrlVw() = default;
    // Binds to the widget; a control view already bound to it is unbound first.
    explicit GwCtrlVw(GwCore* widget);
    virtual ~GwCtrlVw();
    GwCtrlVw(const GwCtrlVw&) = delete;
    GwCtrlVw& operator=(const GwCtrlVw&) = delete;

    virtual GwCore* operator->() const { return control(); }
    // The bound widget; null when unbound or when the kit has deleted the widget.
    virtual GwCore* control() const;
    // Moves the control view to another widget; false for a null widget.
    virtual bool set_view_obj(GwCore* widget);
    // Told on binding (true) and unbinding (false).
    virtual void view_mapping_changed(bool mapped) { (void)mapped; }

    bool is_valid() const { return control() != nullptr; }
    // A text buffer shared by all control views, for short texts built in place.
    static char* StringTemp() { return string_temp; }

    bool install(GwCore* widget);
    bool uninstall();

    static bool SET_VIEW_IN(GwCore* widget, GwCtrlVw* view);
    // The control view a widget carries, null when none. Frames and tab pages carry views, not
    // control views, so they never answer.
    static GwCtrlVw* GET_VIEW_FROM(GwCore* widget);

    static constexpr int kStringTempSize = 200;
    static inline char string_temp[kStringTempSize] = {};

private:
    GwCore* m_pcoWidget = nullptr;
    std::shared_ptr<bool> m_pWidgetAlive;  // the kit clears it when it deletes the widget
};
