#pragma once
// Control views that turn a parameter's number into something other than plain text: a slider
// with value labels, an integer shown with an offset and a factor, a read-only real scaled by the
// field's decimals, and text labels that place themselves one after the other.

#include "views/EwCtrlVw.h"

#include <vector>

// A slider between the numbers of the labels "<slider>_MIN" and "<slider>_MAX" (0 and 1 when
// missing); "<slider>_V" shows the value and "<slider>_I" its complement.
class EwSliderCont : public EwCtrlVw {
public:
    explicit EwSliderCont(GwCore* slider);
    ~EwSliderCont() override;
    bool set_value(const GwString& v) override;
    // The slider's position as a number within the labels' range; refreshes the two value labels,
    // so the view asks on every movement.
    GwString value() const override;
    void HighLight() override;
    void ResetHighLight() override;

private:
    GwCore* label(const char* suffix) const;
    void show_labels(int value, int complement) const;
    // The positions per unit of the display range; 0 when either range is empty.
    double scale() const;
    void paint_neighbours(bool highlighted);

    double m_dMax = 1.0;
    double m_dMin = 0.0;
    double m_dStart = 0.0;
    double m_dEnd = 0.0;
    struct SavedColour {
        GwCore* widget;
        GwPixel colour;
        bool own;
    };
    std::vector<SavedColour> m_aSaved;
};

// An integer shown as (value - offset) x factor and read back as text / factor + offset, both
// rounded half away from zero.
class EwDegreeEdit : public EwCtrlVw {
public:
    EwDegreeEdit(GwCore* edit, double offset, double factor);
    ~EwDegreeEdit() override;
    bool set_value(const GwString& v) override;
    // Empty with a factor of 0 or a result outside the integers; a text that is no number stays
    // as typed.
    GwString value() const override;

private:
    double m_dOffset;
    double m_dFactor;
};

// A read-only real: the value divided by ten to the field's precision; 0 shows "XXXXX".
class EwReadOnlyFloat : public EwCtrlVw {
public:
    explicit EwReadOnlyFloat(GwCore* field);
    ~EwReadOnlyFloat() override;
    bool set_value(const GwString& v) override;
    GwString value() const override { return m_sValue; }

private:
    GwString m_sValue;
};

// A label that places itself after its predecessor in a chain, wrapping to a new line at the right
// limit, with its partner label directly above it.
class EwChainedLabel : public EwCtrlVw {
public:
    EwChainedLabel(GwCore* label, const GwString& partnerName, int xOffset, int rightLimit, const GwString& prefix,
                   const GwString& suffix);
    ~EwChainedLabel() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;
    void HighLight() override;
    void ResetHighLight() override;

    virtual void SetPredecessor(EwChainedLabel* predecessor) { m_pPredecessor = predecessor; }
    virtual void SetSuccessor(EwChainedLabel* successor) { m_pSuccessor = successor; }
    // Places the label and its partner after the predecessor, then the successor after it.
    virtual void UpdatePosition();

private:
    EwChainedLabel* m_pPredecessor = nullptr;
    EwChainedLabel* m_pSuccessor = nullptr;
    GwCore* m_pPartner = nullptr;
    int m_nXOffset;
    int m_nRightLimit;
    int m_nMinWidth = 0;
    GwString m_sPrefix;
    GwString m_sSuffix;
    GwString m_sValue;
    bool m_bPlacing = false;  // a chain linked into a ring stops where it began
};
