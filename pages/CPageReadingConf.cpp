/*
 * Builds the reading configuration page by binding each child to a control view in a fixed order,
 * choosing view kinds, unit scalings, visibility and layout by the model name DeviceName() gives.
 * The speed, code length, minimum distance, speed source and editable fixed-rate controls get
 * UpdateFrequencies as their friend. That function returns at once outside the frequency family or
 * when it is already running, guarded by one global flag. Otherwise ShowFrequencies reads those
 * fields' texts, works out the 1D and 2D frame rates from the camera's maximum frequency and
 * minimum resolution, writes them into two children, and colours fields and shows or hides the
 * warning bitmap and text.
 */
#include "pages/CPageReadingConf.h"

#include "devicelink/CDevRepoIf.h"
#include "devicelink/CMPT12x_17xIf.h"
#include "pages/PageConstants.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"
#include "views/EwNumberViews.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwSpinButton.h"
#include "views/EwToggle.h"

#include <algorithm>
#include <cstdlib>

using namespace pages;

namespace {

// Set while the frequency update runs: its own range check calls it again.
bool g_bUpdatingFrequencies = false;

// Compares the whole model name with each entry; an empty list gives false.
bool isOneOf(const GwString& model, std::initializer_list<const char*> models)
{
    return std::any_of(models.begin(), models.end(), [&](const char* m) { return model == m; });
}

// The leading number of a text, 0 when it has none.
double leadingReal(const GwString& text)
{
    // strtod skips leading blanks and stops at the first character that can't continue a number,
    // so "12.5 mm/s" gives 12.5.
    return std::strtod(text.str().c_str(), nullptr);
}

long leadingWhole(const GwString& text)
{
    // Base 10 is fixed, so a leading zero as in "08" still gives 8 instead of being read as octal.
    return std::strtol(text.str().c_str(), nullptr, 10);
}

// The models whose fixed-rate field is a measured value, shown read-only.
const std::initializer_list<const char*> kReadOnlyRateModels = {"MPT175",    "MPT172",    "MPT174",
                                                                "MPT172-3L", "MPT170-3L", "MPT174-3L"};

}  // namespace

CPageReadingConf::CPageReadingConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                   GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    const GwString model = DeviceName();
    BindUpToPulseMode(model);
    // The layout is moved only when the pulse-mode combo exists in this dialog.
    if (child("IPP"))
        AdaptPulseModeLayout(model);
    BindSpeedToLengths(model);
    BindImageRows(model);
    BindFixedRate(model);
    // Without a document there is no device, and neither the upload nor a frequency update can
    // reach one.
    CDevRepoIf* device = document ? document->GetInterface() : nullptr;
    // Fresh illumination values for the fields the model adapts; the reply itself is not needed.
    if (device && device->ConnectionState() != 0)
        device->UploadGroupFromDevice(kIlluminationGroup);
    AddItems(repository);
}

CPageReadingConf::~CPageReadingConf() = default;

void CPageReadingConf::BindUpToPulseMode(const GwString& model)
{
    BindMillimetres("LKL");
    BindMillimetres("A1M");
    BindHundredthMillimetres("LKB");
    // Attaches UpdateFrequencies to the most recently bound control, here LKB, which
    // ShowFrequencies reads as the code length.
    SetFriendOnLast(&UpdateFrequencies);
    // The dialog decides LKS's kind: a spin button gets a plain spin view, anything else a view
    // scaled by 10.
    if (WidgetIs("LKS", GwKind::SpinButton))
        Bind<EwSpinButton>("LKS");
    else
        Bind<EwScaledCtrlVw>("LKS", 10);
    Bind<EwSpinButton>("LKM");
    BindEach<EwCtrlVw>({"LKP", "A1P", "LKQ", "A1Q"});
    Bind<EwRadioCont>("LKN");
    Bind<EwScaledEdtBtn>("LKO", 254.0, "1/10mm", "inch", 3, 1.0);
    Bind<EwComboBox>("ADS");
    Bind<EwRadioCont>("ADL");
    Bind<EwScaledCtrlVw>("ADT", 10);
    BindEach<EwCtrlVw>({"ADE", "A1A"});
    Bind<EwRadioCont>("FDNONAME");
    if (model == "DXP335")
        BindMillimetres("LKA");
    else
        Bind<EwCtrlVw>("LKA");
    Bind<EwRadioCont>("LKT");
    BindMillimetres("LKF");
    BindSpinOrCombo("LKV");
    BindSpinOrCombo("A1V");
    BindEach<EwComboBox>({"AFM", "RCC", "RCW"});
    Bind<EwComboBox>("IPP");
}

