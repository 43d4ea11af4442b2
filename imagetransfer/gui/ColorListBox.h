#pragma once
// A list whose lines each carry the colour of their text; a selected line shows in the highlight
// text colour.

#include <QListWidget>

class CColorListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CColorListBox(QWidget* parent = nullptr);
    int AddString(const QString& text, const QColor& color);
    QColor ItemColor(int index) const;
};
