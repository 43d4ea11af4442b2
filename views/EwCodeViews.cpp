/*
 * Implements five composite control views that spread one parameter value over fixed-named
 * children of a container and gather it back. The constructors of EwCOxC_Ctrl, EwCharArrayCtrl and
 * EwDecoderToggle find their children once and wrap them in private control views they own;
 * EwToggleButtonArray and EwToggleHexByte instead walk the container's children on every call.
 * set_value splits the text by position, digit or word, and value() rebuilds it in the same order.
 */
#include "views/EwCodeViews.h"

#include "core/EwRepository.h"
#include "core/TextFunctions.h"
#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "views/CompoundViewSupport.h"
#include "views/EwRadioCont.h"
#include "views/EwToggle.h"
#include "views/ViewConstants.h"

using compound::child_of;
using compound::padded_left;
using compound::positions;

namespace {

// The six code children in value order; code i takes two adjacent positions of the code part.
constexpr const char* kCodeNames[] = {"Cmm", "Cnn", "Coo", "Cpp", "Cqq", "Crr"};
// Indexed by kCw..kCz below, which is also the order in which value() joins the flags.
constexpr const char* kFlagNames[] = {"Cw", "Cx", "Cy", "Cz"};
constexpr int kCw = 0, kCx = 1, kCy = 2, kCz = 3;
constexpr const char* kCharNames[] = {"Char1", "Char2", "Char3", "Char4"};
constexpr const char* kStandardToggle = "ToggleStandard";
constexpr const char* kKlaroToggle = "ToggleKlaro";
// The decoder digit and the two toggles: standard on, Klaro on.
constexpr struct {
    char digit;
    bool standard;
    bool klaro;
} kDecoderTable[] = {{'0', true, false}, {'1', true, true}, {'2', false, true}, {'3', false, false}};
// The children are named by the bit weights 1<<0 to 1<<7, "1" to "128".
constexpr int kBitCount = 8;
// The kit's second argument of a toggle's set_value: the array sets its children with 1, the byte
// view with 0.
constexpr int kArraySetting = 1;
constexpr int kByteSetting = 0;

// No child, no view: the slot stays null and the checks below treat that child as absent.
std::unique_ptr<EwCtrlVw> plain_view(GwCore* child)
{
    return child ? std::make_unique<EwCtrlVw>(child) : nullptr;
}

// A flag child: a toggle gets a toggle view, a container a radio-group view, anything else none.
std::unique_ptr<EwCtrlVw> flag_view(GwCore* child)
{
    if (!child)
        return nullptr;
    if (child->is_exactly(GwKind::Toggle))
        return std::make_unique<EwToggle>(child);
    if (child->is_exactly(GwKind::Container) || child->is_exactly(GwKind::RadioContainer))
        return std::make_unique<EwRadioCont>(child);
    return nullptr;
}

// A missing toggle counts as off.
bool is_on(const EwCtrlVw* toggle)
{
    return toggle && toggle->value() == "1";
}

// Accepts plain and radio toggles; any other child of the container is left alone by the array.
bool is_toggle(const GwCore* child)
{
    return child && (child->is_a(GwKind::Toggle) || child->is_a(GwKind::RadioToggle));
}

}  // namespace

// ---- EwCOxC_Ctrl

EwCOxC_Ctrl::EwCOxC_Ctrl(GwCore* container) : EwCtrlVw(container)
{
    // Missing children leave null slots; choose_layout then decides from which slots are filled,
    // so the layout is fixed for the view's lifetime.
    for (int i = 0; i < kCodes; ++i)
        m_aCodes[static_cast<size_t>(i)] = plain_view(child_of(container, kCodeNames[i]));
    for (int i = 0; i < kFlags; ++i)
        m_aFlags[static_cast<size_t>(i)] = flag_view(child_of(container, kFlagNames[i]));
    m_eLayout = choose_layout();
}

EwCOxC_Ctrl::~EwCOxC_Ctrl() = default;

bool EwCOxC_Ctrl::has_codes() const
{
    for (const auto& code : m_aCodes)
        if (!code)
            return false;
    return true;
}

