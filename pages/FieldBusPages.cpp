/*
 * Binds the widgets of the five host interface pages by name. RK512 hands its telegram parts to
 * two spread containers plus one toggle. Modbus binds five plain control views. DeviceNet,
 * PROFIBUS DP and Ethernet TCP/IP also call AddItems after binding, while RK512 and Modbus do not.
 * The Ethernet page uses dotted-list containers for its addresses and two scaled views.
 */
#include "pages/FieldBusPages.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

// The telegram parts of RK 512 ("RKFp", "RKFz"; "RKHx" .. "RKHb") are spread by their containers.
RK512DialogMgr::RK512DialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwToggle>("RKR");
    Bind<EwRKFCont>("RKF");
    Bind<EwRKHCont>("RKH");
}

RK512DialogMgr::~RK512DialogMgr() = default;

CEditModbus::CEditModbus(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    // No AddItems call follows here, unlike on the three pages below.
    BindEach<EwCtrlVw>({"RKI", "RKJ", "RKK", "RKL", "RKM"});
}

CEditModbus::~CEditModbus() = default;

CDeviceNetDlgMgr::CDeviceNetDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("GWf");
    Bind<EwComboBox>("GWb");
    BindEach<EwCtrlVw>({"GWe", "GWa"});
    AddItems(repository);
}

CDeviceNetDlgMgr::~CDeviceNetDlgMgr() = default;

CPROFIBUSDPDlgMgr::CPROFIBUSDPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("GWF");
    // The page binds a single radio group before AddItems.
    AddItems(repository);
}

CPROFIBUSDPDlgMgr::~CPROFIBUSDPDlgMgr() = default;

// The time-out "GWt" is shown in tenths and the retry interval "GWR" in hundredths of the
// device's unit; the addresses are dotted lists spread over four fields.
CEthernetTCPIPDlgMgr::CEthernetTCPIPDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwDotListCont>({"GWI", "GWM", "GWG"});
    BindEach<EwCtrlVw>({"GWP", "GWp", "GWQ"});
    Bind<EwToggle>("GWT");
    Bind<EwScaledCtrlVw>("GWt", 10);
    Bind<EwToggle>("GWS");
    BindEach<EwRadioCont>({"GWL", "GWN", "GWO"});
    // A scale of 100 against the 10 of "GWt" above, as the comment on the constructor gives.
    Bind<EwScaledCtrlVw>("GWR", 100);
    Bind<EwDotListCont>("GWs");
    Bind<EwToggle>("GWD");
    AddItems(repository);
}

CEthernetTCPIPDlgMgr::~CEthernetTCPIPDlgMgr() = default;
