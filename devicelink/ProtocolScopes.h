#pragma once
// Scopes the device interface holds while it talks to a device: a request time-out, the wait
// cursor, the non-modal information box. Each puts things back on every exit.

#include "core/ErrorHandler.h"
#include "devicelink/CDevConnection.h"
#include "kit/GwMessageBox.h"

#include <cstdint>

namespace protocol {

// The request time-out for the life of the scope; the previous one comes back afterwards.
class TimeoutScope {
public:
    explicit TimeoutScope(std::uint32_t ms) : m_uSaved(CDevConnection::SetTimeout(ms)) {}
    ~TimeoutScope() { CDevConnection::SetTimeout(m_uSaved); }
    TimeoutScope(const TimeoutScope&) = delete;
    TimeoutScope& operator=(const TimeoutScope&) = delete;

private:
    std::uint32_t m_uSaved;
};

class WaitCursor {
public:
    WaitCursor() { ErrorHandler::set_wait(); }
    ~WaitCursor() { ErrorHandler::destroy_wait(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The information box with a numbered warning, or a text, while the scope runs (or until close()).
class InfoBox {
public:
    explicit InfoBox(unsigned warningNumber) : m_pBox(ErrorHandler::info_msg(ErrorHandler::warning(warningNumber))) {}
    explicit InfoBox(const GwString& text) : m_pBox(ErrorHandler::info_msg(text)) {}
    ~InfoBox() { close(); }
    InfoBox(const InfoBox&) = delete;
    InfoBox& operator=(const InfoBox&) = delete;
    // The box shows another text (the same box: there is one).
    void show(const GwString& text) { m_pBox = ErrorHandler::info_msg(text); }
    void close()
    {
        if (m_pBox)
            ErrorHandler::msgbox_destroy(m_pBox);
        m_pBox = nullptr;
    }

private:
    GwMessageBox* m_pBox;
};

}  // namespace protocol
