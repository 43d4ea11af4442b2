/*
 * Makes a non-resizing scroll area whose content widget keeps the size of its children's extent.
 * The content widget, and every widget child added to it, report to the event filter. A child
 * being added or removed, moved, resized, shown or hidden makes fitContent resize the content, and
 * the scroll bars follow from that size.
 */
#include "kit/GwPageArea.h"

#include <QChildEvent>
#include <QEvent>

#include <algorithm>

GwPageArea::GwPageArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Without widget resizing, the content keeps the size that fitContent gives it, and the area
    // scrolls when the tab is smaller.
    setWidgetResizable(false);
    setWidget(new QWidget);  // check-source: allow raw-owner (the scroll area owns its widget)
    widget()->installEventFilter(this);
}

bool GwPageArea::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        if (watched == widget()) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
                child && event->type() == QEvent::ChildAdded)
                child->installEventFilter(this);
            fitContent();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched != widget())
            fitContent();
        break;
    default:
        break;
    }
    // Events are only watched and never consumed.
    return QScrollArea::eventFilter(watched, event);
}

void GwPageArea::fitContent()
{
    QWidget* content = widget();
    // m_bFitting stops fitContent from running again while it is still resizing.
    if (!content || m_bFitting)
        return;
    m_bFitting = true;
    int right = 0;
    int bottom = 0;
    for (QObject* object : content->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows and explicitly hidden children take no space. Children that are not shown yet
        // but were never hidden still count.
        if (!child || child->isWindow() || (child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden()))
            continue;
        // QRect::right() is x + width − 1. A child at (10, 20) sized 100×30 therefore gives 110
        // and 50.
        right = std::max(right, child->geometry().right() + 1);
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    if (content->size() != QSize(right, bottom))
        content->resize(right, bottom);
    m_bFitting = false;
}
