/*
 * Builds the quick start page. It binds the reading parameters, puts the model name in front of
 * the heading, and hides the logo that does not fit. On lens models it binds and shows the
 * calibration step in the adjustment step's place and renumbers the later steps. OnCalibrate then
 * checks the connection and switches the device to parametrisation. It downloads distance and
 * focus, and toggles operation and parametrisation so the device measures. It uploads the results
 * into their fields and always switches the device back to operation. A failure shows one error
 * that carries the telegram of the failed step.
 */
#include "pages/CEditQuickstart.h"

#include "core/ErrorHandler.h"
#include "core/EwRepository.h"
#include "devicelink/CDevRepoIf.h"
#include "pages/PageConstants.h"
#include "views/CDocumentSeam.h"
#include "views/EwComboBox.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwToggle.h"

#include <algorithm>

using namespace pages;

namespace {

bool isLensModel(const GwString& model)
{
    // Exact comparison of the model name against each entry of kLensModels.
    return std::any_of(std::begin(kLensModels), std::end(kLensModels), [&](const char* m) { return model == m; });
}

}  // namespace

CEditQuickstart::CEditQuickstart(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                                 GwCore* parent)
    : CDlgHandler(dialogName, parent, repository, document)
{
    const GwString model = DeviceName();
    const bool lens = isLensModel(model);
    Bind<EwComboBox>("IPP");
    Bind<EwRadioCont>("IPA");
    // Only the MPT122 shows the speed in cm/s; every other model uses mm/s, both with inch/s as
    // the alternative unit.
    if (model == "MPT122")
        Bind<EwScaledEdtBtn>("IPV", kCentimetresPerInch, "cm/s", "inch/s", 2, 1.0);
    else
        Bind<EwScaledEdtBtn>("IPV", kMillimetresPerInch, "mm/s", "inch/s", 2, 1.0);
    ShowHeading(model, lens);
    // Hides the logo of the other kind: a lens model hides kCameraLogo, any other model hides
    // kLensLogo.
    if (GwCore* logo = child(lens ? kCameraLogo : kLensLogo))
        logo->hide();
    if (GwCore* calibration = child(kCalibrationStep)) {
        if (lens) {
            // The calibration rows are bound only on lens models, so on other models OnCalibrate
            // finds no view for OJD or OJF.
            BindCalibrationRows();
            PlaceCalibrationStep(calibration);
            calibration->show();
        } else {
            calibration->hide();
        }
    }
    Bind<EwToggle>("IAH");
    AddItems(repository);
}

CEditQuickstart::~CEditQuickstart() = default;

void CEditQuickstart::ShowHeading(const GwString& model, bool lens)
{
    GwCore* heading = child(kQuickstartHeading);
    if (!heading)
        return;
    GwString text = heading->text();
    if (lens)
        text = GwString(kLensHeading) + text;
    heading->set_text(model + text);
}

void CEditQuickstart::BindCalibrationRows()
{
    // The focus travels in tenths of a millimetre; the measured module width in 1/100 mm.
    Bind<EwScaledEdtBtn>("OJD", kMillimetresPerInch, "mm", "inch", 3, 1.0);
    Bind<EwScaledEdtBtn>("OJF", kMillimetresPerInch, "mm", "inch", 3, 10.0);
    Bind<EwScaledEdtBtn>("OJM", 2540.0, "1/100mm", "inch", 3, 1.0);
    Bind<EwScaledEdtBtn>("OJH", kMillimetresPerInch, "mm", "inch", 3, 1.0);
    Bind<EwScaledEdtBtn>("OJW", kMillimetresPerInch, "mm", "inch", 3, 1.0);
}

void CEditQuickstart::PlaceCalibrationStep(GwCore* calibration)
{
    int width = 0;
    int height = 0;
    calibration->dimension(&width, &height);
    // How far the later steps move down: a calibration step 80 high moves them by 80 + kStepGap.
    const int shift = height + kStepGap;
    if (GwCore* adjust = child(kAdjustStep)) {
        int x = 0;
        int y = 0;
        adjust->position(&x, &y);
        // The calibration step takes the adjustment step's old position, and the adjustment step
        // moves down by shift to become step 3.
        calibration->move(x, y);
        adjust->move(x, y + shift);
        SetStepNumber(adjust, '3');
    }
    if (GwCore* autoSetup = child(kAutoSetupStep)) {
        // The auto-setup step moves by the same shift, so its spacing below the adjustment step
        // stays as it was.
        MoveChildBy(kAutoSetupStep, 0, shift);
        SetStepNumber(autoSetup, '4');
    }
}

