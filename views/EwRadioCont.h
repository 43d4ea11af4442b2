#pragma once
// EwRadioCont: a container whose radio buttons stand for the values of one enumerated parameter,
// each button named by its value without the shared prefix ("BLANK" for the empty value).
// EwCORadioCont: a code-length container whose value is a letter (the button) followed by numbers
// shown in the fields "COLE1".."COLE5" (letter E) or "COLI1"/"COLI2" (letter I).

#include "views/EwCtrlVw.h"

class EwRadioCont : public EwCtrlVw {
public:
    explicit EwRadioCont(GwCore* widget = nullptr);
    ~EwRadioCont() override = default;

    // Switches the value's button on and runs its value scripts; false when no button shows it.
    bool set_value(const GwString& v) override;
    // The prefix and the name of the button that is on; empty when none is on.
    GwString value() const override;
    // The container and its children with one- or two-character names; labels keep their colour.
    void HighLight() override;
    void ResetHighLight() override;

    void set_prefix(const GwString& prefix);
    const GwString& prefix() const { return m_sPrefix; }

    // Each takes a value (prefix included) and acts on its button; false when there is none.
    virtual bool RadioSetText(const GwString& v, const GwString& text);
    virtual GwString RadioText(const GwString& v) const;
    virtual bool RadioSetID(const GwString& v, const GwString& name);
    virtual bool Disable(const GwString& v);
    virtual bool Enable(const GwString& v);
    virtual bool Hide(const GwString& v);

protected:
    // The button showing the value, null when there is none.
    virtual GwCore* radio_button(const GwString& v) const;
    // The name of the child that is on, empty when none is.
    GwString SelectedName() const;

private:
    void PaintButtons(bool highlighted);

    GwString m_sPrefix;
    int m_nPrefixLength = 0;
};

class EwCORadioCont : public EwRadioCont {
public:
    explicit EwCORadioCont(GwCore* widget = nullptr) : EwRadioCont(widget) {}
    ~EwCORadioCont() override = default;

    bool set_value(const GwString& v) override;
    GwString value() const override;
    // Every number within 4..20 for "COoL", within 0..50 for other containers.
    bool CheckRange(EwRepository* repository) override;
    void HighLight() override { EwCtrlVw::HighLight(); }
    void ResetHighLight() override { EwCtrlVw::ResetHighLight(); }

private:
    void SetFields(const char* const* fields, int count, GwString numbers, bool padEmpty);
    // Whether the numbers after the letter fit the letter's fields: none of the numbers the
    // fields take has more digits than a field shows.
    static bool FieldsHold(int count, GwString numbers);
    // The field's number with at least two digits; empty when the container has no such field.
    GwString FieldNumber(const char* field) const;
};
