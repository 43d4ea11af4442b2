#pragma once
// The model layer's numbered texts; its information boxes are protocol::InfoBox scopes.

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwString.h"

#include <cmath>
#include <limits>

namespace readerbasis {

inline GwString AssistText(unsigned number, const GwString& first = GwString(), const GwString& second = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionAssistInfos, first, second);
}

// The integer part of a double, clamped to the type (0 for no number): distances, heights and
// frequencies come from the host's input, and a huge one must not make the conversion undefined.
template <typename Int>
Int ClampedIntegerPart(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= low)
        return std::numeric_limits<Int>::min();
    if (value >= high)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

}  // namespace readerbasis