void CPageReadingConf::AdaptPulseModeLayout(const GwString& model)
{
    // The two changes are checked separately, so a model matching both gets both.
    if (model == "MPT175") {
        MoveChildBy("IPR", 0, -30);
        MoveChildBy("IPF", 0, -30);
    }
    // Models in kLensModels lose the pulse-mode combo and its label, and the controls below move
    // up to close the gap.
    if (std::any_of(std::begin(kLensModels), std::end(kLensModels), [&](const char* m) { return model == m; })) {
        HideUnless(false, {"IPP", "IPP_LABEL"});
        MoveChildBy("CodeProp_BUTTON", 0, -100);
        ResizeChildBy("IP_CONT", 0, -95);
        MoveChildBy("DPS_CONT", 0, -95);
    }
}

void CPageReadingConf::BindSpeedToLengths(const GwString& model)
{
    // MPT122 shows the speed in cm/s. ShowFrequencies detects that scaling and multiplies by 10 to
    // get back to mm/s.
    if (model == "MPT122")
        Bind<EwScaledEdtBtn>("IPV", kCentimetresPerInch, "cm/s", "inch/s", 2, 1.0);
    else
        Bind<EwScaledEdtBtn>("IPV", kMillimetresPerInch, "mm/s", "inch/s", 2, 1.0);
    SetFriendOnLast(&UpdateFrequencies);
    Bind<EwRadioCont>("RAM");
    Bind<EwComboBox>("RCS");
    BindHundredthMillimetres("LKX");
    SetFriendOnLast(&UpdateFrequencies);
    BindEach<EwToggle>({"RCE", "RCN", "RCL", "RCM"});
    Bind<EwRadioCont>("IPA");
    SetFriendOnLast(&UpdateFrequencies);
    BindEach<EwCtrlVw>({"LKR", "LKU"});
    BindEach<EwToggle>({"LKD", "RCX"});
    BindHundredthMillimetres("LKY");
    BindEach<EwCtrlVw>({"LKW", "IPt", "IPl"});
    HideUnless(isOneOf(model, {"MPT172", "MPT174", "MPT172-3L", "MPT170-3L", "MPT174-3L"}), {"IPl"});
}

void CPageReadingConf::BindImageRows(const GwString& model)
{
    Bind<EwToggle>("IPi");
    Bind<EwCtrlVw>("IPf");
    HideUnless(isOneOf(model, {"MPT174", "MPT174-3L"}), {"IPi", "IPf"});
    Bind<EwSliderCont>("IPz");
    HideUnless(model == "MPT175", {"IPz_MPT175"});
    Bind<EwSliderCont>("IPL");
    HideUnless(isOneOf(model, {"MPT172", "MPT174"}), {"IPL_MPT172"});
}

void CPageReadingConf::BindFixedRate(const GwString& model)
{
    Bind<EwToggle>("RCD");
    // On these models the rate is a measured value with no friend, so it never triggers an update.
    // Other models attach the friend only when the bind succeeds.
    if (isOneOf(model, kReadOnlyRateModels)) {
        Bind<EwReadOnlyFloat>("IPR");
    } else if (Bind<EwCtrlVw>("IPR")) {
        SetFriendOnLast(&UpdateFrequencies);
    }
    // A toggle IPF switches the fixed rate on and off and triggers updates. Any other kind of IPF
    // is only shown.
    if (WidgetIs("IPF", GwKind::Toggle)) {
        if (Bind<EwToggle>("IPF"))
            SetFriendOnLast(&UpdateFrequencies);
    } else {
        Bind<EwReadOnlyFloat>("IPF");
    }
}

void CPageReadingConf::BindSpinOrCombo(const char* widget)
{
    if (WidgetIs(widget, GwKind::SpinButton))
        Bind<EwSpinButton>(widget);
    else if (WidgetIs(widget, GwKind::ComboBox))
        Bind<EwComboBox>(widget);
}

// Only hides, never shows. Children missing from the dialog are skipped.
void CPageReadingConf::HideUnless(bool keep, std::initializer_list<const char*> children)
{
    if (keep)
        return;
    for (const char* name : children)
        if (GwCore* c = child(name))
            c->hide();
}

void CPageReadingConf::SetColour(const char* childName, const char* colour)
{
    if (GwCore* c = child(childName))
        c->set_foreground(GwString(colour));
}

void CPageReadingConf::ShowWarnings(bool show)
{
    GwCore* bitmap = child(kWarningBitmap);
    GwCore* text = child(kWarningText);
    // Both warning children must exist; otherwise the warning state is left as it is.
    if (!bitmap || !text)
        return;
    if (show) {
        bitmap->show();
        text->show();
    } else {
        bitmap->hide();
        text->hide();
    }
}

void CPageReadingConf::UpdateFrequencies(GwView* view, GwCore* widget)
{
    // Yields null when the view is not this page, and the update is skipped.
    auto* page = dynamic_cast<CPageReadingConf*>(view);
    CDevRepoIf* device = page && page->m_pDocument ? page->m_pDocument->GetInterface() : nullptr;
    if (!device || device->GetFamilyName() != kFrequencyFamily)
        return;
    // CheckRange inside ShowFrequencies can call this friend again. The flag makes that nested
    // call return instead of recursing. The flag is shared by every page instance.
    if (g_bUpdatingFrequencies)
        return;
    g_bUpdatingFrequencies = true;
    page->ShowFrequencies(widget);
    g_bUpdatingFrequencies = false;
}

