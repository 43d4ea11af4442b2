#pragma once
// Base of PictureDrop's resizable windows: its controls are named "ctl<id>", and every size change
// (not a minimise) places the ones its anchor map lists.

#include "imagetransfer/gui/AnchorLayout.h"

#include <QWidget>

class CAnchorDialog : public QWidget {
    Q_OBJECT
public:
    explicit CAnchorDialog(QWidget* parent = nullptr);

    // The class's map, ending with (-1, 0). The base holds only the end entry.
    virtual const CAnchorEntry* GetAnchorMap() const;
    // Records the layout from the controls' positions now; with useMinimumSize the window cannot be
    // made smaller than it is.
    void InitLayout(bool useMinimumSize);
    void UpdateLayout(int cx, int cy);
    void SetMinimumTrackingSize(int width, int height);

    QWidget* Control(int id) const;
    static QString ControlName(int id) { return QStringLiteral("ctl%1").arg(id); }
    const AnchorLayout& Layout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool FindRect(int id, CAnchorRect& rect) const;

    AnchorLayout m_layout;
};
