#pragma once
// CProjectPause: one transfer of a tool window inside a controller project's network pause. The
// window keeps its member's channel open for as long as it is open, and the controller takes "O3"
// and "O1" only with that channel closed: the pause closes the channel, pauses the network and
// opens the channel again; its end does the same around the resume. Outside a controller project
// it does nothing.

#include "tools/TransferScope.h"

class CDeviceDoc;

class CProjectPause : public tools::TransferScope {
public:
    explicit CProjectPause(CDeviceDoc& document);
    ~CProjectPause() override;
    CProjectPause(const CProjectPause&) = delete;
    CProjectPause& operator=(const CProjectPause&) = delete;

    // A maker of pauses for the windows of this document.
    static tools::TransferScopes For(CDeviceDoc& document);

private:
    CDeviceDoc& m_rDocument;
    bool m_bPaused = false;
};
