#pragma once
// Reads the parameter text of OpenStr: "<baud>,<parity letter>,<byte size digit>,<stop bits digit>",
// as in "9600,N,8,1". Anything after the fourth field is ignored. Byte size is only read here;
// its range is checked with the other arguments of Open.

#include "portserver/core/PortTypes.h"

#include <optional>
#include <string_view>

namespace fanlink {

std::optional<LineSettings> parsePortParams(std::string_view text);

}  // namespace fanlink
