#pragma once
// A one-line label for texts that may be longer than the room it has (a path at the window's edge):
// it shows its text cut in the middle, so that both the folder's start and the file's name stay in
// view, keeps the whole text in its tool tip, and cuts again whenever its width changes. It asks for
// no width of its own, so a long text never widens the window.

#include <QLabel>

class CElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return m_sFull; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString m_sFull;
};
