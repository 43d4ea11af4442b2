/*
 * Keeps one running FTP client thread per account, keyed by the lower-cased account name, so names
 * that differ only in case share one slot. Start replaces an existing client and numbers each new
 * one from a counter that grows on every attempt. It announces a client only once it has started,
 * Stop announces and stops one, and StopAll stops all without a signal.
 */
#include "imagetransfer/app/PullClients.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/server/ftpclient/FTPClientThread.h"

CPullClients::CPullClients(CEventQueue& queue, QObject* parent) : QObject(parent), m_queue(queue) {}

CPullClients::~CPullClients()
{
    StopAll();
}

bool CPullClients::Has(const std::string& accountName) const
{
    return m_clients.count(ToLower(accountName)) != 0;
}

void CPullClients::Start(const CUser& account, bool discardReceivedData)
{
    if (account.m_directories.empty())
        return;
    Stop(account.m_sName);
    auto client = CFTPClientThread::CreateForAccount(account, &m_queue);
    client->SetDiscardReceivedData(discardReceivedData);
    client->SetConnectionId(m_nNextId++);
    // A client that fails to start is dropped here, and its id stays used.
    if (!client->Start())
        return;
    emit clientStarted(client->GetConnectionId(), account.m_sName, account.m_sCameraAddress);
    m_clients[ToLower(account.m_sName)] = std::move(client);
}

void CPullClients::Stop(const std::string& accountName)
{
    const auto it = m_clients.find(ToLower(accountName));
    if (it == m_clients.end())
        return;
    emit clientStopped(it->second->GetConnectionId());
    // Every wait of the client is bounded, so the stop is too.
    it->second->Stop();
    m_clients.erase(it);
}

void CPullClients::StopAll()
{
    for (auto& [name, client] : m_clients)
        client->Stop();
    m_clients.clear();
}
