#pragma once
// EwComboBox: a combo box whose items are the parameter's mapping texts (filled by AddItems). The
// empty value is shown by an item of one blank.

#include "views/EwCtrlVw.h"

class EwComboBox : public EwCtrlVw {
public:
    explicit EwComboBox(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwComboBox() override = default;

    // Selects the item equal to the value and runs the select scripts; a value that is no item is
    // reported (unless empty, or read from the repository), shown as text all the same, and
    // answered false.
    bool set_value(const GwString& v) override;
    // The combo box text; empty for a single blank.
    GwString value() const override;
};
