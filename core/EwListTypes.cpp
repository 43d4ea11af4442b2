#include "core/EwListTypes.h"

#include "core/TextFunctions.h"

namespace {

bool isDecimalItem(const GwString& word)
{
    if (word.length() < 1 || word.length() > 2)
        return false;
    for (int i = 0; i < word.length(); ++i)
        if (word.at(i) < '0' || word.at(i) > '9')
            return false;
    return true;
}

// The pair at position i: two characters, or an empty text when only one is left.
GwString pairAt(const GwString& text, int i)
{
    return text.subString(i, i + 1);
}

// A text's "characters at" index as GwString helpers treat them: NUL outside, so an empty pair
// passes the upper-case hex test (a substring test of an empty text).
bool pairCharsAreUpperHex(const GwString& pair)
{
    const GwString first = pair.isEmpty() ? GwString() : GwString(pair.at(0));
    const GwString second = pair.length() < 2 ? GwString() : GwString(pair.at(1));
    return IsInHexDigitSet(first) && IsInHexDigitSet(second);
}

}  // namespace

// ---- EwIntList ----

GwString EwIntList::Int2TableString(const GwString& device, int n) const
{
    return DecodePairs(device, true, [n](GwString& table, const GwString& pair) {
        table += pair;
        if (token_count(table, " ") < n)
            table += ' ';
    });
}

GwString EwIntList::Table2IntString(const GwString& table, int n) const
{
    GwString rest(table);
    GwString result;
    while (!rest.isEmpty()) {
        const GwString word = rest.token(" ");
        // One-digit items get their leading zero so that the packed pairs stay aligned.
        result += word.length() == 1 ? "0" + word : word;
    }
    if (result.length() < 2LL * n)
        result += "00";
    return result;
}

bool EwIntList::IsValid(const GwString& table) const
{
    if (table.isEmpty())
        return true;
    const int low = m_sLow.toInt();
    const int high = m_sHigh.toInt();
    GwString rest(table);
    while (true) {
        const GwString word = rest.token(" ");
        // Items travel as two decimal digits each; anything else would corrupt the packed form.
        if (!word.isEmpty() && !isDecimalItem(word))
            return false;
        const int number = word.toInt();
        if (number == 0 && rest.isEmpty())
            return true;
        if (number < low || number > high)
            return false;
        if (rest.isEmpty())
            return true;
    }
}

GwString EwIntList::deviceToDisplay(const GwString& device) const
{
    return Int2TableString(device, m_iLength);
}

GwString EwIntList::displayToDevice(const GwString& display) const
{
    return Table2IntString(display, m_iLength);
}

bool EwIntList::isValidDevice(const GwString& device) const
{
    return IsValid(deviceToDisplay(device));
}

bool EwIntList::isValidDisplay(const GwString& display) const
{
    return IsValid(display);
}

// ---- EwHexList ----

bool EwHexList::IsInEnumeration(const GwString& text) const
{
    return listContains(m_pException.get(), text);
}

GwString EwHexList::Hex2TokenString(const GwString& hex, int) const
{
    return DecodePairs(hex, true, [](GwString& tokens, const GwString& pair) { tokens += pair + " "; });
}

GwString EwHexList::Token2HexString(const GwString& text, int n) const
{
    return packWords(text, n, [](const GwString& word) {
        // The display form shows every byte as its pair: "FF" is the byte FF here, not the name of
        // the form feed, and a curve's peak must reach the device as it was read.
        return word.length() == 2 && pairCharsAreUpperHex(word.upper()) ? word : Token2Hex(word);
    });
}

GwString EwHexList::packWords(const GwString& text, int n,
                              const std::function<GwString(const GwString&)>& convert) const
{
    GwString rest(text);
    GwString result;
    GwString last;
    while (!rest.isEmpty()) {
        const GwString word = rest.token(" ");
        if (word.isEmpty())
            continue;  // the empty word after trailing blanks converts to nothing
        if (IsInEnumeration(word)) {
            last = word;
        } else {
            last = convert(word).upper();
            if (last.length() == 1)
                last = "0" + last;
        }
        result += last;
    }
    if (result.length() < 2LL * n && last != "00")
        result += "00";
    return result;
}

bool EwHexList::IsValid(const GwString& hex) const
{
    if (hex.isEmpty())
        return true;
    const int low = Hex2IntNumber(m_sLow);
    const int high = Hex2IntNumber(m_sHigh);
    for (int i = 0; i < hex.length(); i += 2) {
        const GwString pair = pairAt(hex, i);
        bool isHex = false;
        const int number = Hex2IntNumber(pair, &isHex);
        const bool outOfRange = !isHex || number < low || number > high;
        if ((outOfRange || !pairCharsAreUpperHex(pair)) && IsInEnumeration(pair))
            continue;
        if (pair == "00")
            return true;
        if (outOfRange)
            return false;
    }
    return true;
}

GwString EwHexList::deviceToDisplay(const GwString& device) const
{
    return Hex2TokenString(device, m_iLength);
}

GwString EwHexList::displayToDevice(const GwString& display) const
{
    return Token2HexString(display, m_iLength);
}

// ---- EwHexAsciiList ----

GwString EwHexAsciiList::Hex2TokenString(const GwString& hex, int) const
{
    return DecodePairs(hex, true, [](GwString& tokens, const GwString& pair) { tokens += Hex2Token(pair) + " "; });
}

GwString EwHexAsciiList::Token2HexString(const GwString& text, int n) const
{
    // Here the display form names the control bytes: "FF" is the form feed, as Hex2Token shows it.
    return packWords(text, n, [](const GwString& word) { return Token2Hex(word); });
}

// ---- EwDotSepList ----

bool EwDotSepList::IsValid(const GwString& text) const
{
    const int low = m_sLow.toInt();
    const int high = m_sHigh.toInt();
    GwString rest(text);
    while (true) {
        const int number = rest.token(".").toInt();
        if (number < low || number > high)
            return false;
        if (rest.isEmpty())
            return true;
    }
}

// ---- EwHexString ----

bool EwHexString::IsExcluded(const GwString& text) const
{
    return !m_pException || m_pException->contains(text);
}

GwString EwHexString::HexString2RealString(const GwString& hex, int) const
{
    return DecodePairs(hex, true, [](GwString& text, const GwString& pair) { text += Hex2Ascii(pair); });
}

GwString EwHexString::RealString2HexString(const GwString& text, int n) const
{
    GwString result;
    for (int i = 0; i < text.length(); ++i) {
        const GwString code = Ascii2Hex(GwString(text.at(i)));
        result += code.length() == 1 ? "0" + code : code;
    }
    if (result.length() < 2LL * n)
        result += "00";
    return result;
}

bool EwHexString::IsValid(const GwString& hex) const
{
    if (hex.isEmpty())
        return true;
    const int low = Hex2IntNumber(m_sLow);
    const int high = Hex2IntNumber(m_sHigh);
    for (int i = 0; i < hex.length(); i += 2) {
        const GwString pair = pairAt(hex, i);
        if (pair == "00")
            return true;
        const int number = Hex2IntNumber(pair);
        if (!pairCharsAreUpperHex(pair) || number < low || number > high)
            return false;
        if (IsExcluded(pair))
            return false;
    }
    return true;
}

GwString EwHexString::deviceToDisplay(const GwString& device) const
{
    return HexString2RealString(device, m_iLength);
}

GwString EwHexString::displayToDevice(const GwString& display) const
{
    return RealString2HexString(display, m_iLength);
}
