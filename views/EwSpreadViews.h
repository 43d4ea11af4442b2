#pragma once
// Control views that spread one parameter text over several fields and put it back together. A
// field that holds something the parameter cannot take keeps it in the value, so that the
// repository refuses it and the range check shows it, never something other than was typed.

#include "views/EwComboBox.h"
#include "views/EwCtrlVw.h"

#include <array>
#include <memory>
#include <optional>

// Up to ten numbers 1..50 in the fields "TFL1".."TFL10", two digits each; "00" ends a shorter list.
class EwTFLCont : public EwCtrlVw {
public:
    explicit EwTFLCont(GwCore* container);
    ~EwTFLCont() override;
    bool set_value(const GwString& v) override;
    // Empty fields and 0 are unused; a number above 50 or a text that is no number stays in the
    // value as typed, so that the repository refuses it.
    GwString value() const override;
    // Every field empty or a number 0..50; the repository is not asked.
    bool CheckRange(EwRepository* repository) override;

private:
    static constexpr int kFields = 10;
    std::array<GwCore*, kFields> m_aFields{};
    int m_nCount = 0;
};

// The hexadecimal checks of the read-key containers.
class EwRKxCont : public EwCtrlVw {
public:
    explicit EwRKxCont(GwCore* container) : EwCtrlVw(container) {}
    ~EwRKxCont() override;

protected:
    // True for an empty text and for one of hexadecimal digits only.
    static bool CheckHexVal(const GwString& text);
    // The widget's text upper-cased and padded to two digits; empty when it is not hexadecimal.
    static GwString CheckAndExtractHexPart(GwCore* widget);
    // The byte of the field, or its text as typed when that is not hexadecimal.
    static GwString byte_or_text(GwCore* widget);
};

// A choice ("RKFp", radio group) and one hexadecimal byte ("RKFz").
class EwRKFCont : public EwRKxCont {
public:
    explicit EwRKFCont(GwCore* container);
    ~EwRKFCont() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    std::unique_ptr<EwCtrlVw> m_pChoice;
    GwCore* m_pByte = nullptr;
};

// A choice ("RKHb", radio group) and four hexadecimal bytes ("RKHa1", "RKHa2", "RKHx", "RKHy").
class EwRKHCont : public EwRKxCont {
public:
    explicit EwRKHCont(GwCore* container);
    ~EwRKHCont() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    bool complete() const;
    std::unique_ptr<EwCtrlVw> m_pChoice;
    std::array<GwCore*, 4> m_aBytes{};
};

// A dot-separated list (an address) in the fields "1".."n", n at most 19.
class EwDotListCont : public EwCtrlVw {
public:
    explicit EwDotListCont(GwCore* container);
    ~EwDotListCont() override;
    bool set_value(const GwString& v) override;
    // Each field's number without leading zeros; a field that is no number stays as typed.
    GwString value() const override;
    int count() const { return m_nCount; }

private:
    static constexpr int kMaxFields = 19;
    int m_nCount = 0;
};

// One digit per combo box "1".."n", n the container's child count.
class EwComboBoxArray : public EwCtrlVw {
public:
    explicit EwComboBoxArray(GwCore* container);
    ~EwComboBoxArray() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    int m_nCount = 0;
};

// A dot-separated list shown in one combo box with another separator; "----------" stands for an
// empty list or one of zeros only.
class EwComboDotList : public EwComboBox {
public:
    EwComboDotList(GwCore* comboBox, const GwString& separator);
    ~EwComboDotList() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    GwString m_sSeparator;
    int m_nParts = 1;
};

// A number shown as quotient (the widget named like this one with "_60" appended, in the same
// frame) and remainder (this widget), e.g. minutes and seconds.
class EwSplittedCtrlVw : public EwCtrlVw {
public:
    EwSplittedCtrlVw(GwCore* widget, int divisor, int multiplier);
    ~EwSplittedCtrlVw() override;
    bool set_value(const GwString& v) override;
    // The number the two fields give; fields that are no whole numbers, or that give no whole
    // multiple of the multiplier, give their texts as typed (which no number parameter takes).
    GwString value() const override;
    // Fields that give no exact value fail; otherwise as the base, the profile value tried in raw
    // form.
    bool CheckRange(EwRepository* repository) override;
    void HighLight() override;
    void ResetHighLight() override;

private:
    // The number the fields give, when they give one exactly.
    std::optional<long long> exact_value() const;

    int m_nDivisor;
    int m_nMultiplier;
    std::unique_ptr<EwCtrlVw> m_pQuotient;
};
