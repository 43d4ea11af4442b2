#pragma once
// The pull clients: one FTP client per account that fetches its camera's images itself. They run
// under ids of their own, above every server connection's, and are kept by lower-case account name.

#include "imagetransfer/base/ServerNotifier.h"
#include "imagetransfer/base/User.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

class CFTPClientThread;

class CPullClients : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstClientId = 1000000;

    explicit CPullClients(CEventQueue& queue, QObject* parent = nullptr);
    ~CPullClients() override;

    bool Has(const std::string& accountName) const;
    // Replaces a running client of the account; an account without folders gets none.
    void Start(const CUser& account, bool discardReceivedData);
    void Stop(const std::string& accountName);
    // At closing: no page hears of these stops.
    void StopAll();

signals:
    void clientStarted(int connectionId, const std::string& accountName, const std::string& cameraAddress);
    void clientStopped(int connectionId);

private:
    CEventQueue& m_queue;
    std::map<std::string, std::unique_ptr<CFTPClientThread>> m_clients;
    int m_nNextId = kFirstClientId;
};
