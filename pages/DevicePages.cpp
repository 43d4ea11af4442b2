/*
 * Binds the device, auxiliary input and mirror pages, where the device page adapts to both the
 * dialog and the connected model. For "CVA", "CVB" and "ROV" it picks the view type from the
 * widget's kit class. The device name, read once, decides whether the aiming laser group stays
 * visible and in which units "IPO" is edited. OnShowOutput1 later combines the illumination
 * parameter "IPe" with the model to grey or release the output 1 controls. Each of the three pages
 * calls AddItems after its last binding.
 */
#include "pages/DevicePages.h"

#include "core/EwRepository.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwTextLen.h"
#include "views/EwToggle.h"

#include <algorithm>
#include <array>

namespace {

// The models with an aiming laser, and the "-3L" models whose external illumination may take
// result output 1.
constexpr std::array<const char*, 2> kAimingLaserModels = {"MPT170-3L", "MPT174-3L"};
// This list holds both aiming-laser models plus "MPT172-3L"; OnShowOutput1 tests against it.
constexpr std::array<const char*, 3> kOutput1IlluminationModels = {"MPT172-3L", "MPT170-3L", "MPT174-3L"};

template <size_t N>
bool IsModelOneOf(const GwString& model, const std::array<const char*, N>& models)
{
    // A match needs the whole name to be equal, so "MPT170" without "-3L" matches neither list.
    return std::any_of(models.begin(), models.end(), [&](const char* m) { return model == m; });
}

}  // namespace

CPageDeviceConf::CPageDeviceConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwCtrlVw>({"GNNONAME", "DCN"});
    Bind<EwRadioCont>("MSB");
    Bind<EwScaledCtrlVw>("MST", 10);
    Bind<EwCtrlVw>("MSA");
    for (const char* widget : {"CVA", "CVB"}) {
        // Any class other than a toggle button, not only a combo box, gets the combo box view.
        if (WidgetIs(widget, GwTOGGLEBUTTON_CLASS))
            Bind<EwToggle>(widget);
        else
            Bind<EwComboBox>(widget);
    }
    Bind<EwComboBox>("CVI");
    BindEach<EwTextLen>({"CVC", "CVD"});
    Bind<EwToggle>("CVF");
    Bind<EwComboBox>("CVJ");
    Bind<EwToggle>("CVG");
    if (WidgetIs("ROV", GwTOGGLEBUTTON_CLASS))
        Bind<EwToggle>("ROV");
    else
        Bind<EwRadioCont>("ROV");
    BindEach<EwComboBox>({"I2M", "I3M", "I4M"});
    // Read once and reused below for both the aiming laser and the "IPO" units.
    const GwString model = DeviceName();
    if (!IsModelOneOf(model, kAimingLaserModels))
        ShowChild("AIMING_LASER", 0);
    BindEach<EwToggle>({"O7A", "O3A"});
    BindEach<EwRadioCont>({"CVT", "CVR", "PAS"});
    Bind<EwComboBox>("ADF");
    BindEach<EwRadioCont>({"ADR", "LTM", "SZE"});
    // This page writes the unit with a blank, unlike the other 1/100 mm fields.
    Bind<EwScaledEdtBtn>("OPI", 2540.0, "1/100 mm", "inch", 4, 1.0);
    BindEach<EwToggle>({"TRX", "PAD"});
    BindMillimetres("ADD");
    BindEach<EwComboBox>({"E1M", "E2M"});
    Bind<EwToggle>("I1I");
    Bind<EwCtrlVw>("I1D");
    Bind<EwToggle>("I2I");
    Bind<EwCtrlVw>("I2D");
    // "MPT122" works in cm/s with 2.54 cm per inch; every other model uses 25.4 mm per inch, so 1
    // inch/s shows as 25.4 mm/s.
    if (model == "MPT122")
        Bind<EwScaledEdtBtn>("IPO", 2.54, "cm/s", "inch/s", 2, 1.0);
    else
        Bind<EwScaledEdtBtn>("IPO", 25.4, "mm/s", "inch/s", 2, 1.0);
    Bind<EwSpinButton>("I2S");
    Bind<EwToggle>("I2U");
    Bind<EwScaledCtrlVw>("I2W", 10);
    Bind<EwRadioCont>("CVS");
    BindMillimetres("LTG");
    BindEach<EwToggle>({"OPE", "OMP", "OMM"});
    Bind<EwCtrlVw>("OMD");
    BindEach<EwComboBox>({"SBE", "SBA", "SBB", "SBC"});
    BindEach<EwRadioCont>({"LTF", "LTA"});
    Bind<EwToggle>("HSE");
    BindEach<EwCtrlVw>({"LTX", "LTB", "LTS"});
    BindEach<EwComboBox>({"ROA", "ROB", "ROC", "ROD", "ROE"});
    BindEach<EwToggle>({"ROX", "ROW", "ROY", "ROZ"});
    Bind<EwScaledCtrlVw>("ROU", 10);
    Bind<EwComboBox>("I2C");
    Bind<EwToggle>("OMA");
    AddItems(repository);
}

CPageDeviceConf::~CPageDeviceConf() = default;

int CPageDeviceConf::OnShowOutput1(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    (void)ud;
    // Reached from a rule's timer as well: one look is enough.
    if (w)
        w->stop_timer();
    // The document's repository is preferred and the page's own is the fallback; with neither,
    // "IPe" reads empty, nothing counts as taken, the controls stay enabled and the info is
    // hidden.
    EwRepository* repository = m_pDocument && m_pDocument->GetRepository() ? m_pDocument->GetRepository() : m_pRepository;
    const GwString illumination = repository ? repository->value("IPe", false) : GwString();
    // Both conditions must hold: "IPe" = "1" on "MPT172" without "-3L", for example, still leaves
    // the controls enabled.
    const bool outputTaken = illumination == "1" && IsModelOneOf(DeviceName(), kOutput1IlluminationModels);
    EnableChild("ROA", !outputTaken);
    EnableChild("ROW", !outputTaken);
    ShowChild("BMP Output1Info", outputTaken);
    return 1;
}

CPageAuxConf::CPageAuxConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    BindEach<EwComboBox>({"BTNONAME", "TIA"});
    BindEach<EwCtrlVw>({"OMU", "TRU", "TID"});
    Bind<EwRadioCont>("TII");
    AddItems(repository);
}

CPageAuxConf::~CPageAuxConf() = default;

CPageMirrorConf::CPageMirrorConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    Bind<EwRadioCont>("SSM");
    BindEach<EwCtrlVw>({"SSP", "SSF", "SSA", "SSV", "SSW", "SSQ", "SSR"});
    Bind<EwComboBox>("SST");
    BindEach<EwSpinButton>({"SSK", "SSL"});
    Bind<EwRadioCont>("SSG");
    Bind<EwCtrlVw>("SSB");
    AddItems(repository);
}

CPageMirrorConf::~CPageMirrorConf() = default;
