/*
 * Base widget whose child controls, found by the object name "ctl<id>", are moved and stretched on
 * each resize by the rules of an AnchorLayout. GetAnchorMap supplies the map, and subclasses
 * override it. InitLayout takes a snapshot of each listed control's rectangle and of the current
 * size. Each later resizeEvent passes the new size to UpdateLayout. InitLayout must run after the
 * controls are in place, because before it the layout holds no records and a resize moves nothing.
 */
#include "imagetransfer/gui/AnchorDialog.h"

#include <QResizeEvent>

namespace {

// The base map holds only the end entry, so a dialog that keeps this map records no controls.
constexpr CAnchorEntry kBaseMap[] = {{-1, 0}};

}  // namespace

CAnchorDialog::CAnchorDialog(QWidget* parent) : QWidget(parent) {}

const CAnchorEntry* CAnchorDialog::GetAnchorMap() const
{
    return kBaseMap;
}

QWidget* CAnchorDialog::Control(int id) const
{
    // findChild searches all descendants, not only direct children, and returns null when no
    // control has the name.
    return findChild<QWidget*>(ControlName(id));
}

bool CAnchorDialog::FindRect(int id, CAnchorRect& rect) const
{
    const QWidget* w = Control(id);
    if (!w)
        return false;
    // Rectangles are kept in this widget's coordinates: a direct child's pos() already is, and a
    // nested control is mapped up through its parents.
    const QPoint topLeft = w->parentWidget() == this ? w->pos() : w->mapTo(this, QPoint(0, 0));
    rect = {topLeft.x(), topLeft.y(), topLeft.x() + w->width(), topLeft.y() + w->height()};
    return true;
}

void CAnchorDialog::InitLayout(bool useMinimumSize)
{
    // The current width and height become the reference size, and later moves are offsets from it.
    m_layout.Init(GetAnchorMap(), [this](int id, CAnchorRect& r) { return FindRect(id, r); }, width(), height());
    if (useMinimumSize)
        setMinimumSize(size());
}

void CAnchorDialog::SetMinimumTrackingSize(int width, int height)
{
    setMinimumSize(width, height);
}

void CAnchorDialog::UpdateLayout(int cx, int cy)
{
    m_layout.Update(
        cx, cy, [this](int id, CAnchorRect& r) { return FindRect(id, r); },
        [this](int id, const CAnchorRect& r, bool repaint) {
            QWidget* w = Control(id);
            if (!w)
                return;
            if (repaint)
                w->update();
            // Turns the computed rectangle back from this widget's coordinates into the control's
            // parent coordinates, the reverse of FindRect.
            QPoint topLeft(r.left, r.top);
            if (w->parentWidget() && w->parentWidget() != this)
                topLeft = w->parentWidget()->mapFrom(this, topLeft);
            w->setGeometry(topLeft.x(), topLeft.y(), r.Width(), r.Height());
        });
    update();
}

void CAnchorDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a minimised window that reports no size keeps its layout: a window that is minimised
    // from the start gets its real size once, and no further resize comes when it is restored.
    if (!window()->isMinimized() || !event->size().isEmpty())
        UpdateLayout(event->size().width(), event->size().height());
}
