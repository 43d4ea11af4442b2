/*
 * A view over the CAN gateway channel field: the radio container is added only when the dialog has
 * that child, each show reads the repository into it, and quitting goes through
 * QuitConfirmingOnOk.
 */
#include "app/CANThroughDlgMgr.h"

#include "app/AppConstants.h"
#include "app/CInterfaceDlgMgr.h"
#include "views/EwRadioCont.h"

CANThroughDlgMgr::CANThroughDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : GwView(dialogName, parent, repository, document)
{
    if (GwCore* channels = child(app::kCanThroughParameter))
        AddCtrlVw(new EwRadioCont(channels));
}

CANThroughDlgMgr::~CANThroughDlgMgr() = default;

int CANThroughDlgMgr::OnShow(GwCore*, GwEvent*, const GwUD&)
{
    lesen();
    return 1;
}

int CANThroughDlgMgr::OnQuit(GwCore* w, GwEvent*, const GwUD&)
{
    return QuitConfirmingOnOk(*this, w);
}
