#include "app/CANThroughDlgMgr.h"

#include "app/AppConstants.h"
#include "kit/GwCore.h"
#include "views/EwRadioCont.h"

CANThroughDlgMgr::CANThroughDlgMgr(EwRepository* repository, const char* dialogName, CDeviceDoc* document,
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
    int result = app::kAnswerCancel;
    if (w && w->id() == "ID_OK") {
        speichern();
        result = app::kAnswerOk;
    }
    if (GwCore* d = dialog()) {
        d->set_result(result);
        d->hide();
    }
    return 1;
}
