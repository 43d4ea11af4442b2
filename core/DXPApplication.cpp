/*
 * Keeps the program's one application object reachable through a static pointer, with two fixed
 * tables of telegram callbacks (received and sent) that the static dispatchers scan in slot order.
 * A callback enters the first empty slot, at most once per table; a full table refuses it and
 * counts the refusal. The current connection and the deleter for it are static, so
 * CleanupOnException can delete a remembered connection even when no application object exists.
 */
#include "core/DXPApplication.h"

#include <QtGlobal>

DXPApplication* DXPApplication::s_pInstance = nullptr;
CDevConnection* DXPApplication::m_pcoConnection = nullptr;
DXPConnectionDeleter DXPApplication::s_pfnDeleteConnection = nullptr;

DXPApplication::DXPApplication()
{
    s_pInstance = this;
    // Constructing an application forgets any connection remembered before it.
    m_pcoConnection = nullptr;
}

DXPApplication::~DXPApplication()
{
    // An older object destroyed after a newer one took its place must not clear the newer pointer.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void DXPApplication::InitApplication()
{
    m_aReceive.fill(nullptr);
    m_aSend.fill(nullptr);
}

bool DXPApplication::Add(Slots& entries, DXPTelegramCallback callback)
{
    if (!callback)
        return false;
    // Registered once only: the monitors add their pair every time their window is shown, and a
    // second entry would deliver every telegram twice.
    for (DXPTelegramCallback held : entries)
        if (held == callback)
            return true;
    // The first empty slot wins: with slots [A, empty, B], adding C fills the second slot, so
    // dispatch calls A, C, B.
    for (DXPTelegramCallback& slot : entries) {
        if (!slot) {
            slot = callback;
            return true;
        }
    }
    // Only refusals of a full table are counted; a null callback returned false above without
    // counting.
    ++m_nRefused;
    qWarning("DXPApplication: all %d callback entries are taken; a telegram callback was refused",
             core::kCallbackSlots);
    return false;
}

bool DXPApplication::Remove(Slots& entries, DXPTelegramCallback callback)
{
    for (DXPTelegramCallback& slot : entries) {
        // The null test keeps Remove(nullptr) from matching an empty slot, so it returns false.
        if (slot && slot == callback) {
            slot = nullptr;
            return true;
        }
    }
    return false;
}

bool DXPApplication::AddReceive_CB(DXPTelegramCallback callback)
{
    return Add(m_aReceive, callback);
}

bool DXPApplication::RemoveReceive_CB(DXPTelegramCallback callback)
{
    return Remove(m_aReceive, callback);
}

bool DXPApplication::AddSend_CB(DXPTelegramCallback callback)
{
    return Add(m_aSend, callback);
}

bool DXPApplication::RemoveSend_CB(DXPTelegramCallback callback)
{
    return Remove(m_aSend, callback);
}

int DXPApplication::Dispatch(Slots DXPApplication::*entries, const GwString& telegram)
{
    if (!s_pInstance)
        return 0;
    int called = 0;
    // Callbacks may add or remove callbacks (or end the application) while the scan runs: each
    // slot is read afresh when the scan reaches it.
    for (size_t i = 0; i < core::kCallbackSlots && s_pInstance; ++i) {
        // The slot is read through s_pInstance on every step: a callback removed from a later slot
        // is not called, one added to a later slot is called in this same scan, and the loop stops
        // if the application is destroyed.
        const DXPTelegramCallback callback = (s_pInstance->*entries)[i];
        if (callback) {
            callback(telegram);
            ++called;
        }
    }
    return called;
}

int DXPApplication::DispatchReceive_CB(const GwString& telegram)
{
    return Dispatch(&DXPApplication::m_aReceive, telegram);
}

int DXPApplication::DispatchSend_CB(const GwString& telegram)
{
    return Dispatch(&DXPApplication::m_aSend, telegram);
}

void DXPApplication::TellConnection(CDevConnection* connection)
{
    m_pcoConnection = connection;
}

void DXPApplication::ForgetConnection(CDevConnection* connection)
{
    // Only the remembered connection clears the entry, so an old connection dying after a newer
    // one announced itself leaves the newer one in place.
    if (m_pcoConnection == connection)
        m_pcoConnection = nullptr;
}

void DXPApplication::SetConnectionDeleter(DXPConnectionDeleter deleter)
{
    s_pfnDeleteConnection = deleter;
}

void DXPApplication::CleanupOnException()
{
    if (s_pInstance)
        s_pInstance->_CleanupOnException();
    CDevConnection* connection = m_pcoConnection;
    // Forgotten before deleting, so a deleted connection's own ForgetConnection finds nothing to
    // clear. Without a deleter the connection is only forgotten.
    m_pcoConnection = nullptr;
    if (connection && s_pfnDeleteConnection)
        s_pfnDeleteConnection(connection);
}

DXPPopupCallback DXPApplication::OpenPopup_CB()
{
    return s_pInstance ? s_pInstance->GetOpenPopupCallback() : nullptr;
}
