#pragma once
// The area of a tab page: it shows what the page holds at its own size and scrolls it when the
// tab is smaller (internal to the kit).

#include <QScrollArea>

class GwPageArea : public QScrollArea {
public:
    explicit GwPageArea(QWidget* parent);

    // The widget the page's children live in.
    QWidget* content() const { return widget(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The content as large as the children's extent from its top-left corner, so that nothing
    // is cut off and the scroll bars reach every part.
    void fitContent();

    bool m_bFitting = false;
};
