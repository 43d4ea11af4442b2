/*
 * Single-selection list in which each item stores its text colour as its foreground brush.
 * AddString returns the new row's index. ItemColor returns an invalid QColor for a row that does
 * not exist.
 */
#include "imagetransfer/gui/ColorListBox.h"

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int CColorListBox::AddString(const QString& text, const QColor& color)
{
    auto* item = new QListWidgetItem(text, this);
    item->setForeground(color);
    return count() - 1;
}

QColor CColorListBox::ItemColor(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->foreground().color() : QColor();
}
