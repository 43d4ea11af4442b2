/*
 * Small helpers for compound views: inclusive substrings, left padding, strict text-to-number
 * parsing and range-checked conversion to int. Each gives an empty result or nullopt on bad input
 * instead of failing, and child_of tolerates a null widget.
 */
#include "views/CompoundViewSupport.h"

#include "kit/GwCore.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace compound {

GwString positions(const GwString& value, int a, int b)
{
    // The positions are inclusive: "ABCDE" with 1 and 3 gives "BCD". A negative start, reversed
    // positions or an end past the text give an empty result.
    if (a < 0 || b < a || b >= value.length())
        return {};
    return value.subString(a, b);
}

GwString padded_left(const GwString& text, int width, char fill)
{
    // A longer text is returned whole, not cut.
    if (text.length() >= width)
        return text;
    return GwString(std::string(static_cast<size_t>(width - text.length()), fill)) + text;
}

std::optional<double> real_of(const GwString& text)
{
    const std::string& s = text.str();
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = s.find_last_not_of(" \t");
    const std::string number = s.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The whole trimmed text must parse, so "2.5x" fails. "inf" and "nan" are refused by the
    // finite check.
    if (end != number.c_str() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> int_of(const GwString& text)
{
    const std::string& s = text.str();
    size_t i = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    const size_t digits = s.size() - i;
    // At most nine digits keep atoi inside int: "-999999999" passes and "1234567890" fails. A lone
    // sign or any space also fails.
    if (digits == 0 || digits > 9)
        return std::nullopt;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
    return std::atoi(s.c_str());
}

std::optional<int> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // Truncation is toward zero: -2.7 gives -2.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(whole);
}

std::optional<int> rounded(double value)
{
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::isfinite(value) ? truncated(std::round(value)) : std::nullopt;
}

GwCore* child_of(GwCore* widget, const GwString& name)
{
    return widget ? widget->child(name) : nullptr;
}

}  // namespace compound
