#pragma once
// Control views for character codes, toggle groups and bit arrays: one parameter shown in several
// widgets of one container, which each class finds by fixed names when it is made. Children that
// need a conversion of their own get private control views, owned here; they bind their children
// (each child's user data holds its private view) but are not in the dialog view's list.

#include "views/EwCtrlVw.h"

#include <array>
#include <memory>

// Character codes (two hex digits each, shown as characters) in "Cmm".."Crr" and flags in "Cw"..
// "Cz" (toggles or radio groups), in one of five layouts chosen by the children present.
class EwCOxC_Ctrl : public EwCtrlVw {
public:
    explicit EwCOxC_Ctrl(GwCore* container);
    ~EwCOxC_Ctrl() override;

    // False (widgets unchanged) when the children fit no layout.
    bool set_value(const GwString& v) override;
    GwString value() const override;

    enum class Layout { SixCodes, FlagAndSixCodes, FourFlags, ThreeFlags, TwoFlags, None };
    Layout layout() const { return m_eLayout; }

private:
    static constexpr int kCodes = 6;
    static constexpr int kFlags = 4;  // "Cw", "Cx", "Cy", "Cz"
    bool has_codes() const;
    bool has_flag(int index) const { return m_aFlags[static_cast<size_t>(index)] != nullptr; }
    Layout choose_layout() const;
    void set_codes(const GwString& v, int first);
    GwString codes() const;

    std::array<std::unique_ptr<EwCtrlVw>, kCodes> m_aCodes;
    std::array<std::unique_ptr<EwCtrlVw>, kFlags> m_aFlags;
    Layout m_eLayout = Layout::None;
};

// Four characters ("Char1".."Char4"), two hex digits each.
class EwCharArrayCtrl : public EwCtrlVw {
public:
    explicit EwCharArrayCtrl(GwCore* container);
    ~EwCharArrayCtrl() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    std::array<std::unique_ptr<EwCtrlVw>, 4> m_aChars;
};

// A choice of decoders as two toggles ("ToggleStandard", "ToggleKlaro"); the value is one digit.
class EwDecoderToggle : public EwCtrlVw {
public:
    explicit EwDecoderToggle(GwCore* container);
    ~EwDecoderToggle() override;
    // Any text but "0".."3" changes nothing; always true.
    bool set_value(const GwString& v) override;
    GwString value() const override;

private:
    std::unique_ptr<EwCtrlVw> m_pStandard;
    std::unique_ptr<EwCtrlVw> m_pKlaro;
};

// Toggles whose names make up the value: the names of those that are on, each followed by a blank.
// The parameter's length is the number that may be on at once.
class EwToggleButtonArray : public EwCtrlVw {
public:
    explicit EwToggleButtonArray(GwCore* container);
    ~EwToggleButtonArray() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;
    // Beeps and answers false when more toggles are on than the length allows.
    bool CheckRange(EwRepository* repository) override;
    void HighLight() override;
    void ResetHighLight() override;

private:
    GwPixel m_normalBackground = 0;
    bool m_bOwnBackground = false;
};

// One byte as eight toggles named by their bit weights "1".."128"; the value is two hex digits.
class EwToggleHexByte : public EwCtrlVw {
public:
    explicit EwToggleHexByte(GwCore* container);
    ~EwToggleHexByte() override;
    bool set_value(const GwString& v) override;
    GwString value() const override;
};
