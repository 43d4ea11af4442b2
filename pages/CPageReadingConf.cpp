#include "pages/CPageReadingConf.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

// The rows of the demo families' reading configuration, until the page gets its own logic.
CPageReadingConf::CPageReadingConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindMillimetres("LKL");
    BindMillimetres("A1M");
    BindHundredthMillimetres("LKB");
    Bind<EwScaledCtrlVw>("LKS", 10);
    Bind<EwSpinButton>("LKM");
    BindEach<EwCtrlVw>({"LKP", "A1P", "LKQ", "A1Q"});
    Bind<EwRadioCont>("LKN");
    Bind<EwComboBox>("ADS");
    Bind<EwRadioCont>("ADL");
    Bind<EwScaledCtrlVw>("ADT", 10);
    BindEach<EwCtrlVw>({"ADE", "A1A"});
    Bind<EwRadioCont>("FDNONAME");
    Bind<EwCtrlVw>("LKA");
    Bind<EwRadioCont>("LKT");
    BindMillimetres("LKF");
    BindEach<EwSpinButton>({"LKV", "A1V"});
    BindEach<EwComboBox>({"AFM", "RCC", "RCW"});
    Bind<EwComboBox>("IPP");
    BindMillimetres("IPV");
    Bind<EwRadioCont>("RAM");
    Bind<EwComboBox>("RCS");
    BindHundredthMillimetres("LKX");
    BindEach<EwToggle>({"RCE", "RCN", "RCL", "RCM"});
    Bind<EwRadioCont>("IPA");
    BindEach<EwCtrlVw>({"LKR", "LKU"});
    BindEach<EwToggle>({"LKD", "RCX"});
    BindHundredthMillimetres("LKY");
    BindEach<EwCtrlVw>({"LKW", "IPt", "IPl"});
    Bind<EwToggle>("IPi");
    Bind<EwCtrlVw>("IPf");
    Bind<EwToggle>("RCD");
    Bind<EwCtrlVw>("IPR");
    Bind<EwToggle>("IPF");
    AddItems(repository);
}

CPageReadingConf::~CPageReadingConf() = default;
