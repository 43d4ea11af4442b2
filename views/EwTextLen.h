#pragma once
// EwTextLen: a text field for a parameter whose value is the two-digit length of its text followed
// by the text ("05HELLO"); the field shows the text alone.

#include "views/EwCtrlVw.h"

class EwTextLen : public EwCtrlVw {
public:
    explicit EwTextLen(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwTextLen() override = default;

    // Shows the value without its length prefix; false for a value shorter than the prefix.
    bool set_value(const GwString& v) override;
    // The text's length (at least two digits) followed by the text.
    GwString value() const override;
};