void CPageReadingConf::ShowFrequencies(GwCore* trigger)
{
    // All eight children must exist, because the two frequency children are used below without
    // null checks.
    for (const char* name : {k1DFrequency, k2DFrequency, "IPA", "IPV", "IPF", "IPR", "LKX", "LKB"})
        if (!child(name))
            return;
    auto* camera = m_pDocument ? dynamic_cast<CMPT12xIf*>(m_pDocument->GetInterface()) : nullptr;
    if (!camera)
        return;
    const long maxFreq = static_cast<long>(camera->GetMaxFrequency());
    auto text = [this](const char* name) {
        EwCtrlVw* ctrlVw = GetCtrlVwFromCtrl(child(name));
        return ctrlVw ? ctrlVw->value() : GwString();
    };
    double speed = leadingReal(text("IPV"));
    const double codeLen = leadingReal(text("LKB"));
    const long minDist = leadingWhole(text("LKX"));
    const long fixedRate = leadingWhole(text("IPR"));
    const long fixedOn = leadingWhole(text("IPF"));
    // With the fixed rate on, both rates show the fixed value, warnings and colours are cleared,
    // and speed and code size are ignored.
    if (fixedOn != 0) {
        child(k1DFrequency)->set_text(GwString::number(fixedRate));
        child(k2DFrequency)->set_text(GwString::number(fixedRate));
        ShowWarnings(false);
        SetColour("LKX", kColourNormal);
        SetColour("LKB", kColourNormal);
        return;
    }
    // A zero or non-numeric speed, code length or distance leaves the previous rates and colours
    // shown.
    if (speed == 0.0 || codeLen == 0.0 || minDist == 0)
        return;
    auto* speedView = dynamic_cast<EwScaledEdtBtn*>(GetCtrlVwFromCtrl(child("IPV")));
    // For example, 50 cm/s becomes 500 mm/s.
    if (speedView && speedView->GetScaling() == kCentimetresPerInch)
        speed *= 10.0;  // cm/s to mm/s
    const double res = camera->GetMinResolution();
    const long lineLimit = static_cast<long>(kLinesPerCode * res);
    if (speed == 0.0 || res <= 0.0)
        return;
    // For example, with speed 500, maxFreq 999 and res 0.1, the divisor is 100, so n = 5 + 1 = 6.
    // Then f2D = 500/0.6 + 0.5, which truncates to 833. An exact quotient still adds one.
    const long n = static_cast<long>(speed / ((maxFreq + 1) * res) + 1.0);
    const long f2D = static_cast<long>(speed / (n * res) + 0.5);
    // Continuing the example with codeLen 30: 0.3·833/500 + 0.5 truncates to 0, so k becomes 1 and
    // f1D is 833. Setting k to at least 1 keeps the division below from dividing by zero.
    long k = static_cast<long>(codeLen * 0.01 * f2D / speed + 0.5);
    if (k == 0)
        k = 1;
    const long f1D = std::clamp(f2D / k, 0L, maxFreq);
    const long f2DShown = std::clamp(f2D, 0L, maxFreq);

    // A field that fails its range check keeps its colour, because the colours below are only
    // reset to normal while ok holds.
    const bool ok = CheckRange(trigger, nullptr, m_pRepository);
    // For example, n = 6 and lineLimit = 20 give 120. The code length is truncated before the
    // comparison.
    const long threshold = n * lineLimit;
    bool warn = false;
    GwCore* group1D = child(k1DGroup);
    GwCore* group2D = child(k2DGroup);
    if (threshold > static_cast<long>(codeLen)) {
        if (group1D && group1D->is_enabled()) {
            SetColour("LKB", kColourWarning);
            warn = true;
        }
    } else if (ok) {
        SetColour("LKB", kColourNormal);
    }
    // A minimum distance below the threshold while the 2D group is enabled marks both distance and
    // speed. Otherwise the speed is still marked when the code length was marked.
    if (minDist < threshold && group2D && group2D->is_enabled()) {
        SetColour("LKX", kColourWarning);
        warn = true;
        SetColour("IPV", kColourWarning);
    } else {
        if (minDist >= threshold && ok)
            SetColour("LKX", kColourNormal);
        if (warn)
            SetColour("IPV", kColourWarning);
        else if (ok)
            SetColour("IPV", kColourNormal);
    }
    child(k1DFrequency)->set_text(GwString::number(f1D));
    child(k2DFrequency)->set_text(GwString::number(f2DShown));
    // The warning only stays when the speed source equals kSpeedSourceSet. In every other case the
    // warnings are hidden and LKX and LKB go back to normal, while the speed's colour is kept.
    if (warn && value("IPA") == kSpeedSourceSet) {
        ShowWarnings(true);
        return;
    }
    ShowWarnings(false);
    SetColour("LKX", kColourNormal);
    SetColour("LKB", kColourNormal);
}
