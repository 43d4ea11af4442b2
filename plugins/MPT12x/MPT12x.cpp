// The MPT12x camera readers: MPT125, MPT123 and MPT122. Unlike the MPT17x, a camera reports its
// alignment as the left and right deviation of its reading line.
#include "devicelink/CDevRepoIf.h"
#include "plugins/common/CameraFamily.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

DXP_PLUGIN_MARKER();
DXP_PLUGIN_VERSION_BLOCK("DLL for Scanner MPT12x", "MPT12x.so");

namespace {

constexpr const char* kAdjustmentQuery = "J?AD";
constexpr std::string_view kAdjustmentMarker = "JAD";
constexpr std::size_t kLeftFieldLength = 6;
constexpr float kFullScale = 500;  // a deviation of 500 is the end of the scale, +-1
constexpr double kDegreesPerRadian = 57.29577951308232;
enum AdjustmentStatus { kOutOfRange = 0, kOff = 1, kAligned = 2 };

// An optional sign and the digits that follow, as far as they go; saturated at the int range, so
// an overlong field is a large deviation, never an overflow.
int LeadingInteger(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

class MPT12x : public plugins::CameraFamily {
public:
    GwString GetFamilyID() const override { return "MPT12x"; }
    GwString GetScannerType() const override { return "12"; }

    // Status and the six values p1..p6: p2 the mean deviation and p4 the tilt in degrees; the
    // others stay 0. A reply without the marker, or without both fields after it, is no alignment
    // reply: everything stays 0.
    void GetAdjustmentParameters(int& status, float& p1, float& p2, float& p3, float& p4, float& p5, float& p6) override
    {
        status = kOutOfRange;
        p1 = p2 = p3 = p4 = p5 = p6 = 0;
        CDevRepoIf* device = GetDeviceInterface();
        if (!device)
            return;
        const std::string reply = device->Command(kAdjustmentQuery, true).str();
        const std::size_t marker = reply.find(kAdjustmentMarker);
        if (marker == std::string::npos)
            return;
        const std::string_view fields = std::string_view(reply).substr(marker + kAdjustmentMarker.size());
        const std::size_t left = fields.find('L');
        const std::size_t right = fields.find('R');
        if (left == std::string_view::npos || right == std::string_view::npos)
            return;
        const int l = LeadingInteger(fields.substr(left + 1, kLeftFieldLength));
        const int r = LeadingInteger(fields.substr(right + 1));
        const float leftScale = static_cast<float>(l) / kFullScale;
        const float rightScale = static_cast<float>(r) / kFullScale;
        p2 = (rightScale + leftScale) / 2;
        p4 = static_cast<float>(static_cast<float>(std::atan(leftScale - rightScale)) * kDegreesPerRadian);
        const long limit = GetAdjustmentLimit();
        if (std::labs(l) < limit && std::labs(r) < limit)
            status = kAligned;
        else
            status = std::fabs(leftScale) == 1.0f || std::fabs(rightScale) == 1.0f ? kOutOfRange : kOff;
    }

protected:
    DXP_PLUGIN_BITMAP("MPT12x/SCANNER")
};

// A model: it names itself to the device-interface choice; reading field, frame rate and distance
// rows are its own.
template <const char* Name>
class NamedModel : public MPT12x {
public:
    GwString GetMostDetailedID() const override { return Name; }
};

constexpr char kMPT125[] = "MPT125";
constexpr char kMPT123[] = "MPT123";
constexpr char kMPT122[] = "MPT122";

class MPT125 : public NamedModel<kMPT125> {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(0.5, 0, 0, 0, 15000, 1, 82),
                                          {{0.25, 96, 104}, {0.35, 93, 107}, {0.5, 90, 110}});
    }
};

class MPT123 : public NamedModel<kMPT123> {
protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(0.25, 0, 0, 0, 15000, 1, 42),
                                          {{0.1, 59, 61}, {0.15, 59, 61}, {0.25, 58, 63}});
    }
};

class MPT122 : public NamedModel<kMPT122> {
public:
    int GetAdjustmentLimit() const override { return 50; }

protected:
    bool GetReadSituationInfo(DXPReadSituationInfo& info) override
    {
        return plugins::FillReadSituation(info, DXPReadSituationInfo(0.5, 0, 0, 0, 45000, 1, 42),
                                          {{0.35, 53, 63}, {0.5, 53, 67}});
    }
};

}  // namespace

DXP_REGISTER_MODEL(MPT125, "MPT125");
DXP_REGISTER_MODEL(MPT123, "MPT123");
DXP_REGISTER_MODEL(MPT122, "MPT122");
