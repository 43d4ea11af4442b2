#include "imagetransfer/gui/ElidedLabel.h"

#include <QFontMetrics>

#include <algorithm>

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void CElidedLabel::SetFullText(const QString& text)
{
    if (text == m_sFull && !text.isEmpty())
        return;
    m_sFull = text;
    // The tip holds the whole text also when it fits: an operator copies paths from there.
    setToolTip(text.trimmed().isEmpty() ? QString() : text);
    Elide();
    updateGeometry();
}

QSize CElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QSize CElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_sFull) + 2 * margin() + 2 * frameWidth(), QLabel::sizeHint().height()};
}

void CElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void CElidedLabel::Elide()
{
    const int room = std::max(0, contentsRect().width() - 2 * margin());
    const QFontMetrics metrics = fontMetrics();
    QString shown = metrics.elidedText(m_sFull, Qt::ElideMiddle, room);
    // The cut is laid out in fractions of a pixel, a label's advance is rounded: a cut a pixel too
    // wide would lose its last letter at the edge.
    for (int less = 1; less <= 4 && metrics.horizontalAdvance(shown) > room; ++less)
        shown = metrics.elidedText(m_sFull, Qt::ElideMiddle, std::max(0, room - less));
    if (shown != text())
        setText(shown);
}
