#include "pages/ReadingPulsePages.h"

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpreadViews.h"
#include "views/EwToggle.h"

namespace {

// A field that takes more than three characters holds the reading time in tenths.
constexpr int kPlainLtxLength = 3;

}  // namespace

// Two fields choose their view from the dialog the family file built: a long "LTX" is scaled,
// and "LTK" is split over its partner "LTK_60" when the dialog has one.
NorvLTDialogMgr::NorvLTDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                 GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("LTM");
    Bind<EwScaledCtrlVw>("LTT", 10);
    Bind<EwRadioCont>("LTC");
    Bind<EwScaledCtrlVw>("LTZ", 10);
    Bind<EwRadioCont>("LTA");
    BindEach<EwCtrlVw>({"LTB", "LTS"});
    Bind<EwRadioCont>("LTE");
    Bind<EwCtrlVw>("LTU");
    BindEach<EwRadioCont>({"LTF", "SZE"});
    Bind<EwComboBox>("LTQ");
    Bind<EwToggle>("LTL");
    Bind<EwSplittedCtrlVw>("LTD", 60, 1);
    Bind<EwScaledCtrlVw>("SZF", 10);
    Bind<EwCtrlVw>("LTR");
    Bind<EwRadioCont>("SZO");
    Bind<EwToggle>("HSE");
    if (GwCore* ltx = child("LTX"); ltx && ltx->max_length() > kPlainLtxLength)
        Bind<EwScaledCtrlVw>("LTX", 10);
    else
        Bind<EwCtrlVw>("LTX");
    BindEach<EwRadioCont>({"LTI", "LTJ", "LTH"});
    if (child("LTK_60"))
        Bind<EwSplittedCtrlVw>("LTK", 1000, 10);
    else
        Bind<EwCtrlVw>("LTK");
    BindMillimetres("LTO");
    Bind<EwCtrlVw>("LTN");
    BindMillimetres("LTP");
    Bind<EwRadioCont>("LTW");
    BindMillimetres("LTV");
    BindMillimetres("LTY");
    AddItems(repository);
}

NorvLTDialogMgr::~NorvLTDialogMgr() = default;

OPCDialogMgr::OPCDialogMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwScaledEdtBtn>("OPB", 254.0, "1/10mm", "inch", 3, 1.0);
    Bind<EwScaledEdtBtn>("OPA", 2.54, "cm", "inch", 1, 1.0);
    Bind<EwCtrlVw>("OPW");
    Bind<EwScaledEdtBtn>("OPI", 2540.0, "1/100 mm", "inch", 4, 1.0);
    BindEach<EwRadioCont>({"OPM", "TRM"});
    for (const char* widget : {"TRT", "TRF", "TRO"})
        BindMillimetres(widget);
    BindEach<EwRadioCont>({"SZE", "SZO"});
    Bind<EwScaledCtrlVw>("SZF", 10);
    BindMillimetres("OMR");
    BindEach<EwRadioCont>({"OMS", "TRR"});
    for (const char* widget : {"KWR", "TRA", "AFG"})
        BindMillimetres(widget);
    Bind<EwRadioCont>("OPL");
    Bind<EwComboBox>("OPP");
    BindEach<EwCtrlVw>({"OPR", "OPF"});
    AddItems(repository);
}

OPCDialogMgr::~OPCDialogMgr() = default;

// Inputs 1 to 9, then "a" and "b": each a function and a distance.
SensorInputDlgMgr::SensorInputDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                     GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    for (const char input : {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b'}) {
        const GwString prefix = GwString("I") + GwString(input);
        Bind<EwComboBox>((prefix + "F").c_str());
        BindMillimetres((prefix + "P").c_str());
    }
    Bind<EwComboBox>("ADF");
    AddItems(repository);
}

SensorInputDlgMgr::~SensorInputDlgMgr() = default;

CRedundantMode::CRedundantMode(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                               GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("OMT");
    BindMillimetres("HSF");
    Bind<EwRadioCont>("HSG");
}

CRedundantMode::~CRedundantMode() = default;

// "SZF" is shown as the device keeps it here; the reading pulse and OPC pages scale it by ten.
CKLARODlgMgr::CKLARODlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("SZB");
    BindEach<EwToggle>({"SZL", "SZP", "SZC"});
    Bind<EwRadioCont>("SZR");
    Bind<EwCtrlVw>("SZF");
}

CKLARODlgMgr::~CKLARODlgMgr() = default;
