// check-source: allow raw-owner in this file (the control views go straight into the dialog's own list, which
// owns them)
#include "app/CInterfaceDlgMgr.h"

#include "app/AppConstants.h"
#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "platform/SerialPorts.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

namespace {

enum class Kind { Radio, Combo, DotList, Plain, Toggle };

struct Binding {
    const char* name;
    Kind kind;
};

// The dialog's children, each bound to the static repository's parameter of its name.
constexpr Binding kBindings[] = {
    {"INTERFACESELECTION", Kind::Radio}, {"COMID", Kind::Combo},       {"COMPARBAUDRATE", Kind::Combo},
    {"COMPARPARITY", Kind::Combo},       {"COMPARDATABITS", Kind::Combo}, {"COMPARSTOPBITS", Kind::Combo},
    {"IPADRESS", Kind::DotList},         {"IPPORT", Kind::Plain},     {"FRAMEStartRx", Kind::Plain},
    {"FRAMEStopRx", Kind::Plain},        {"FRAMEStartTx", Kind::Plain}, {"FRAMEStopTx", Kind::Plain},
    {"IPNotFramed", Kind::Toggle},
};

EwCtrlVw* newControlView(Kind kind, GwCore* widget)
{
    switch (kind) {
    case Kind::Radio:
        return new EwRadioCont(widget);
    case Kind::Combo:
        return new EwComboBox(widget);
    case Kind::DotList:
        return new EwDotListCont(widget);
    case Kind::Toggle:
        return new EwToggle(widget);
    case Kind::Plain:
        break;
    }
    return new EwCtrlVw(widget);
}

}  // namespace

CInterfaceDlgMgr::CInterfaceDlgMgr(EwRepository* repository, const char* dialogName, GwCore* parent)
    : GwView(dialogName, parent, repository, nullptr)
{
    BindControls();
    AddItems(repository);
}

CInterfaceDlgMgr::~CInterfaceDlgMgr() = default;

void CInterfaceDlgMgr::BindControls()
{
    for (const Binding& binding : kBindings)
        if (GwCore* widget = child(binding.name))
            AddCtrlVw(newControlView(binding.kind, widget));
}

void CInterfaceDlgMgr::FillPortList()
{
    GwCore* port = child(app::kPortParameter);
    if (!port)
        return;
    port->delete_all_items();
    for (const std::string& name : platform::SerialPortNames())
        port->add_item(GwString(name));
    // The port last used heads the list; a name of another system ("COM1" of an old settings
    // file) is not offered, the field still shows it until the user picks a port.
    const GwString current = m_pRepository ? m_pRepository->value(app::kPortParameter, false) : GwString();
    if (current.startsWith("/") && port->item_position(current) < 0)
        port->add_item(current, 0);
}

int CInterfaceDlgMgr::OnShow(GwCore* w, GwEvent*, const GwUD&)
{
    if (w)
        w->stop_timer();
    FillPortList();
    lesen();
    return 1;
}

int QuitConfirmingOnOk(GwView& view, GwCore* firing)
{
    int result = app::kAnswerCancel;
    if (firing && firing->id() == "ID_OK") {
        view.speichern();
        result = app::kAnswerOk;
    }
    if (GwCore* d = view.dialog()) {
        d->set_result(result);
        d->hide();
    }
    return 1;
}

int CInterfaceDlgMgr::OnQuit(GwCore* w, GwEvent*, const GwUD&)
{
    return QuitConfirmingOnOk(*this, w);
}

int CInterfaceDlgMgr::OnStandard(GwCore*, GwEvent*, const GwUD&)
{
    Defaults();
    return 1;
}
