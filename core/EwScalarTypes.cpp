/*
 * Implements the checks and form conversions of the scalar parameter types. Most setters follow
 * one pattern: bring the incoming text into device form (raw true means it already is), let
 * IsValid judge that device form, and store it only when it passes. While m_bBlocked is set,
 * set_value answers true and stores nothing. The getters convert back: raw false gives the display
 * form, and raw true the device form, padded to m_iLength by padFront. EwDisplayFormType reverses
 * the pattern: it stores the display form and converts through its subclass's deviceToDisplay and
 * displayToDevice pair.
 */
#include "core/EwScalarTypes.h"

#include "core/TextFunctions.h"

#include <algorithm>
#include <cstdint>

namespace {

// Longer than any telegram: a length beyond it comes from a broken profile, and padding up to it
// would build a text of gigabytes.
constexpr int kMaxPaddedLength = 10000;

// The length is capped first, so a huge length is cut to the cap and a zero or negative one
// returns the text as it is. A text already at least that long comes back whole, never cut: ("7",
// 3) gives "007", and ("1234", 3) gives "1234".
GwString padFront(const GwString& text, int length, char fill = '0')
{
    length = std::min(length, kMaxPaddedLength);
    if (text.length() >= length)
        return text;
    return GwString(std::string(static_cast<size_t>(length - text.length()), fill)) + text;
}

}  // namespace

// ---- EwString ----

bool EwString::IsValid(const GwString&) const
{
    return true;
}

EwString& EwString::operator=(const GwString& text)
{
    // This assignment skips both IsValid and the blocked test, unlike the setters of the checked
    // types.
    m_sValue = text;
    return *this;
}

void EwString::reset_values(const GwString& text)
{
    m_sDefault = text;
    m_sValue = text;
}

// ---- EwBoolean ----

bool EwBoolean::IsValid(const GwString& v) const
{
    const int n = v.toInt();
    return n == 0 || n == 1;
}

bool EwBoolean::store(GwString& target, const GwString& v) const
{
    const GwString text = GwString::number(v.toInt());
    if (!IsValid(text))
        return false;
    target = text;
    return true;
}

bool EwBoolean::set_value(const GwString& v, bool)
{
    // A blocked parameter keeps its value yet reports success, so a caller sees no refusal.
    if (m_bBlocked)
        return true;
    return store(m_sValue, v);
}

bool EwBoolean::set_prf_value(const GwString& v, bool)
{
    return store(m_sPrfValue, v);
}

bool EwBoolean::set_default(const GwString& v, bool)
{
    return store(m_sDefault, v);
}

// ---- EwEnumType ----

bool EwEnumType::IsValid(const GwString& v) const
{
    return listContains(m_pEnumeration.get(), v);
}

GwString EwEnumType::toDevice(const GwString& v, bool raw) const
{
    if (raw || !m_pMapping)
        return v;
    // Mapping and enumeration are paired by index. With mapping {"Off","On"} and enumeration
    // {"0","1"}, "On" becomes "1". A text that matches no mapping entry is passed on unchanged,
    // and IsValid decides on it.
    for (int i = 0; i < m_pMapping->size(); ++i) {
        const GwString* display = m_pMapping->at(i);
        if (display && *display == v) {
            const GwString* code = m_pEnumeration ? m_pEnumeration->at(i) : nullptr;
            return code ? *code : v;
        }
    }
    return v;
}

const GwString* EwEnumType::displayOf(const GwString& code) const
{
    if (!m_pMapping || !m_pEnumeration)
        return nullptr;
    for (int i = 0; i < m_pMapping->size(); ++i) {
        const GwString* entry = m_pEnumeration->at(i);
        if (entry && *entry == code)
            return m_pMapping->at(i);
    }
    return nullptr;
}

bool EwEnumType::set_value(const GwString& v, bool raw)
{
    if (m_bBlocked)
        return true;
    const GwString code = toDevice(v, raw);
    // The check runs on the converted code, so a display text without a mapping entry is accepted
    // only when it is itself an enumeration entry.
    if (!IsValid(code))
        return false;
    m_sValue = code;
    return true;
}

bool EwEnumType::set_prf_value(const GwString& v, bool raw)
{
    const GwString code = toDevice(v, raw);
    if (!IsValid(code))
        return false;
    m_sPrfValue = code;
    return true;
}

bool EwEnumType::set_default(const GwString& v, bool raw)
{
    const GwString code = toDevice(v, raw);
    if (!IsValid(code))
        return false;
    m_sDefault = code;
    return true;
}

GwString EwEnumType::value_str(bool raw) const
{
    if (raw || !m_pMapping)
        return m_sValue;
    const GwString* display = displayOf(m_sValue);
    return display ? *display : GwString();
}

GwString EwEnumType::prf_value_str(bool raw) const
{
    if (raw || !m_pMapping)
        return m_sPrfValue;
    const GwString* display = displayOf(m_sPrfValue);
    return display ? *display : m_sPrfValue;
}

