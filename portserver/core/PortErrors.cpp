/*
 * Maps result codes to the texts clients show and to COM-style result values.
 */
#include "portserver/core/PortErrors.h"

#include <array>
#include <cstddef>

namespace fanlink {

namespace {

// Clients match these texts, including the double blank in 2001.
constexpr std::array<const char*, kLastPortError - kFirstPortError + 1> kTexts = {
    "The connection is not assigned to an opened serial port.",
    "The connection currently has no access to device. There may be an active  connection for this port with same or higher priority.",
    "Cannot open device.",
    "Cannot get current communication port state.",
    "Cannot set communication port state.",
    "Cannot set communication port's TX and RX buffer size.",
    "Cannot set event mask for communication port.",
    "Value for client type is invalid",
    "Error on writing to communication port.",
    "Cannot set timeout for communication port.",
    "Error on reading from communication port.",
    "Error on purging communication port.",
};

}  // namespace

bool isPortError(int code)
{
    return code >= kFirstPortError && code <= kLastPortError;
}

bool isSuccess(int code)
{
    // kShort counts as a success, so resultValue passes it through as 1.
    return code == kOk || code == kShort;
}

const char* portErrorText(int code)
{
    // The table index is the code less 2000, so 2001 takes the second text.
    return isPortError(code) ? kTexts[static_cast<std::size_t>(code - kFirstPortError)] : "Unknown Error";
}

unsigned resultValue(int code)
{
    if (isSuccess(code))
        return static_cast<unsigned>(code);
    // For example kErrOpenDevice, 2002, becomes 0x80040000 + 0x7D2 = 0x800407D2.
    if (isPortError(code))
        return kFacilityItfBase + static_cast<unsigned>(code);
    if (code == kInvalidArgument)
        return kResultInvalidArg;
    // Every other code, such as a negative one other than -1, turns into the generic failure
    // value.
    return kResultFail;
}

}  // namespace fanlink
