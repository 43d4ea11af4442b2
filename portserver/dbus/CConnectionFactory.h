#pragma once
// Creates one connection object per request and keeps it until its client releases it or
// leaves the bus. A client that dies holds no port: its objects go the moment its bus name does.

#include "portserver/dbus/CConnectionObject.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>

#include <map>
#include <memory>
#include <vector>

class QDBusServiceWatcher;

namespace fanlink {

class CPortTable;

class CConnectionFactory : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norv.Fanlink.Factory")
public:
    CConnectionFactory(CPortTable& table, const QDBusConnection& bus);
    ~CConnectionFactory() override;

    size_t objectCount() const { return m_objects.size(); }

public Q_SLOTS:
    QDBusObjectPath CreateConnection(const QDBusMessage& message);

Q_SIGNALS:
    void objectCountChanged(qulonglong count);

private:
    bool sameUser(const QString& client) const;
    void watch(const QString& client);
    void release(const QString& path);
    void releaseAllOf(const QString& client);
    void dropRetired();

    CPortTable& m_table;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher;
    std::map<QString, std::unique_ptr<CConnectionObject>> m_objects;
    // Released objects wait here until the call that released them has returned.
    std::vector<std::unique_ptr<CConnectionObject>> m_retired;
    quint64 m_nextId = 1;
};

}  // namespace fanlink
