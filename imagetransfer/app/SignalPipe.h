#pragma once
// SIGTERM and SIGINT reach the window through a socket pair, outside the signal handler: the handler
// only writes a byte, the window's event loop reads it and asks for the closing sequence.

#include <QObject>

class QSocketNotifier;

class CSignalPipe : public QObject {
    Q_OBJECT
public:
    explicit CSignalPipe(QObject* parent = nullptr);
    // Gives the signals back to their default handling.
    ~CSignalPipe() override;

    // False when another pipe is installed already or no socket pair could be made.
    bool Install();

signals:
    void stopRequested();

private:
    QSocketNotifier* m_pNotifier = nullptr;
};
