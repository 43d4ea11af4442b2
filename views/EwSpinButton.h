#pragma once
// EwSpinButton: a spin button over the parameter's mapping texts (filled by AddItems).

#include "views/EwCtrlVw.h"

class EwSpinButton : public EwCtrlVw {
public:
    explicit EwSpinButton(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwSpinButton() override = default;

    // Selects the item equal to the value (a blank item for the empty value); false when none is.
    bool set_value(const GwString& v) override;
    // The selected item's text; empty for a single blank and when no item is selected.
    GwString value() const override;
};
