#include "pages/HostDataPages.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwToggle.h"

CPageHostConf::CPageHostConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("SPT");
    Bind<EwScaledCtrlVw>("SPO", 10);
    BindEach<EwCtrlVw>({"SPB", "SPE", "SPF", "SPG"});
    BindEach<EwToggle>({"SPX", "SPC"});
    Bind<EwRadioCont>("SPM");
    Bind<EwToggle>("RKA");
    BindEach<EwComboBox>({"HSB", "HSD", "HSS", "HSH"});
    Bind<EwToggle>("TEB");
    Bind<EwRadioCont>("HSZ");
    BindEach<EwCtrlVw>({"SPH", "SPI", "SPJ", "SPK"});
    AddItems(repository);
}

CPageHostConf::~CPageHostConf() = default;

CPageDataConf::CPageDataConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"TFH", "TFS", "TFT"});
    Bind<EwComboBox>("TFR");
    Bind<EwCtrlVw>("TFM");
    Bind<EwToggle>("TSA");
    BindEach<EwCtrlVw>({"TSS", "TSH"});
    Bind<EwRadioCont>("TSF");
    Bind<EwCtrlVw>("TSI");
    BindEach<EwCtrlVw>({"ESN", "ESS"});
    Bind<EwRadioCont>("ESC");
    Bind<EwToggle>("ESA");
    Bind<EwRadioCont>("SZS");
    BindEach<EwCtrlVw>({"TFN", "TFC"});
    Bind<EwRadioCont>("SZE");
    Bind<EwToggle>("ESE");
    Bind<EwCtrlVw>("ESB");
    Bind<EwComboBox>("TFV");
    BindEach<EwToggle>({"ESP", "ESM"});
    BindEach<EwCtrlVw>({"ESO", "ESL"});
    BindEach<EwRadioCont>({"CNX", "BFA"});
    BindEach<EwCtrlVw>({"BFL", "BFS", "LKC"});
    Bind<EwToggle>("ESK");
    Bind<EwCtrlVw>("TFr");
    Bind<EwRadioCont>("TFc");
    AddItems(repository);
}

CPageDataConf::~CPageDataConf() = default;
