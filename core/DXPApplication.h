#pragma once
// DXPApplication: base of the program's one application object. Connections hand every received
// and sent telegram to the two static dispatchers, which pass it on to the callbacks registered at
// that moment. The object also remembers the current connection so that an unexpected error can
// release the port before the program ends.

#include "core/CoreConstants.h"
#include "kit/GwFuncDesc.h"
#include "kit/GwString.h"

#include <array>

class CDevConnection;

// A telegram callback; its result is ignored.
using DXPTelegramCallback = int (*)(const GwString& telegram);
// Deletes a connection; the device layer supplies it because only it knows the connection class.
using DXPConnectionDeleter = void (*)(CDevConnection* connection);
// The kit event callback with which views open a context menu.
using DXPPopupCallback = GwCallbackFunc;

class DXPApplication {
public:
    virtual ~DXPApplication();
    DXPApplication(const DXPApplication&) = delete;
    DXPApplication& operator=(const DXPApplication&) = delete;

    static DXPApplication* Instance() { return s_pInstance; }

    // Clears all callback entries.
    void InitApplication();

    // A callback is held at most once: adding one that is already registered changes nothing and
    // succeeds. False when all entries hold other callbacks (or the callback is null).
    bool AddReceive_CB(DXPTelegramCallback callback);
    bool RemoveReceive_CB(DXPTelegramCallback callback);
    bool AddSend_CB(DXPTelegramCallback callback);
    bool RemoveSend_CB(DXPTelegramCallback callback);
    // Callbacks whose add was refused because the table was full (a full table is a fault of the
    // program, so it is counted rather than silently dropped).
    int RefusedCallbacks() const { return m_nRefused; }

    // Call every registered callback in slot order; the number called (0 without an application).
    static int DispatchReceive_CB(const GwString& telegram);
    static int DispatchSend_CB(const GwString& telegram);

    // The connection's constructor announces itself; its destructor withdraws itself, so a
    // connection that is gone is never remembered.
    static void TellConnection(CDevConnection* connection);
    static void ForgetConnection(CDevConnection* connection);
    static CDevConnection* Connection() { return m_pcoConnection; }
    // The device layer registers how a connection is deleted (normally `delete connection`).
    static void SetConnectionDeleter(DXPConnectionDeleter deleter);

    // After an unexpected error: the derived clean-up, then the remembered connection is deleted
    // (which closes the link and releases the port) and forgotten.
    static void CleanupOnException();

    static DXPPopupCallback OpenPopup_CB();

protected:
    DXPApplication();

    virtual DXPPopupCallback GetOpenPopupCallback() = 0;
    virtual void _CleanupOnException() {}

private:
    using Slots = std::array<DXPTelegramCallback, core::kCallbackSlots>;

    bool Add(Slots& entries, DXPTelegramCallback callback);
    static bool Remove(Slots& entries, DXPTelegramCallback callback);
    static int Dispatch(Slots DXPApplication::*entries, const GwString& telegram);

    Slots m_aReceive{};
    Slots m_aSend{};
    int m_nRefused = 0;

    static DXPApplication* s_pInstance;
    static CDevConnection* m_pcoConnection;
    static DXPConnectionDeleter s_pfnDeleteConnection;
};
