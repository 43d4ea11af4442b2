#pragma once
// Whether a widget shows its whole text in the font the kit gives it: the measure every test of
// dialog and page texts shares.

#include "kit/GwCore.h"
#include "kit/GwKind.h"
#include "kit/GwQt.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <string>

namespace apptest {

inline constexpr int kButtonPadding = 12;  // the frame and margins of a push button around its text
inline constexpr int kLabelSlack = 2;      // a label may touch its border

inline QString withoutMnemonics(const GwString& text)
{
    QString shown = GwToQString(text);
    shown.replace("&&", "\x01");
    shown.remove('&');
    shown.replace("\x01", "&");
    return shown;
}

// What does not fit in one widget, empty when all does.
inline std::string misfit(GwCore* c)
{
    QWidget* w = c->widget();
    const GwString text = c->text();
    if (!w || text.isEmpty())
        return {};
    const GwRectangle r = c->rectangle();
    if (r.width == 0 && r.height == 0)
        return {};  // a text holder of the program, never shown
    const QString shown = withoutMnemonics(text);
    const QFontMetrics metrics(w->font());
    const QSize needed = metrics.size(0, shown);
    int width = needed.width();
    int height = needed.height();
    if (auto* label = qobject_cast<QLabel*>(w); label && c->is_a(GwKind::Label)) {
        if (label->wordWrap()) {
            // Broken at word ends: the widest word must fit, and all lines the height.
            width = 0;
            for (const QString& word : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                width = std::max(width, metrics.horizontalAdvance(word));
            height = metrics.boundingRect(QRect(0, 0, r.width, 10000), Qt::TextWordWrap, shown).height();
        }
        width -= kLabelSlack;
        height -= kLabelSlack;
    } else if (c->is_a(GwKind::Button)) {
        width += kButtonPadding;
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        width = box->sizeHint().width();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        width = radio->sizeHint().width();
    } else {
        return {};
    }
    if (width <= r.width && (c->is_a(GwKind::Button) || height <= r.height))
        return {};
    return c->id().str() + " needs " + std::to_string(width) + "x" + std::to_string(height) + ", has " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + " (\"" + shown.toStdString() + "\")";
}

}  // namespace apptest
