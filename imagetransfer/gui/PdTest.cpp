/*
 * Test helpers that drive the event loop: a modal is answered from a polling timer, since its own
 * loop blocks the caller, and waits run the loop until a condition holds.
 */
#include "imagetransfer/gui/PdTest.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace pdtest {

void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    auto handler = std::make_shared<std::function<void(QWidget*)>>(std::move(answer));
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handler] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // The timer stops before the handler runs, since the handler may close this modal or open
        // another, so only one answer is given.
        poll->stop();
        poll->deleteLater();
        (*handler)(modal);
    });
    poll->start();
}

void PressInNextMessageBox(const QString& buttonText, QString* seenText)
{
    AnswerNextModal([buttonText, seenText](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        if (seenText)
            *seenText = box->text();
        for (QAbstractButton* button : box->buttons()) {
            // Ampersands are removed on both sides and case is ignored, so "Yes" matches "&Yes"; a
            // box with no match is closed.
            if (button->text().remove('&').contains(QString(buttonText).remove('&'), Qt::CaseInsensitive)) {
                button->click();
                return;
            }
        }
        box->close();
    });
}

bool GrabPng(QWidget* widget, const QString& path)
{
    return widget->grab().save(path, "PNG");
}

bool ProcessUntil(const std::function<bool()>& done, int boundMs)
{
    // A tick wakes the loop for conditions that other threads change without posting an event.
    QTimer tick;
    tick.start(10);
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    // done() is asked once more, so a condition that turns true as the bound passes still counts.
    return done();
}

}  // namespace pdtest