GwString EwEnumType::Default(bool raw) const
{
    if (raw || !m_pMapping)
        return m_sDefault;
    const GwString* display = displayOf(m_sDefault);
    return display ? *display : GwString();
}

// ---- EwRangeType ----

void EwRangeType::set_bounds(const GwString& low, const GwString& high)
{
    m_sLow = low;
    m_sHigh = high;
}

// ---- EwRangeInt ----

bool EwRangeInt::IsValid(const GwString& v) const
{
    if (listContains(m_pException.get(), v))
        return false;
    const int n = v.toInt();
    // The bounds are kept as texts and parsed on every call, so they are compared as numbers, not
    // as texts.
    return n >= m_sLow.toInt() && n <= m_sHigh.toInt();
}

bool EwRangeInt::store(GwString& target, const GwString& v, bool raw) const
{
    int n = v.toInt();
    // With raw false, v is a display number, and Convert(n, true) maps it to the number that is
    // checked and stored. The bounds therefore apply to the stored (device) number, not to what
    // the user typed.
    if (!raw)
        n = Convert(n, true);
    const GwString text = GwString::number(n);
    if (!IsValid(text))
        return false;
    target = text;
    return true;
}

bool EwRangeInt::set_value(const GwString& v, bool raw)
{
    if (m_bBlocked)
        return true;
    return store(m_sValue, v, raw);
}

bool EwRangeInt::set_prf_value(const GwString& v, bool raw)
{
    return store(m_sPrfValue, v, raw);
}

bool EwRangeInt::set_default(const GwString& v, bool raw)
{
    return store(m_sDefault, v, raw);
}

GwString EwRangeInt::zeroPadded(const GwString& stored) const
{
    // The zeros go after the sign of a negative number ("-005"), never in front of it ("00-5").
    if (stored.startsWith("-"))
        return "-" + padFront(stored.mid(1), (m_iLength > 0 ? m_iLength - 1 : 0));
    return padFront(stored, m_iLength);
}

GwString EwRangeInt::read(const GwString& stored, bool raw) const
{
    if (raw)
        return zeroPadded(stored);
    // The display form is never padded: a stored "007" reads back as the plain decimal text of
    // Convert(7, false).
    return GwString::number(Convert(stored.toInt(), false));
}

GwString EwRangeInt::value_str(bool raw) const
{
    return read(m_sValue, raw);
}

GwString EwRangeInt::prf_value_str(bool raw) const
{
    return read(m_sPrfValue, raw);
}

GwString EwRangeInt::Default(bool raw) const
{
    return read(m_sDefault, raw);
}

// ---- EwSignedRangeInt ----

GwString EwSignedRangeInt::signedForm(const GwString& stored) const
{
    const long long n = stored.toInt();
    // A negative number gives the digits of its absolute value, while a non-negative one keeps its
    // stored text. With m_iLength 3, "7" gives "+07" and "-5" gives "-05".
    const GwString digits = n < 0 ? GwString::number(-n) : stored;
    return GwString(n < 0 ? "-" : "+") + padFront(digits, (m_iLength > 0 ? m_iLength - 1 : 0));
}

GwString EwSignedRangeInt::value_str(bool raw) const
{
    return raw ? signedForm(m_sValue) : EwRangeInt::value_str(false);
}

GwString EwSignedRangeInt::prf_value_str(bool raw) const
{
    return raw ? signedForm(m_sPrfValue) : EwRangeInt::prf_value_str(false);
}

// ---- EwRangeHex ----

void EwRangeHex::set_bounds(const GwString& low, const GwString& high)
{
    bool lowIsHex = false;
    bool highIsHex = false;
    // Hex2Int returns a decimal text, and its flag records whether the input was hex. Only when
    // both bounds were hex does IsValid switch to the unsigned comparison.
    m_sLow = Hex2Int(low, &lowIsHex);
    m_sHigh = Hex2Int(high, &highIsHex);
    m_bUnsignedBounds = lowIsHex && highIsHex;
}

bool EwRangeHex::IsValid(const GwString& v) const
{
    if (listContains(m_pException.get(), v))
        return false;
    bool ok = false;
    // A text that is not a hex number clears ok and is refused before any bound is looked at.
    const int n = Hex2IntNumber(v, &ok);
    if (!ok)
        return false;
    if (!m_bUnsignedBounds)
        return n >= m_sLow.toInt() && n <= m_sHigh.toInt();
    // Hex numbers have no sign: FFFFFFFF is the largest one, not -1.
    const auto asUnsigned = [](int number) { return static_cast<uint32_t>(number); };
    return asUnsigned(n) >= asUnsigned(m_sLow.toInt()) && asUnsigned(n) <= asUnsigned(m_sHigh.toInt());
}

GwString EwRangeHex::padded(const GwString& stored) const
{
    return padFront(stored, m_iLength);
}

