#pragma once
// CBckgrndDlgMgr: "Show Background", the background curves the device reports, as graphs with
// their coordinate fields; a dialog with the container "SCAN_B" shows the second scan head's curve
// with the same parameter names inside it.

#include "pages/CDlgHandler.h"

class CBckgrndDlgMgr : public CDlgHandler {
public:
    CBckgrndDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CBckgrndDlgMgr() override;

private:
    // The graph on the widget of the container (the dialog when null) with its two coordinates.
    void BindGraph(GwCore* container, const char* graph, const char* xStart, const char* xEnd);
};
