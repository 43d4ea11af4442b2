#pragma once
// A window that divides its area into two panes beside or above each other; the user drags the bar
// between them and the settings store keeps its position ("SplitterPos/init_v<n>" or "init_h<n>").

#include "imagetransfer/gui/SplitterMath.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CProgramSettings;
class QRubberBand;

class CSplitterControl : public QWidget {
    Q_OBJECT
public:
    enum class Direction { None, Vertical, Horizontal };

    // The number names the splitter in the settings store; the settings may be null (nothing kept).
    CSplitterControl(int number, const CProgramSettings* settings, QWidget* parent = nullptr);
    ~CSplitterControl() override;

    void SetVerticalPanes(QWidget* left, QWidget* right, int minLeft, int minRight);
    // Without a stored position the left or top pane keeps the size this gives (asked at each
    // placement, so that it follows fonts and columns), whatever the splitter's, and the other pane
    // takes the rest, until the user moves the bar; only a moved bar is stored.
    void SetDefaultFirstSize(std::function<int()> size);
    void SetHorizontalPanes(QWidget* top, QWidget* bottom, int minTop, int minBottom);
    void MaximizeRight();
    void RestoreVertical();
    void MaximizeTop();
    void RestoreHorizontal();

    Direction GetDirection() const { return m_direction; }
    int GetPosition() const { return m_nPosition; }
    bool IsFilled() const { return m_bFill; }
    CAnchorRect BarRect() const { return m_bar; }
    bool IsDragging() const { return m_pTracker != nullptr; }
    // The position is the default one (not stored, not moved by the user).
    bool IsDefaultPosition() const { return static_cast<bool>(m_defaultFirst); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetPanes(Direction direction, QWidget* first, QWidget* second, int minLow, int minHigh);
    void PlaceAt(int coordinate);
    void PlaceFromPosition();
    void PositionFromDefault();
    void Fill();
    int ClampedCoordinate(QPoint point) const;
    void EndDrag();
    std::string SettingsGroup() const;
    const char* SettingsName() const;
    static void Apply(QWidget* pane, const CAnchorRect& r);

    int m_nNumber;
    const CProgramSettings* m_pSettings;
    Direction m_direction = Direction::None;
    QPointer<QWidget> m_first, m_second;
    int m_nMinLow = 0, m_nMinHigh = 0;
    int m_nPosition = 0;
    bool m_bStored = false;    // the position came from the settings or the user
    std::function<int()> m_defaultFirst;  // the first pane's size while the position is the default one
    bool m_bFill = false;
    CAnchorRect m_bar, m_firstRect, m_secondRect;
    QRubberBand* m_pTracker = nullptr;
    QPointer<QWidget> m_previousFocus;
};