GwString EwRangeHex::value_str(bool raw) const
{
    return raw ? padded(m_sValue).upper() : m_sValue;
}

GwString EwRangeHex::prf_value_str(bool raw) const
{
    return raw ? padded(m_sPrfValue).upper() : m_sPrfValue;
}

GwString EwRangeHex::Default(bool raw) const
{
    return raw ? padded(m_sDefault) : m_sDefault;
}

// ---- EwRangeDigit ----

bool EwRangeDigit::IsValid(const GwString& v) const
{
    // When low and high differ in length, every value is refused. With low "10" and high "39",
    // "25" passes, "41" fails at the first digit, and "2" fails on its length.
    if (v.length() != m_sLow.length() || v.length() != m_sHigh.length())
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    for (int i = 0; i < v.length(); ++i) {
        const int d = digit(v.at(i));
        if (d < digit(m_sLow.at(i)) || d > digit(m_sHigh.at(i)))
            return false;
    }
    return true;
}

// ---- EwDisplayFormType ----

bool EwDisplayFormType::isValidDevice(const GwString& device) const
{
    return IsValid(device);
}

bool EwDisplayFormType::isValidDisplay(const GwString& display) const
{
    const GwString device = displayToDevice(display);
    return device.length() % 2 == 0 && IsValid(device);
}

GwString EwDisplayFormType::DecodePairs(const GwString& device, bool endMarked, const PairAppender& append)
{
    GwString rest(device);
    GwString result;
    // The end mark is tested before the pair is consumed, so "00" and everything after it are
    // dropped: "41420043" with endMarked yields only "41" and "42". On a one-character rest,
    // left(2) gives that character and mid(2) empties the rest, which ends the loop.
    while (!rest.isEmpty()) {
        const GwString pair = rest.left(2);
        if (endMarked && pair == "00")
            break;
        rest = rest.mid(2);
        append(result, pair);
    }
    return result;
}

bool EwDisplayFormType::store(GwString& target, const GwString& v, bool raw) const
{
    // raw only chooses which form is checked. The stored text is the display form in both cases.
    if (raw ? !isValidDevice(v) : !isValidDisplay(v))
        return false;
    target = raw ? deviceToDisplay(v) : v;
    return true;
}

bool EwDisplayFormType::set_value(const GwString& v, bool raw)
{
    if (m_bBlocked)
        return true;
    return store(m_sValue, v, raw);
}

bool EwDisplayFormType::set_prf_value(const GwString& v, bool raw)
{
    return store(m_sPrfValue, v, raw);
}

bool EwDisplayFormType::set_default(const GwString& v, bool raw)
{
    // The default is stored without any check, so it may hold a text that the other setters would
    // refuse.
    m_sDefault = raw ? deviceToDisplay(v) : v;
    return true;
}

GwString EwDisplayFormType::value_str(bool raw) const
{
    return raw ? displayToDevice(m_sValue) : m_sValue;
}

GwString EwDisplayFormType::prf_value_str(bool raw) const
{
    return raw ? displayToDevice(m_sPrfValue) : m_sPrfValue;
}

GwString EwDisplayFormType::Default(bool raw) const
{
    return raw ? displayToDevice(m_sDefault) : m_sDefault;
}

// ---- EwRangeChar ----

bool EwRangeChar::IsValid(const GwString& v) const
{
    if (listContains(m_pException.get(), v))
        return false;
    if (v.length() >= 1 && !IsInHexDigitSet(GwString(v.at(0))))
        return false;
    if (v.length() >= 2 && !IsInHexDigitSet(GwString(v.at(1))))
        return false;
    return v >= m_sLow && v <= m_sHigh;
}

GwString EwRangeChar::Hex2TokenString(const GwString& hex, int n) const
{
    // In a one-character value "00" is the NUL character itself, not the end mark.
    return DecodePairs(hex, n > 1, [n](GwString& display, const GwString& pair) {
        display += Hex2Token(pair);
        // The blank is added only while token_count reports fewer than n words, so the display
        // text stops growing blanks once it reaches n words.
        if (token_count(display, " ") < n)
            display += ' ';
    });
}

GwString EwRangeChar::Token2HexString(const GwString& tokens, int n) const
{
    GwString rest(tokens);
    GwString result;
    while (!rest.isEmpty())
        result += Token2Hex(rest.token(" "));
    // The "00" end mark is appended once, and only while the codes fill fewer than 2n characters,
    // at two hex digits per character. With n 3, one word gives its code plus "00", and three
    // words give six characters and no mark.
    if (result.length() < 2LL * n)
        result += "00";
    return result;
}

GwString EwRangeChar::deviceToDisplay(const GwString& device) const
{
    // The parameter length serves as the character count n for both conversions.
    return Hex2TokenString(device, m_iLength);
}

GwString EwRangeChar::displayToDevice(const GwString& display) const
{
    return Token2HexString(display, m_iLength);
}
