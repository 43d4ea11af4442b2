/*
 * Keeps two child panes beside or above each other with a draggable bar between them, and keeps
 * the bar's position in the settings store. The position is the second (right or bottom) pane's
 * width or height, so a resize moves the bar with the far edge. SplitterMath turns that position
 * into a bar coordinate and pane rectangles. SetVerticalPanes or SetHorizontalPanes must come
 * first: until then the direction is None and resizes, drags and the destructor do nothing. A drag
 * shows a rubber band line, and only the release moves the panes.
 */
#include "imagetransfer/gui/SplitterControl.h"

#include "imagetransfer/base/ProgramSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include <limits>

CSplitterControl::CSplitterControl(int number, const CProgramSettings* settings, QWidget* parent)
    : QWidget(parent), m_nNumber(number), m_pSettings(settings)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

CSplitterControl::~CSplitterControl()
{
    // A default position is not stored: it follows the pane's size at the next start as well.
    if (m_pSettings && m_direction != Direction::None && !IsDefaultPosition())
        m_pSettings->WriteSubInt(SettingsGroup(), SettingsName(), m_nPosition);
}

std::string CSplitterControl::SettingsGroup() const
{
    return std::string(m_direction == Direction::Vertical ? "SplitterPos/init_v" : "SplitterPos/init_h") +
           std::to_string(m_nNumber);
}

const char* CSplitterControl::SettingsName() const
{
    return m_direction == Direction::Vertical ? "VertSplitPos" : "HorizSplitPos";
}

void CSplitterControl::Apply(QWidget* pane, const CAnchorRect& r)
{
    if (pane)
        pane->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

void CSplitterControl::SetPanes(Direction direction, QWidget* first, QWidget* second, int minLow, int minHigh)
{
    m_direction = direction;
    m_first = first;
    m_second = second;
    for (QWidget* pane : {first, second})
        if (pane && pane->parentWidget() != this)
            pane->setParent(this);
    m_nMinLow = minLow;
    m_nMinHigh = minHigh;
    // Without a stored value the position starts at minLow for a vertical bar and at minHigh for a
    // horizontal one.
    const int def = direction == Direction::Vertical ? minLow : minHigh;
    // The int's lowest value marks "nothing stored", so that any stored position, even 0 or a
    // negative one, is taken as it is.
    constexpr int kNone = std::numeric_limits<int>::min();
    const int stored = m_pSettings ? m_pSettings->ReadSubInt(SettingsGroup(), SettingsName(), kNone) : kNone;
    m_bStored = stored != kNone;
    m_nPosition = m_bStored ? stored : def;
    // A new pair of panes drops any earlier default size. A later SetDefaultFirstSize call must
    // set it again.
    m_defaultFirst = nullptr;
    if (m_bFill)
        Fill();
    else
        PlaceFromPosition();
}

void CSplitterControl::SetVerticalPanes(QWidget* left, QWidget* right, int minLeft, int minRight)
{
    SetPanes(Direction::Vertical, left, right, minLeft, minRight);
}

void CSplitterControl::SetHorizontalPanes(QWidget* top, QWidget* bottom, int minTop, int minBottom)
{
    SetPanes(Direction::Horizontal, top, bottom, minTop, minBottom);
}

void CSplitterControl::SetDefaultFirstSize(std::function<int()> size)
{
    // A stored or user-set position always wins over the default size. An empty function would
    // leave IsDefaultPosition false, so it is ignored.
    if (m_bStored || m_direction == Direction::None || !size)
        return;
    m_defaultFirst = std::move(size);
    PositionFromDefault();
    // Runs the resize logic without a real event to place the panes at once. The null event skips
    // the base handler.
    if (!m_bFill)
        resizeEvent(nullptr);
}

void CSplitterControl::PositionFromDefault()
{
    if (!IsDefaultPosition())
        return;
    // The bar's coordinate that leaves the first pane its size, as a stored position.
    const int coordinate = std::max(0, m_defaultFirst()) + splitter::kHalf;
    m_nPosition = m_direction == Direction::Vertical ? splitter::VerticalPositionFromX(coordinate, width())
                                                     : splitter::HorizontalPositionFromY(coordinate, height());
}

void CSplitterControl::PlaceAt(int coordinate)
{
    const splitter::Placement p = m_direction == Direction::Vertical
                                      ? splitter::PlaceVertical(coordinate, width(), height())
                                      : splitter::PlaceHorizontal(coordinate, width(), height());
    // The rectangles are kept for the hit test of the bar and for RestoreVertical and
    // RestoreHorizontal, which rebuild the position from them.
    m_bar = p.bar;
    m_firstRect = p.first;
    m_secondRect = p.second;
    Apply(m_first, p.first);
    Apply(m_second, p.second);
}

void CSplitterControl::PlaceFromPosition()
{
    if (m_direction == Direction::Vertical)
        PlaceAt(splitter::VerticalXFromPosition(m_nPosition, width()));
    else if (m_direction == Direction::Horizontal)
        PlaceAt(splitter::HorizontalYFromPosition(m_nPosition, height()));
}

void CSplitterControl::Fill()
{
    // An empty bar rectangle makes every press miss the bar, so the bar cannot be dragged while
    // one pane fills the area.
    m_bar = {};
    const CAnchorRect all {0, 0, width(), height()};
    // A vertical fill shows only the right pane (MaximizeRight). A horizontal fill shows only the
    // top pane (MaximizeTop).
    if (m_direction == Direction::Vertical) {
        if (m_first)
            m_first->hide();
        Apply(m_second, all);
    } else {
        if (m_second)
            m_second->hide();
        Apply(m_first, all);
    }
}

void CSplitterControl::MaximizeRight()
{
    if (m_direction != Direction::Vertical || m_bFill || !m_second)
        return;
    m_bFill = true;
    Fill();
}

void CSplitterControl::RestoreVertical()
{
    if (m_direction != Direction::Vertical)
        return;
    m_bFill = false;
    if (IsDefaultPosition()) {
        resizeEvent(nullptr);
    } else {
        // Puts the bar back where the left pane ended before the fill. The position becomes the
        // right pane's width from that placement, not the value from before the fill.
        const int x = m_firstRect.right + splitter::kHalf;
        PlaceAt(x);
        m_nPosition = m_secondRect.Width();
    }
    if (m_first)
        m_first->show();
}

void CSplitterControl::MaximizeTop()
{
    if (m_direction != Direction::Horizontal || m_bFill || !m_second)
        return;
    m_bFill = true;
    Fill();
}

void CSplitterControl::RestoreHorizontal()
{
    if (m_direction != Direction::Horizontal)
        return;
    m_bFill = false;
    // An empty rectangle means no placement ever happened, so the earlier position is kept.
    if (m_secondRect.Height() > 0 && m_secondRect.Width() > 0)
        m_nPosition = m_secondRect.Height();
    PlaceFromPosition();
    if (m_second)
        m_second->show();
}

void CSplitterControl::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (m_direction == Direction::None)
        return;
    PositionFromDefault();
    if (m_bFill) {
        Fill();
        return;
    }
    // The stored position stays; only the placement is held to the limits.
    if (m_direction == Direction::Vertical)
        PlaceAt(splitter::Clamp(splitter::VerticalXFromPosition(m_nPosition, width()), 0, width(), m_nMinLow, m_nMinHigh));
    else
        PlaceAt(splitter::Clamp(splitter::HorizontalYFromPosition(m_nPosition, height()), 0, height(), m_nMinLow,
                                m_nMinHigh));
}

