#pragma once
// The quick start page of the camera readers: a few key reading parameters under a heading that
// names the connected model, the model's logo, the assistant's button and, for the models with the
// lens option, a calibration step that makes the device measure its calibration values.

#include "pages/CDlgHandler.h"

class CDevRepoIf;

class CEditQuickstart : public CDlgHandler {
public:
    CEditQuickstart(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditQuickstart() override;

    // Starts the timer of the main window's assistant button; the frame's action starts the assistant.
    int OnStartAssistant(GwCore* w, GwEvent* e, const GwUD& ud);
    // Writes the calibration distance and focus, lets the device measure and shows what it measured.
    int OnCalibrate(GwCore* w, GwEvent* e, const GwUD& ud);

private:
    void ShowHeading(const GwString& model, bool lens);
    void BindCalibrationRows();
    // The calibration step takes the adjustment step's place; the later steps move down.
    void PlaceCalibrationStep(GwCore* calibration);
    // The step's number: the first character of its caption, and of its title label "<step>_TITLE".
    static void SetStepNumber(GwCore* step, char digit);
    // The calibration's run against the device once it is in mode "13"; the telegram of the first
    // step that failed, empty when all went through.
    GwString RunCalibration(CDevRepoIf* device, EwCtrlVw* distance, EwCtrlVw* focus);
};