EwCOxC_Ctrl::Layout EwCOxC_Ctrl::choose_layout() const
{
    bool anyCode = false;
    for (const auto& code : m_aCodes)
        anyCode = anyCode || code != nullptr;
    // Tried in this order: six codes without Cx (the other flags ignored); six codes with Cx as
    // the only flag; all four flags and no code; then Cx, Cy and Cz; then Cx and Cy. Each layout
    // has every child that its set_value and value() dereference.
    if (has_codes() && !has_flag(kCx))
        return Layout::SixCodes;
    if (has_codes() && has_flag(kCx) && !has_flag(kCw) && !has_flag(kCy) && !has_flag(kCz))
        return Layout::FlagAndSixCodes;
    if (has_flag(kCw) && has_flag(kCx) && has_flag(kCy) && has_flag(kCz) && !anyCode)
        return Layout::FourFlags;
    if (has_flag(kCx) && has_flag(kCy) && has_flag(kCz))
        return Layout::ThreeFlags;
    if (has_flag(kCx) && has_flag(kCy))
        return Layout::TwoFlags;
    return Layout::None;
}

void EwCOxC_Ctrl::set_codes(const GwString& v, int first)
{
    // Example with first 1 (a leading Cx digit): Cmm takes positions 1-2, Cnn 3-4, up to Crr at
    // 11-12; a pair missing its second character gives an empty text to Hex2Token. Called only in
    // the code layouts, where every code slot is filled.
    for (int i = 0; i < kCodes; ++i)
        m_aCodes[static_cast<size_t>(i)]->set_value(Hex2Token(positions(v, first + 2 * i, first + 2 * i + 1)));
}

GwString EwCOxC_Ctrl::codes() const
{
    GwString result;
    for (const auto& code : m_aCodes)
        result += Token2Hex(code->value());
    return result;
}

bool EwCOxC_Ctrl::set_value(const GwString& v)
{
    // Each flag takes one character of the value left-padded with '0' to the flag count: in
    // ThreeFlags "1" becomes "001", so Cx and Cy get "0" and Cz gets "1".
    auto flags = [&](int first, int count) {
        const GwString text = padded_left(v, count);
        for (int i = 0; i < count; ++i)
            m_aFlags[static_cast<size_t>(first + i)]->set_value(positions(text, i, i));
    };
    switch (m_eLayout) {
    case Layout::SixCodes:
        set_codes(v, 0);
        return true;
    case Layout::FlagAndSixCodes:
        m_aFlags[kCx]->set_value(positions(v, 0, 0));
        set_codes(v, 1);
        return true;
    case Layout::FourFlags:
        flags(kCw, 4);
        return true;
    case Layout::ThreeFlags:
        flags(kCx, 3);
        return true;
    case Layout::TwoFlags:
        flags(kCx, 2);
        return true;
    case Layout::None:
        break;
    }
    return false;
}

GwString EwCOxC_Ctrl::value() const
{
    if (m_eLayout == Layout::SixCodes)
        return codes();
    if (m_eLayout == Layout::FlagAndSixCodes)
        return m_aFlags[kCx]->value() + codes();
    // The flag layouts join the character of every present flag in Cw..Cz order.
    GwString result;
    for (const auto& flag : m_aFlags)
        if (flag)
            result += flag->value();
    return result;
}

// ---- EwCharArrayCtrl

EwCharArrayCtrl::EwCharArrayCtrl(GwCore* container) : EwCtrlVw(container)
{
    for (size_t i = 0; i < m_aChars.size(); ++i)
        m_aChars[i] = plain_view(child_of(container, kCharNames[i]));
}

EwCharArrayCtrl::~EwCharArrayCtrl() = default;

bool EwCharArrayCtrl::set_value(const GwString& v)
{
    // Char i always reads positions 2i and 2i+1, whatever children precede it; absent children are
    // skipped.
    for (size_t i = 0; i < m_aChars.size(); ++i) {
        const int first = 2 * static_cast<int>(i);
        if (m_aChars[i])
            m_aChars[i]->set_value(Hex2Token(positions(v, first, first + 1)));
    }
    return true;
}

GwString EwCharArrayCtrl::value() const
{
    GwString result;
    for (const auto& field : m_aChars)
        if (field)
            result += Token2Hex(field->value());
    return result;
}

// ---- EwDecoderToggle

EwDecoderToggle::EwDecoderToggle(GwCore* container)
    : EwCtrlVw(container),
      m_pStandard(child_of(container, kStandardToggle) ? std::make_unique<EwToggle>(child_of(container, kStandardToggle))
                                                       : nullptr),
      m_pKlaro(child_of(container, kKlaroToggle) ? std::make_unique<EwToggle>(child_of(container, kKlaroToggle))
                                                 : nullptr)
{
}

EwDecoderToggle::~EwDecoderToggle() = default;

