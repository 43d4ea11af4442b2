#include "views/GwCtrlVw.h"

#include "kit/GwCore.h"

namespace {

// Frames and tab pages hold their view in the same user-data slot.
bool holdsViews(const GwCore* widget)
{
    return widget->is_a(GwKind::Frame) || widget->is_a(GwKind::TabPage);
}

}  // namespace

GwCtrlVw::GwCtrlVw(GwCore* widget)
{
    if (GwCtrlVw* previous = GET_VIEW_FROM(widget))
        previous->uninstall();
    install(widget);
}

GwCtrlVw::~GwCtrlVw()
{
    uninstall();
}

GwCore* GwCtrlVw::control() const
{
    return m_pWidgetAlive && *m_pWidgetAlive ? m_pcoWidget : nullptr;
}

bool GwCtrlVw::set_view_obj(GwCore* widget)
{
    if (!widget)
        return false;
    if (m_pcoWidget)
        uninstall();
    return install(widget);
}

bool GwCtrlVw::install(GwCore* widget)
{
    if (!widget)
        return false;
    m_pcoWidget = widget;
    m_pWidgetAlive = widget->alive_token();
    SET_VIEW_IN(widget, this);
    view_mapping_changed(true);
    return true;
}

bool GwCtrlVw::uninstall()
{
    if (!m_pcoWidget)
        return true;
    view_mapping_changed(false);
    // A widget the kit has deleted has no user data left to clear; one that a newer control view
    // took over keeps that one.
    if (GwCore* widget = control(); widget && GET_VIEW_FROM(widget) == this)
        SET_VIEW_IN(widget, nullptr);
    m_pcoWidget = nullptr;
    m_pWidgetAlive.reset();
    return true;
}

bool GwCtrlVw::SET_VIEW_IN(GwCore* widget, GwCtrlVw* view)
{
    if (!widget)
        return false;
    widget->set_ud_typed(view);
    return true;
}

GwCtrlVw* GwCtrlVw::GET_VIEW_FROM(GwCore* widget)
{
    if (!widget || holdsViews(widget))
        return nullptr;
    return widget->user_data().typed_pointer<GwCtrlVw>();
}
