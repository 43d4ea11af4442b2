/*
 * Spreads one parameter text over several child widgets and puts it back together. Each class
 * finds its children once at construction, by fixed names or by numbers, and later reads and
 * writes only those. EwTFLCont and the RK containers split the value by character positions, the
 * dot lists by dots, EwComboBoxArray by one digit per combo, and EwSplittedCtrlVw splits a number
 * into a quotient field and a remainder shown in the widget itself. Where a child's text cannot be
 * read as expected, most value() methods pass the text on as typed instead of dropping it.
 */
#include "views/EwSpreadViews.h"

#include "core/EwRepository.h"
#include "kit/GwCore.h"
#include "views/CompoundViewSupport.h"
#include "views/EwRadioCont.h"

#include <cctype>

using compound::child_of;
using compound::int_of;
using compound::padded_left;
using compound::positions;

namespace {

constexpr const char* kTFLPrefix = "TFL";
constexpr int kTFLMax = 50;
constexpr const char* kEndMark = "00";
constexpr const char* kRKFChoice = "RKFp";
constexpr const char* kRKFByte = "RKFz";
constexpr const char* kRKHChoice = "RKHb";
constexpr const char* kRKHBytes[] = {"RKHa1", "RKHa2", "RKHx", "RKHy"};
constexpr const char* kAllZeros = "----------";
constexpr const char* kQuotientSuffix = "_60";

// A missing child gives no view, so the RK containers check for null before use.
std::unique_ptr<EwCtrlVw> radio_view(GwCore* child)
{
    return child ? std::make_unique<EwRadioCont>(child) : nullptr;
}

GwString text_of(const GwCore* widget)
{
    return widget ? widget->text() : GwString();
}

}  // namespace

// ---- EwTFLCont

EwTFLCont::EwTFLCont(GwCore* container) : EwCtrlVw(container)
{
    for (int i = 0; i < kFields; ++i) {
        m_aFields[static_cast<size_t>(i)] = child_of(container, kTFLPrefix + GwString::number(i + 1));
        if (m_aFields[static_cast<size_t>(i)])
            ++m_nCount;
    }
}

EwTFLCont::~EwTFLCont() = default;

bool EwTFLCont::set_value(const GwString& v)
{
    for (int k = 0; k < m_nCount; ++k)
        if (GwCore* field = m_aFields[static_cast<size_t>(k)])
            field->set_text(positions(v, 2 * k, 2 * k + 1));
    return true;
}

GwString EwTFLCont::value() const
{
    GwString result;
    for (int k = 0; k < m_nCount; ++k) {
        const GwString text = text_of(m_aFields[static_cast<size_t>(k)]);
        const std::optional<int> number = int_of(text);
        // Empty fields and zeros are left out and the rest close up: fields 7, 0 and 12 give
        // "0712".
        if (text.isEmpty() || (number && *number == 0))
            continue;
        // Numbers 1..50 are written with two digits; anything else goes in as typed.
        if (number && *number >= 1 && *number <= kTFLMax)
            result += padded_left(GwString::number(*number), 2);
        else
            result += text;  // the repository refuses it
    }
    // When fewer than all fields contributed, the end mark follows; a full set has none.
    if (result.length() < 2 * m_nCount)
        result += kEndMark;
    return result;
}

bool EwTFLCont::CheckRange(EwRepository* repository)
{
    (void)repository;
    for (int k = 0; k < m_nCount; ++k) {
        const GwString text = text_of(m_aFields[static_cast<size_t>(k)]);
        const std::optional<int> number = int_of(text);
        // Empty is allowed; otherwise the text must be an integer 0..50, so 0 passes here and is
        // then left out by value().
        if (!text.isEmpty() && (!number || *number < 0 || *number > kTFLMax)) {
            HighLightError();
            return false;
        }
    }
    ResetHighLight();
    return true;
}

// ---- EwRKxCont

EwRKxCont::~EwRKxCont() = default;

