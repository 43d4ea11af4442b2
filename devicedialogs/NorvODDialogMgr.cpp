#include "devicedialogs/NorvODDialogMgr.h"

#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "kit/GwCore.h"

namespace {

// The value widgets the dialog may hold; each shows the parameter of its name.
constexpr const char* kValueWidgets[] = {
    "IDv", "IDv00", "IDv01", "IDv02", "IDa", "IDa00", "IDa01", "IDa02", "IDt", "IDs", "IDn",
    "IDf", "IDd",   "IDq",   "TXu",   "DDt", "DDc",   "DDo",   "DDa",   "DDi", "DDg", "HDt",
    "HDl", "CNh",   "CNs",   "CCc",   "CCg", "CCx",   "CCm",   "CCn",   "CCy", "CCt"};

constexpr const char* kOperatingDataQuery = "4?";

}  // namespace

NorvODDialogMgr::NorvODDialogMgr(EwRepository* repository, const GwString& dialogName, GwCore* parent,
                                 CDevRepoIf* device)
    : GwView(dialogName.c_str(), parent, repository, nullptr), m_pDevice(device)
{
    BindValueWidgets();
}

NorvODDialogMgr::~NorvODDialogMgr() = default;

void NorvODDialogMgr::BindValueWidgets()
{
    for (const char* name : kValueWidgets)
        if (GwCore* widget = child(name)) {
            widget->set_editable(false);
            AddCtrlVw(new EwCtrlVw(widget));
        }
}

void NorvODDialogMgr::SetOnline(bool online)
{
    m_bOnline = online;
    ShowChild("LBL_ONLINE", online ? 1 : 0);
    ShowChild("LBL_OFFLINE", online ? 0 : 1);
}

bool NorvODDialogMgr::UploadData()
{
    if (!m_pDevice || !m_pRepository)
        return false;
    return m_pDevice->UploadEntireParameterSetWithQuery2Repo(nullptr, m_pRepository, kOperatingDataQuery, 0);
}

int NorvODDialogMgr::OnShow(GwCore* w, GwEvent* e, const GwUD& ud)
{
    if (m_bOnline)
        UploadData();
    return GwView::OnShow(w, e, ud);
}
