#pragma once
// Numbers shown in another unit than the parameter's.
// EwScaledCtrlVw: the parameter's whole number times a whole factor; back by truncating division.
// EwScaledEdtBtn: a length in the metric unit or in inches, as the unit setting says at each
// conversion, with the unit's name in the label "<field>_L".

#include "views/EwCtrlVw.h"

#include <optional>

// While one lives, the unit setting is read from the settings store once: a read of every page
// asks it for each length field, and nothing changes it meanwhile. Scopes nest.
class UnitSettingScope {
public:
    UnitSettingScope();
    ~UnitSettingScope();
    UnitSettingScope(const UnitSettingScope&) = delete;
    UnitSettingScope& operator=(const UnitSettingScope&) = delete;
    // The setting's answer, kept while a scope lives.
    static bool MetricUnitInForce();

private:
    static int s_nDepth;
    static std::optional<bool> s_bMetric;
};

class EwScaledCtrlVw : public EwCtrlVw {
public:
    // A zero factor is a programming error: it is reported and factor 1 is used instead.
    explicit EwScaledCtrlVw(GwCore* widget = nullptr, int factor = 10);
    ~EwScaledCtrlVw() override = default;

    bool set_value(const GwString& v) override;
    GwString value() const override;

    int factor() const { return m_nFactor; }

private:
    int m_nFactor;
};

class EwScaledEdtBtn : public EwCtrlVw {
public:
    // scaling: metric units per inch (2540.0 for 1/100 mm); decimals: places shown in inches;
    // factor: the shown number is the parameter divided by it (a zero factor is reported, 1 used).
    EwScaledEdtBtn(GwCore* widget, double scaling, const GwString& metricUnit, const GwString& inchUnit,
                   int decimals, double factor);
    ~EwScaledEdtBtn() override = default;

    // Shows the unit in the label, then the converted number; UpdateFriendView even without a field.
    bool set_value(const GwString& v) override;
    GwString value() const override;
    // The parameter's text to the number shown, in the unit in force (sets the field's format).
    GwString ConvertForSet(const GwString& text) override;
    // The number shown back to the parameter's text, to the nearest whole number in inches.
    GwString ConvertForGet(const GwString& text) override;
    GwString GetUnitText() const override;

    double GetScaling() const { return m_dScaling; }
    void SetScaling(double scaling) { m_dScaling = scaling; }
    void SetDefText(const GwString& text) { m_sMetricUnit = text; }
    void SetAltText(const GwString& text) { m_sInchUnit = text; }

protected:
    void SetUnitLabelText();

private:
    GwString ShownToParameter(const GwString& text) const;

    double m_dScaling;
    GwString m_sMetricUnit;
    GwString m_sInchUnit;
    int m_nDecimals;
    double m_dFactor;
    GwCore* m_pcoUnitLabel = nullptr;
};
