#pragma once
// Values spread over the fields of one container:
// EwIntArrayCont: blank-separated numbers, one per field "1".."n", each at least width digits.
// EwDigitArrayCont: one character per field "1".."n".
// EwCEeCCont: five digits, each the index of the item chosen in the combo "CEeC1".."CEeC5".

#include "views/EwCtrlVw.h"

class EwIntArrayCont : public EwCtrlVw {
public:
    explicit EwIntArrayCont(GwCore* widget = nullptr, int width = 2) : EwCtrlVw(widget), m_nWidth(width) {}
    ~EwIntArrayCont() override = default;

    // Fills the fields in order; stops quietly at a missing field or one that refuses its text.
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    int m_nWidth;
};

class EwDigitArrayCont : public EwCtrlVw {
public:
    explicit EwDigitArrayCont(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwDigitArrayCont() override = default;

    bool set_value(const GwString& v) override;
    GwString value() const override;
};

class EwCEeCCont : public EwCtrlVw {
public:
    explicit EwCEeCCont(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwCEeCCont() override = default;

    bool set_value(const GwString& v) override;
    GwString value() const override;
    // Fills every combo of the container afresh with the mapping texts, at most ten of them, so
    // that each index stays one digit.
    using EwCtrlVw::AddItems;
    bool AddItems(EwRepository* repository) override;
};
