#pragma once
// EwToggle: a toggle button bound to a boolean parameter ("0" or "1").

#include "views/EwCtrlVw.h"

class EwToggle : public EwCtrlVw {
public:
    explicit EwToggle(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwToggle() override = default;

    // Off for the empty text and "0", on for any other; then the widget's value scripts run.
    bool set_value(const GwString& v) override;
    // "1" or "0"; empty without a widget.
    GwString value() const override;
};
