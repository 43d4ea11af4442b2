#pragma once
// EwGraph: shows a parameter whose value is a list of hexadecimal numbers as the curve "KURVE_1"
// of a graph area, spread evenly over the X range; the axes are shown divided by the divisors of
// the unit in force (metric or inch), with the unit's text in the label "<id>_L".
// EwAssistCtrl: only holds its value, for a parameter a dialog carries without a widget of its own.

#include "views/EwCtrlVw.h"

class EwGraph : public EwCtrlVw {
public:
    struct Divisors {
        double metricX = 1.0;
        double metricY = 1.0;
        double inchX = 1.0;
        double inchY = 1.0;
    };

    EwGraph(GwCore* widget, GwCore* xStartField, GwCore* xEndField, double metricX, double metricY, double inchX,
            double inchY, const GwString& metricUnit, const GwString& inchUnit, int kind, bool xMinToMax,
            bool yMinToMax);
    ~EwGraph() override = default;

    // Draws the value; false (and nothing stored) without a widget.
    bool set_value(const GwString& v) override;
    GwString value() const override { return m_sLastValue; }
    // The curve is only shown: there is nothing to check and nothing to mark.
    bool CheckRange(EwRepository* repository) override { (void)repository; return true; }
    void HighLight() override {}
    void ResetHighLight() override {}

    int kind() const { return m_nKind; }

private:
    GwCore* Plot() const;
    static double FieldNumber(GwCore* field, double fallback);
    void ShowUnit(const Divisors& shown);

    GwCore* m_pcoXStart;
    GwCore* m_pcoXEnd;
    Divisors m_divisors;
    GwString m_sMetricUnit;
    GwString m_sInchUnit;
    int m_nKind;
    bool m_bXMinToMax;
    bool m_bYMinToMax;
    double m_dXMin = 0.0;
    double m_dXMax = 0.0;
    double m_dYMin = 0.0;
    double m_dYMax = 0.0;
    GwString m_sLastValue;
};

class EwAssistCtrl : public EwCtrlVw {
public:
    explicit EwAssistCtrl(GwCore* widget = nullptr) : EwCtrlVw(widget) {}
    ~EwAssistCtrl() override = default;

    bool set_value(const GwString& v) override
    {
        m_sValue = v;
        return true;
    }
    GwString value() const override { return m_sValue; }

private:
    GwString m_sValue;
};
