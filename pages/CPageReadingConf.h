#pragma once
// The reading configuration page. It adapts to the connected model: some children get other control
// views, some are hidden or moved. For the MPT12x cameras it also shows the 1D and 2D frame rates
// that the conveyor speed and the smallest codes ask for, and marks a code too small for the speed.

#include "pages/CDlgHandler.h"

class CPageReadingConf : public CDlgHandler {
public:
    CPageReadingConf(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CPageReadingConf() override;

    // The friend function of the speed, code size, speed source and fixed-rate controls: called
    // after each of them takes a value or is range-checked. Does nothing outside the MPT12x family.
    static void UpdateFrequencies(GwView* view, GwCore* widget);

private:
    void BindUpToPulseMode(const GwString& model);
    void AdaptPulseModeLayout(const GwString& model);
    void BindSpeedToLengths(const GwString& model);
    void BindImageRows(const GwString& model);
    void BindFixedRate(const GwString& model);
    // A spin button, a combo box or nothing, by the widget's kind.
    void BindSpinOrCombo(const char* widget);
    void HideUnless(bool keep, std::initializer_list<const char*> children);
    void SetColour(const char* childName, const char* colour);
    // The update on this page: stops before changing anything while an input is missing or zero.
    void ShowFrequencies(GwCore* trigger);
    void ShowWarnings(bool show);
};