int CSplitterControl::ClampedCoordinate(QPoint point) const
{
    return m_direction == Direction::Vertical ? splitter::Clamp(point.x(), 0, width(), m_nMinLow, m_nMinHigh)
                                              : splitter::Clamp(point.y(), 0, height(), m_nMinLow, m_nMinHigh);
}

void CSplitterControl::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Checking the width first makes a press miss when the bar rectangle is empty.
    const bool onBar = m_bar.Width() > 0 && p.x() >= m_bar.left && p.x() < m_bar.right && p.y() >= m_bar.top &&
                       p.y() < m_bar.bottom;
    if (event->button() != Qt::LeftButton || !onBar || m_direction == Direction::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The focus is kept so that Escape can hand it back. The mouse is grabbed so that moves and
    // the release outside the widget still arrive here.
    m_previousFocus = QApplication::focusWidget();
    setFocus();
    grabMouse();
    m_pTracker = new QRubberBand(QRubberBand::Line, this);
    // Places the rubber band line at the clamped press point before it is shown.
    mouseMoveEvent(event);
    m_pTracker->show();
}

void CSplitterControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!m_pTracker) {
        // With no drag running, moves only choose the cursor: a resize cursor over the bar, an
        // arrow elsewhere.
        const bool onBar = p.x() >= m_bar.left && p.x() < m_bar.right && p.y() >= m_bar.top && p.y() < m_bar.bottom;
        setCursor(!onBar ? Qt::ArrowCursor : m_direction == Direction::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        return;
    }
    const int c = ClampedCoordinate(p);
    if (m_direction == Direction::Vertical)
        m_pTracker->setGeometry(c - splitter::kHalf, 0, splitter::kThickness, height());
    else
        m_pTracker->setGeometry(0, c - splitter::kHalf, width(), splitter::kThickness);
}

void CSplitterControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pTracker) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int c = ClampedCoordinate(event->position().toPoint());
    // The tracker must be gone before PlaceAt, so that IsDragging is false once the panes move.
    EndDrag();
    m_defaultFirst = nullptr;  // the user's position from now on, kept and stored
    m_bStored = true;
    PlaceAt(c);
    m_nPosition = m_direction == Direction::Vertical ? splitter::VerticalPositionFromX(c, width())
                                                     : splitter::HorizontalPositionFromY(c, height());
}

void CSplitterControl::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the drag and leaves the panes and the position as they were.
    if (m_pTracker && event->key() == Qt::Key_Escape) {
        EndDrag();
        if (m_previousFocus)
            m_previousFocus->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CSplitterControl::EndDrag()
{
    // Deleting the rubber band and nulling the pointer ends the drag; mouse moves then only set
    // the cursor again.
    delete m_pTracker;
    m_pTracker = nullptr;
    releaseMouse();
}
