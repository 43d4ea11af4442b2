#pragma once
// Decides when the server may end: a fixed time after the number of connection objects has
// dropped to zero with none created since. It also runs from start-up, so that a server
// started for a client that then never asked for an object does not stay for ever.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace fanlink {

class CLifetimeMonitor : public QObject {
    Q_OBJECT
public:
    explicit CLifetimeMonitor(std::chrono::milliseconds idleLimit, QObject* parent = nullptr);

public Q_SLOTS:
    void setObjectCount(qulonglong count);

Q_SIGNALS:
    void idleExpired();

private:
    QTimer m_timer;
};

}  // namespace fanlink
