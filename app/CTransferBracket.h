#pragma once
// CTransferBracket: what every transfer of the document with the device runs inside. Opening it
// initialises the device interface on the document's connection in an operating mode, marks a
// controller project's transfer ("O3") and opens the channel of the transfer (the CAN gateway or
// the project member's channel). Closing it - at the latest when it goes out of scope, so every way
// out of a transfer undoes it - brings the device back into operation ("11") when the transfer
// changed its mode, closes the channel and ends the project's mark ("O1"), in that order.

#include "kit/GwString.h"

class CDeviceDoc;

class CTransferBracket {
public:
    // Whether a device that cannot be initialised in operation ("11") is reported.
    enum class Report { Failure, Quiet };
    // Whether the bracket marks a controller project's transfer: a tool window that stays open
    // marks each of its transfers instead (CProjectPause), so the network is not paused meanwhile.
    enum class Mark { Project, EachTransfer };

    // Mode "11": a failed initialisation is reported (SetupInfos 83) unless asked to stay quiet.
    // Any other mode (the operating-data mode "14") is entered quietly and left for "11" when the
    // bracket closes.
    explicit CTransferBracket(CDeviceDoc& document, const GwString& mode = "11", Report report = Report::Failure,
                              Mark mark = Mark::Project);
    ~CTransferBracket();
    CTransferBracket(const CTransferBracket&) = delete;
    CTransferBracket& operator=(const CTransferBracket&) = delete;

    // Whether the device was initialised (the channel may still have failed).
    bool IsOnline() const { return m_bOnline; }
    // Whether the device was initialised and the channel opened: the transfer may run.
    bool IsOpen() const { return m_bOpen; }
    // Whether the device was initialised but its channel did not open (nothing may run then).
    bool ChannelFailed() const { return m_bChannelFailed; }

    // The device into a mode of the transfer ("13"); it goes back into "11" when the bracket closes.
    bool EnterMode(const GwString& mode);

    // Undoes what was opened, in reverse order; a second call does nothing.
    void Close();

private:
    CDeviceDoc& m_rDocument;
    bool m_bOnline = false;
    bool m_bOpen = false;
    bool m_bMarked = false;
    bool m_bChannelOpen = false;
    bool m_bChannelFailed = false;
};
