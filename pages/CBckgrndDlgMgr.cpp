/*
 * Binds the background page's parameters to views: each graph gets its two coordinate widgets, on
 * the dialog itself and again inside the container "SCAN_B" when the dialog has one. A second
 * graph "BGV" uses "BGC" and "BGD", and "AFZ" is bound as a millimetre field.
 */
#include "pages/CBckgrndDlgMgr.h"

#include "views/EwGraph.h"
#include "views/EwScaledCtrlVw.h"

CBckgrndDlgMgr::CBckgrndDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                               GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    GwCore* own = dialog();
    BindEach<EwCtrlVw>({"BGA", "BGB"});
    BindGraph(own, "BGW", "BGA", "BGB");
    if (GwCore* second = child("SCAN_B")) {
        BindIn<EwCtrlVw>(second, "BGA");
        BindIn<EwCtrlVw>(second, "BGB");
        BindGraph(second, "BGW", "BGA", "BGB");
    }
    BindEach<EwCtrlVw>({"BGC", "BGD"});
    BindGraph(own, "BGV", "BGC", "BGD");
    BindMillimetres("AFZ");
}

CBckgrndDlgMgr::~CBckgrndDlgMgr() = default;

void CBckgrndDlgMgr::BindGraph(GwCore* container, const char* graph, const char* xStart, const char* xEnd)
{
    if (!container)
        return;
    // A missing coordinate field is passed as none: the graph then spreads over its default range.
    BindIn<EwGraph>(container, graph, container->child(xStart), container->child(xEnd), 1.0, 0.1, 1.0, 2.54, "mm",
                    "inch", 2, false, false);
}