void CEditQuickstart::SetStepNumber(GwCore* step, char digit)
{
    auto renumber = [digit](GwCore* w) {
        GwString caption = w->text();
        if (caption.isEmpty())
            return;
        std::string text = caption.str();
        // Only the first character is replaced, so a caption "2 Adjust" becomes "3 Adjust"; an
        // empty caption was skipped above.
        text[0] = digit;
        w->set_text(GwString(text));
    };
    renumber(step);
    if (GwCore* title = step->child(step->id() + kStepTitleSuffix))
        renumber(title);
}

int CEditQuickstart::OnStartAssistant(GwCore*, GwEvent*, const GwUD&)
{
    GwCore* frame = m_pDocument ? m_pDocument->GetFrameWindow() : nullptr;
    // With no document, frame or button, nothing happens and the handler still returns 1.
    if (GwCore* button = frame ? frame->child(kAssistantButton) : nullptr)
        button->start_timer(kAssistantDelayMs);
    return 1;
}

int CEditQuickstart::OnCalibrate(GwCore* w, GwEvent*, const GwUD&)
{
    // Its waits pump events: a second click must not start a second run in between.
    GwCallbackGuard guard;
    if (!guard.entered())
        return 1;
    CDevRepoIf* device = m_pDocument ? m_pDocument->GetInterface() : nullptr;
    if (!device || device->ConnectionState() != kConnected) {
        ErrorHandler::show_error(ErrorHandler::error_msg(kErrNoConnection));
        return 1;
    }
    // The fields are looked up on the view that owns the clicked widget; this page is used when no
    // widget was given or no view owns it.
    GwView* owner = w ? GwView::GetViewMgrFromCtrl(w) : nullptr;
    if (!owner)
        owner = this;
    EwCtrlVw* distance = owner->GetCtrlVwFromCtrl(owner->child("OJD"));
    EwCtrlVw* focus = owner->GetCtrlVwFromCtrl(owner->child("OJF"));
    if (!distance || !focus) {
        // The error names the first missing child: OJD when the distance view is missing,
        // otherwise OJF.
        ErrorHandler::show_error(ErrorHandler::GetStr(kErrMissingChild, "Errors", GetDialogName(),
                                                      distance ? "OJF" : "OJD"));
        return 1;
    }
    GwString failed;
    // If the switch to parametrisation fails, that mode becomes the failed telegram and no
    // calibration runs.
    if (!device->change_scanner_mode(kModeParametrization))
        failed = kModeParametrization;
    else
        failed = RunCalibration(device, distance, focus);
    // The device goes back to operation whatever happened.
    device->change_scanner_mode(kModeOperation);
    if (!failed.isEmpty())
        ErrorHandler::show_error(ErrorHandler::error_msg(kErrCommandRefused) + ": " + failed);
    return 1;
}

GwString CEditQuickstart::RunCalibration(CDevRepoIf* device, EwCtrlVw* distance, EwCtrlVw* focus)
{
    EwRepository* repository = m_pRepository;
    // Without a repository the run reports "3OJD" at once, before writing any parameter.
    if (!repository)
        return "3OJD";
    for (EwCtrlVw* input : {distance, focus}) {
        const GwString name = input->DataBaseID();
        // Each input is stored in the repository first and then downloaded. Either failing stops
        // the run and returns "3", the parameter name and the value the repository now holds.
        if (!repository->set_value(name, input->value(), false) || !device->DownloadOneParameter(repository, name))
            return "3" + name + repository->value(name, false);
    }
    // Switching to operation makes the device measure; back in parametrisation it reports.
    if (!device->change_scanner_mode(kModeOperation))
        return kModeOperation;
    if (!device->change_scanner_mode(kModeParametrization))
        return kModeParametrization;
    for (const char* name : kCalibrationResults) {
        // An empty upload answer counts as a failure and returns "3?" with the parameter name;
        // results uploaded before it stay shown.
        if (device->UploadOneParameter(repository, name).isEmpty())
            return GwString("3?") + name;
        // Through the field's own view, so it shows the value in the unit in force.
        if (EwCtrlVw* shown = GetCtrlVwFromCtrl(child(name)))
            shown->set_value(repository->value(name, false));
    }
    // An empty string tells OnCalibrate that every step went through.
    return {};
}