bool EwRKxCont::CheckHexVal(const GwString& text)
{
    // Every character must be a hex digit; the empty text passes.
    for (char c : text.view())
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

GwString EwRKxCont::CheckAndExtractHexPart(GwCore* widget)
{
    const GwString text = text_of(widget);
    if (!CheckHexVal(text))
        return {};
    // A single digit gets a leading zero and letters go to upper case: "a" becomes "0A", and the
    // empty text gives "0".
    return (text.length() < 2 ? "0" + text : text).upper();
}

GwString EwRKxCont::byte_or_text(GwCore* widget)
{
    const GwString byte = CheckAndExtractHexPart(widget);
    // A text that is not hex goes into the value as typed.
    return byte.isEmpty() ? text_of(widget) : byte;
}

// ---- EwRKFCont

EwRKFCont::EwRKFCont(GwCore* container)
    : EwRKxCont(container), m_pChoice(radio_view(child_of(container, kRKFChoice))),
      m_pByte(child_of(container, kRKFByte))
{
}

EwRKFCont::~EwRKFCont() = default;

bool EwRKFCont::set_value(const GwString& v)
{
    if (m_pChoice && m_pByte) {
        // Character 0 chooses the radio button, characters 1 and 2 are the byte.
        m_pChoice->set_value(positions(v, 0, 0));
        m_pByte->set_text(positions(v, 1, 2));
    }
    return true;
}

GwString EwRKFCont::value() const
{
    if (!m_pChoice || !m_pByte)
        return {};
    // The radio view's letter followed by the normalised byte.
    return m_pChoice->value() + byte_or_text(m_pByte);
}

// ---- EwRKHCont

EwRKHCont::EwRKHCont(GwCore* container)
    : EwRKxCont(container), m_pChoice(radio_view(child_of(container, kRKHChoice)))
{
    for (size_t i = 0; i < m_aBytes.size(); ++i)
        m_aBytes[i] = child_of(container, kRKHBytes[i]);
}

EwRKHCont::~EwRKHCont() = default;

bool EwRKHCont::complete() const
{
    for (GwCore* field : m_aBytes)
        if (!field)
            return false;
    return m_pChoice != nullptr;
}

bool EwRKHCont::set_value(const GwString& v)
{
    // With any child missing, the value is accepted but nothing is shown.
    if (!complete())
        return true;
    m_pChoice->set_value(positions(v, 0, 0));
    for (size_t i = 0; i < m_aBytes.size(); ++i) {
        // Byte i takes characters 1+2i and 2+2i: RKHa1 gets 1-2, RKHa2 3-4, RKHx 5-6, RKHy 7-8.
        const int first = 1 + 2 * static_cast<int>(i);
        m_aBytes[i]->set_text(positions(v, first, first + 1));
    }
    return true;
}

GwString EwRKHCont::value() const
{
    if (!complete())
        return {};
    GwString result = m_pChoice->value();
    for (GwCore* field : m_aBytes)
        result += byte_or_text(field);
    return result;
}

// ---- EwDotListCont

EwDotListCont::EwDotListCont(GwCore* container) : EwCtrlVw(container)
{
    // Children named "1", "2", ... are counted up to the first missing name or kMaxFields.
    while (m_nCount < kMaxFields && child_of(container, GwString::number(m_nCount + 1)))
        ++m_nCount;
}

EwDotListCont::~EwDotListCont() = default;

bool EwDotListCont::set_value(const GwString& v)
{
    GwCore* container = control();
    if (!container)
        return false;
    GwString rest = v;
    for (int i = 1; i <= m_nCount; ++i) {
        // Each field takes the text up to the next dot; once the dots run out, the remaining
        // fields get empty text.
        const int dot = rest.find('.');
        const GwString part = dot < 0 ? rest : rest.left(dot);
        rest = dot < 0 ? GwString() : rest.mid(dot + 1);
        container->child(GwString::number(i))->set_text(part);
    }
    return true;
}

GwString EwDotListCont::value() const
{
    GwCore* container = control();
    GwString result;
    for (int i = 1; container && i <= m_nCount; ++i) {
        const GwString text = text_of(container->child(GwString::number(i)));
        const std::optional<int> number = int_of(text);
        if (i > 1)
            result += ".";
        // Integers are written back as numbers, empty fields read as 0 and other text is kept:
        // "1", "" and "x" give "1.0.x".
        result += number ? GwString::number(*number) : text.isEmpty() ? GwString("0") : text;
    }
    return result;
}

// ---- EwComboBoxArray

EwComboBoxArray::EwComboBoxArray(GwCore* container)
    : EwCtrlVw(container), m_nCount(container ? container->child_count() : 0)
{
}

EwComboBoxArray::~EwComboBoxArray() = default;

bool EwComboBoxArray::set_value(const GwString& v)
{
    GwCore* container = control();
    // Character k selects item digit-1 of combo k+1; other characters, and combos beyond the
    // value's length, are left alone.
    for (int k = 0; container && k < m_nCount && k < v.length(); ++k) {
        const char digit = v.at(k);
        GwCore* combo = container->child(GwString::number(k + 1));
        if (combo && digit >= '1' && digit <= '9')
            combo->select_item(digit - '1');
    }
    return true;
}

GwString EwComboBoxArray::value() const
{
    GwCore* container = control();
    GwString result;
    // The combos' texts, not their indexes, are joined without separators.
    for (int k = 1; container && k <= m_nCount; ++k)
        result += text_of(container->child(GwString::number(k)));
    return result;
}

// ---- EwComboDotList

EwComboDotList::EwComboDotList(GwCore* comboBox, const GwString& separator)
    : EwComboBox(comboBox), m_sSeparator(separator)
{
}

EwComboDotList::~EwComboDotList() = default;

bool EwComboDotList::set_value(const GwString& v)
{
    GwString shown;
    bool allZero = true;
    m_nParts = 0;
    GwString rest = v;
    do {
        const int dot = rest.find('.');
        const GwString part = dot < 0 ? rest : rest.left(dot);
        rest = dot < 0 ? GwString() : rest.mid(dot + 1);
        // m_nParts counts the parts, so value() can rebuild the zero form with the same number of
        // parts.
        shown += (m_nParts++ > 0 ? m_sSeparator : GwString()) + part;
        allZero = allZero && part == "0";
        if (dot < 0)
            break;
    } while (true);
    // Empty values and values whose parts are all "0" show the all-zeros text: "0.0.0" reads back
    // as "0.0.0", and the empty value reads back as "0".
    return EwComboBox::set_value(v.isEmpty() || allZero ? GwString(kAllZeros) : shown);
}

GwString EwComboDotList::value() const
{
    const GwString text = EwComboBox::value();
    if (text == kAllZeros) {
        GwString zeros = "0";
        for (int i = 1; i < m_nParts; ++i)
            zeros += ".0";
        return zeros;
    }
    // Without a separator the text is returned unchanged.
    if (text.isEmpty() || m_sSeparator.isEmpty())
        return text;
    GwString result = text;
    result.replaceAll(m_sSeparator, ".");
    return result;
}

// ---- EwSplittedCtrlVw

EwSplittedCtrlVw::EwSplittedCtrlVw(GwCore* widget, int divisor, int multiplier)
    : EwCtrlVw(widget), m_nDivisor(divisor), m_nMultiplier(multiplier)
{
    GwCore* frame = widget ? widget->frame() : nullptr;
    // The quotient field is the frame's child named after the widget plus "_60"; without it only
    // the remainder is shown.
    if (GwCore* quotient = frame ? frame->child(widget->id() + kQuotientSuffix) : nullptr)
        m_pQuotient = std::make_unique<EwCtrlVw>(quotient);
}

EwSplittedCtrlVw::~EwSplittedCtrlVw() = default;

bool EwSplittedCtrlVw::set_value(const GwString& v)
{
    const std::optional<int> number = int_of(v);
    if (!number || m_nDivisor == 0) {
        // No split of something that is no number: the remainder field shows it as it is.
        if (m_pQuotient)
            m_pQuotient->set_value(GwString());
        return EwCtrlVw::set_value(v);
    }
    // With divisor 60 and multiplier 1, 135 shows 2 and 15; with multiplier 10, 1350 shows 22 and
    // 30.
    const long long x = static_cast<long long>(*number) * m_nMultiplier;
    if (m_pQuotient)
        m_pQuotient->set_value(GwString::number(x / m_nDivisor));
    return EwCtrlVw::set_value(GwString::number(x % m_nDivisor));
}

std::optional<long long> EwSplittedCtrlVw::exact_value() const
{
    const GwString quotientText = m_pQuotient ? m_pQuotient->value() : GwString();
    const std::optional<int> remainder = int_of(EwCtrlVw::value());
    // An empty quotient field counts as 0.
    const std::optional<int> quotient = quotientText.isEmpty() ? std::optional<int>(0) : int_of(quotientText);
    if (!remainder || !quotient || m_nMultiplier == 0)
        return std::nullopt;
    // Rebuilds the product and divides back: 22 and 30 with divisor 60 and multiplier 10 give
    // 1350, hence 135. A total not divisible by the multiplier has no exact value.
    const long long total = static_cast<long long>(m_nDivisor) * *quotient + *remainder;
    if (total % m_nMultiplier != 0)
        return std::nullopt;
    return total / m_nMultiplier;
}

GwString EwSplittedCtrlVw::value() const
{
    if (const std::optional<long long> number = exact_value())
        return GwString::number(*number);
    // Without an exact number, both parts go out joined by a colon, such as "2:x".
    return (m_pQuotient ? m_pQuotient->value() : GwString()) + ":" + EwCtrlVw::value();
}

bool EwSplittedCtrlVw::CheckRange(EwRepository* repository)
{
    // Without a repository the check fails and nothing is highlighted.
    if (!repository)
        return false;
    if (!exact_value()) {
        HighLightError();
        return false;
    }
    // With an exact value, the repository's check decides.
    return TryOnProfileValue(repository, true);
}

void EwSplittedCtrlVw::HighLight()
{
    EwCtrlVw::HighLight();
    // The quotient field is highlighted together with the remainder.
    if (m_pQuotient)
        m_pQuotient->HighLight();
}

void EwSplittedCtrlVw::ResetHighLight()
{
    EwCtrlVw::ResetHighLight();
    if (m_pQuotient)
        m_pQuotient->ResetHighLight();
}
