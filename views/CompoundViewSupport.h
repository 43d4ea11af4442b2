#pragma once
// Small helpers shared by the compound control views (one parameter over several widgets).

#include "kit/GwString.h"

#include <optional>

class GwCore;

namespace compound {

// Positions a to b (from 0) of the value; empty when b lies at or past its end, so a pair of
// which only the first character is present counts as empty.
GwString positions(const GwString& value, int a, int b);
// The text with `fill` put in front up to the width.
GwString padded_left(const GwString& text, int width, char fill = '0');
// The text as a number when it is one whole (blanks around it allowed), else nothing.
std::optional<double> real_of(const GwString& text);
// A whole number of at most nine digits (an optional sign in front), else nothing.
std::optional<int> int_of(const GwString& text);
// The real truncated towards zero, when it lies within the int range.
std::optional<int> truncated(double value);
// The real rounded half away from zero, when it lies within the int range.
std::optional<int> rounded(double value);
// The child of that name anywhere below the widget; null for a null widget.
GwCore* child_of(GwCore* widget, const GwString& name);

}  // namespace compound
