/*
 * Byte-string operations behind GwString: index access, slicing, searching, field splitting,
 * editing, comparison, number parsing and formatting, and Latin-1 conversion to and from QString.
 * Every method works on the single std::string member and turns signed int positions into size_t
 * only after range checks. Out-of-range arguments give an empty result, NUL or no change rather
 * than an exception. The number parsers read blanks and a sign by hand, then read digits locally
 * or pass them to std::from_chars, so the results do not depend on the C locale.
 */
#include "kit/GwString.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ostream>

namespace {

bool isSeparator(char c, const std::string& separators)
{
    return separators.find(c) != std::string::npos;
}

}  // namespace

char GwString::at(int index) const
{
    // Negative indexes are checked before the size_t cast, so no wrapped value reaches the string.
    if (index < 0 || index >= length())
        return '\0';
    return m_sText[static_cast<size_t>(index)];
}

void GwString::setAt(int index, char c)
{
    if (index >= 0 && index < length())
        m_sText[static_cast<size_t>(index)] = c;
}

GwString GwString::subString(int first, int last) const
{
    // Unlike left() and right(), a range that reaches past the end is rejected as a whole rather
    // than cut short.
    if (first < 0 || last < first || last >= length())
        return {};
    return GwString(m_sText.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
}

GwString GwString::left(int count) const
{
    if (count <= 0)
        return {};
    // std::string::substr stops at the end itself, so a count above the length returns the whole
    // text.
    return GwString(m_sText.substr(0, static_cast<size_t>(count)));
}

GwString GwString::right(int count) const
{
    if (count <= 0)
        return {};
    if (count >= length())
        return *this;
    return GwString(m_sText.substr(static_cast<size_t>(length() - count)));
}

GwString GwString::mid(int first) const
{
    if (first <= 0)
        return *this;
    if (first >= length())
        return {};
    return GwString(m_sText.substr(static_cast<size_t>(first)));
}

int GwString::find(char c, int from) const
{
    if (from < 0)
        from = 0;
    const auto pos = m_sText.find(c, static_cast<size_t>(from));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int GwString::find(const GwString& text, int from) const
{
    if (from < 0)
        from = 0;
    // A start past the end gives -1 here; with the text at an empty target, find(GwString(),
    // length()) still returns length().
    if (from > length())
        return -1;
    const auto pos = m_sText.find(text.m_sText, static_cast<size_t>(from));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int GwString::findLast(char c) const
{
    const auto pos = m_sText.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int GwString::fieldCount(const GwString& separators) const
{
    int count = 0;
    bool inField = false;
    // A field is counted on each change from separator to non-separator. Example: ",,a,b," with
    // "," counts 2.
    for (char c : m_sText) {
        const bool sep = isSeparator(c, separators.m_sText);
        if (!sep && !inField)
            ++count;
        inField = !sep;
    }
    return count;
}

GwString GwString::field(int index, const GwString& separators) const
{
    if (index < 0)
        return {};
    int current = -1;
    size_t start = 0;
    bool inField = false;
    // The loop runs one step past the last byte and treats the end as a separator, so the final
    // field is closed too. Example: "a,,b" with field(1, ",") returns "b".
    for (size_t i = 0; i <= m_sText.size(); ++i) {
        const bool sep = i == m_sText.size() || isSeparator(m_sText[i], separators.m_sText);
        if (!sep && !inField) {
            ++current;
            start = i;
        } else if (sep && inField && current == index) {
            return GwString(m_sText.substr(start, i - start));
        }
        inField = !sep;
    }
    return {};
}

GwString GwString::nextToken(const GwString& separators)
{
    size_t start = 0;
    while (start < m_sText.size() && isSeparator(m_sText[start], separators.m_sText))
        ++start;
    size_t end = start;
    while (end < m_sText.size() && !isSeparator(m_sText[end], separators.m_sText))
        ++end;
    GwString token(m_sText.substr(start, end - start));
    // Only the leading separators and the token are erased; the separator that ended the token
    // stays first.
    m_sText.erase(0, end);
    return token;
}

GwString GwString::upper() const
{
    std::string out = m_sText;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return GwString(std::move(out));
}

GwString GwString::lower() const
{
    std::string out = m_sText;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return GwString(std::move(out));
}

void GwString::insert(int index, const GwString& text)
{
    // An index past the end appends, and a negative index prepends.
    index = std::clamp(index, 0, length());
    m_sText.insert(static_cast<size_t>(index), text.m_sText);
}

void GwString::remove(int first, int count)
{
    if (first < 0 || first >= length() || count <= 0)
        return;
    // std::string::erase stops at the end itself, so a count reaching past the end removes the
    // rest of the text.
    m_sText.erase(static_cast<size_t>(first), static_cast<size_t>(count));
}

void GwString::truncate(int newLength)
{
    if (newLength < 0)
        newLength = 0;
    // truncate only shortens; a larger length leaves the text as it is.
    if (newLength < length())
        m_sText.resize(static_cast<size_t>(newLength));
}

int GwString::replaceAll(const GwString& what, const GwString& with)
{
    // An empty pattern would match at every position, so it replaces nothing and returns 0.
    if (what.isEmpty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = m_sText.find(what.m_sText, pos)) != std::string::npos) {
        m_sText.replace(pos, what.m_sText.size(), with.m_sText);
        // Scanning resumes after the inserted text, so a replacement that contains the pattern is
        // not matched again. Example: "aa" with "a" -> "aa" becomes "aaaa" and returns 2.
        pos += with.m_sText.size();
        ++count;
    }
    return count;
}

std::strong_ordering operator<=>(const GwString& a, const GwString& b)
{
    const int c = a.compare(b);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

int GwString::compare(const GwString& other) const
{
    // Byte-wise as unsigned char, as strcmp compares.
    const size_t n = std::min(m_sText.size(), other.m_sText.size());
    for (size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(m_sText[i]);
        const auto b = static_cast<unsigned char>(other.m_sText[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_sText.size() == other.m_sText.size())
        return 0;
    return m_sText.size() < other.m_sText.size() ? -1 : 1;
}

long long GwString::toLongLong() const
{
    size_t i = 0;
    // Blanks are space and '\t' through '\r', the same set that isspace accepts in the C locale.
    while (i < m_sText.size() && (m_sText[i] == ' ' || (m_sText[i] >= '\t' && m_sText[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < m_sText.size() && (m_sText[i] == '+' || m_sText[i] == '-')) {
        negative = m_sText[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long limit = LLONG_MAX / 10 - 1;
    for (; i < m_sText.size() && m_sText[i] >= '0' && m_sText[i] <= '9'; ++i) {
        // Before each further digit, a value above LLONG_MAX / 10 - 1 saturates to the signed
        // limit, so the multiply below cannot overflow.
        if (value > limit)
            return negative ? LLONG_MIN : LLONG_MAX;
        value = value * 10 + (m_sText[i] - '0');
    }
    return negative ? -value : value;
}

int GwString::toInt() const
{
    // The 64-bit result is clamped, so "99999999999" gives INT_MAX.
    return static_cast<int>(std::clamp<long long>(toLongLong(), INT_MIN, INT_MAX));
}

GwString GwString::number(long long value)
{
    return GwString(std::to_string(value));
}

void GwString::removeRange(int first, int last)
{
    if (first < 0 || last < first || last >= length())
        return;
    m_sText.erase(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
}

double GwString::toDouble() const
{
    size_t i = 0;
    while (i < m_sText.size() && (m_sText[i] == ' ' || (m_sText[i] >= '\t' && m_sText[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < m_sText.size() && (m_sText[i] == '+' || m_sText[i] == '-')) {
        negative = m_sText[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own here (a second sign is not a number, as for atof).
    if (i >= m_sText.size() || m_sText[i] == '-' || m_sText[i] == '+')
        return 0.0;
    double value = 0.0;
    const char* begin = m_sText.data() + i;
    const auto result = std::from_chars(begin, m_sText.data() + m_sText.size(), value);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        // atof gives HUGE_VAL for overflow and (about) 0 for underflow.
        const GwString mantissa(std::string(begin, result.ptr));
        // The parsed text is searched for 'e' or 'E'; find gives -1 for a letter that is absent,
        // so max picks the one that is present. A '-' right after it is a negative exponent:
        // "1e-400" gives 0, while "1e400" gives HUGE_VAL.
        const int e = std::max(mantissa.find('e'), mantissa.find('E'));
        value = e >= 0 && mantissa.at(e + 1) == '-' ? 0.0 : HUGE_VAL;
    }
    // The sign is applied last, so "-1e400" gives -HUGE_VAL.
    return negative ? -value : value;
}

GwString GwString::fromDouble(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // to_chars spells the exponent with at least two digits like printf ("1e+20"), and "inf"/"nan"
    // like printf; "-nan" is printed by to_chars as "-nan" as well.
    return GwString(std::move(text));
}

GwString GwString::format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // The first call only measures. It works on a copy because a va_list is consumed once it has
    // been read.
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    // When the output is empty or vsnprintf reports an error (a negative count), the result is an
    // empty text.
    if (needed > 0) {
        // The extra byte holds the NUL that vsnprintf always writes. The resize after the call
        // removes it again.
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    return GwString(std::move(out));
}

QString GwString::toQString() const
{
    // Each byte becomes the code point of the same value, so bytes 128 to 255 map to U+0080 to
    // U+00FF.
    return QString::fromLatin1(m_sText.data(), static_cast<qsizetype>(m_sText.size()));
}

GwString GwString::fromQString(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return GwString(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::ostream& operator<<(std::ostream& out, const GwString& text)
{
    return out << text.str();
}