bool EwDecoderToggle::set_value(const GwString& v)
{
    // A text of other length or digit matches no row and leaves both toggles as they were; a
    // missing toggle is skipped.
    for (const auto& row : kDecoderTable) {
        if (v.length() != 1 || v.at(0) != row.digit)
            continue;
        if (m_pStandard)
            m_pStandard->set_value(row.standard ? "1" : "0");
        if (m_pKlaro)
            m_pKlaro->set_value(row.klaro ? "1" : "0");
    }
    return true;
}

GwString EwDecoderToggle::value() const
{
    const bool standard = is_on(m_pStandard.get());
    const bool klaro = is_on(m_pKlaro.get());
    for (const auto& row : kDecoderTable)
        if (row.standard == standard && row.klaro == klaro)
            return GwString(row.digit);
    return {};
}

// ---- EwToggleButtonArray

EwToggleButtonArray::EwToggleButtonArray(GwCore* container) : EwCtrlVw(container)
{
    // Remembers the container's background and whether the resource sets "bg", for ResetHighLight.
    if (container) {
        m_normalBackground = container->background();
        m_bOwnBackground = !container->resource("bg").isEmpty();
    }
}

EwToggleButtonArray::~EwToggleButtonArray() = default;

bool EwToggleButtonArray::set_value(const GwString& v)
{
    GwCore* container = control();
    if (!container)
        return false;
    // All toggles go off first, so only the words in v end up on; words naming no toggle, and
    // empty words, change nothing.
    for (int i = 0; i < container->child_count(); ++i)
        if (GwCore* child = container->nth_child(i); is_toggle(child))
            child->set_value(0, kArraySetting);
    GwString words = v;
    while (!words.isEmpty()) {
        const GwString word = words.nextToken(" ");
        for (int i = 0; !word.isEmpty() && i < container->child_count(); ++i)
            if (GwCore* child = container->nth_child(i); is_toggle(child) && child->id() == word)
                child->set_value(1, kArraySetting);
    }
    return true;
}

GwString EwToggleButtonArray::value() const
{
    GwCore* container = control();
    GwString result;
    // Example: toggles "A" and "C" on give "A C ", trailing blank included.
    for (int i = 0; container && i < container->child_count(); ++i)
        if (GwCore* child = container->nth_child(i); is_toggle(child) && child->value() != 0)
            result += child->id() + " ";
    return result;
}

// Without a container or repository the check passes; otherwise only the count of toggles that are
// on is checked against the parameter's length read as a number, so length "2" with three on
// fails. The base check is not run.
bool EwToggleButtonArray::CheckRange(EwRepository* repository)
{
    GwCore* container = control();
    if (!container || !repository)
        return true;
    int on = 0;
    for (int i = 0; i < container->child_count(); ++i)
        if (GwCore* child = container->nth_child(i); is_toggle(child) && child->value() != 0)
            ++on;
    if (on <= repository->length(DataBaseID()).toInt())
        return true;
    GwBeep();
    return false;
}

void EwToggleButtonArray::HighLight()
{
    // The base paints the foreground; the array also fills its container's background.
    EwCtrlVw::HighLight();
    if (GwCore* container = control())
        container->set_background(views::kHighlightColour);
}

void EwToggleButtonArray::ResetHighLight()
{
    EwCtrlVw::ResetHighLight();
    // The background the container had: its own colour, or the kit's default.
    if (GwCore* container = control()) {
        if (m_bOwnBackground)
            container->set_background(m_normalBackground);
        else
            container->set_background(GwString());
    }
}

// ---- EwToggleHexByte

EwToggleHexByte::EwToggleHexByte(GwCore* container) : EwCtrlVw(container) {}

EwToggleHexByte::~EwToggleHexByte() = default;

bool EwToggleHexByte::set_value(const GwString& v)
{
    GwCore* container = control();
    bool ok = false;
    const int number = Hex2IntNumber(v, &ok);
    // Only the low eight bits count, and a text that is no hex number clears every toggle: "A5"
    // (165 = 128+32+4+1) turns on "1", "4", "32" and "128".
    const int byte = ok ? number & 0xFF : 0;
    for (int bit = 0; container && bit < kBitCount; ++bit)
        if (GwCore* child = container->child(GwString::number(1 << bit)))
            child->set_value((byte >> bit) & 1, kByteSetting);
    return true;
}

GwString EwToggleHexByte::value() const
{
    GwCore* container = control();
    int sum = 0;
    // Missing children count as off; the sum goes to Int2Hex as decimal text, and the result is
    // padded with '0' to two characters.
    for (int bit = 0; container && bit < kBitCount; ++bit)
        if (GwCore* child = container->child(GwString::number(1 << bit)); child && child->value() != 0)
            sum += 1 << bit;
    return padded_left(Int2Hex(GwString::number(sum)), 2);
}
