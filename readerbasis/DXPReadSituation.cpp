// The read situation: the records of the model's optical data, the check of the host's setup, the
// scan frequency it allows, and the device values the base writes from them ("LKS", the distance
// configurations).
#include "readerbasis/DXPReaderBasis.h"

#include "kit/GwCore.h"
#include "readerbasis/ReaderBasisConstants.h"
#include "readerbasis/ReaderBasisSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace readerbasis;

namespace {

// An unset setup field holds exactly kMissingValue, so an equality test is enough; a NaN never
// counts as missing here.
bool IsMissing(double value) { return value == kMissingValue; }

GwString Number(double value) { return GwString::fromDouble(value); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

bool DXPReadSituationDistanceInfo::CheckFitting(double moduleWidth, double minDistance, double maxDistance) const
{
    // The asked width must be at least the entry's width, and the asked distances must lie inside
    // the entry's range; an invalid entry never fits.
    return IsValid() && moduleWidth >= m_dModuleWidth && minDistance >= m_dMinDistance && maxDistance <= m_dMaxDistance;
}

DXPReadSituationInfo::DXPReadSituationInfo(double moduleWidthMax, double amplifierBandwidth, double internalLightWay,
                                           long frequencyMin, long frequencyMax, long frequencyStepWidth,
                                           double apertureAngle)
    : m_dModuleWidthMax(moduleWidthMax), m_dAmplifierBandwidth(amplifierBandwidth),
      m_dInternalLightWay(internalLightWay), m_nFrequencyMin(frequencyMin), m_nFrequencyMax(frequencyMax),
      m_nFrequencyStepWidth(frequencyStepWidth), m_dApertureAngle(apertureAngle)
{
}

void DXPReadSituationInfo::AddDistanceInfo(const DXPReadSituationDistanceInfo& entry)
{
    // The erase comes first so that a second entry with the same module width replaces the older
    // one rather than being dropped by emplace.
    m_aDistanceInfos.erase(entry.GetModuleWidth());
    m_aDistanceInfos.emplace(entry.GetModuleWidth(), entry);
}

const DXPReadSituationDistanceInfo* DXPReadSituationInfo::FindDistanceInfo(double moduleWidth) const
{
    if (moduleWidth > m_dModuleWidthMax)
        return nullptr;
    // Picks the entry with the largest width not above the asked width. With entries 0.2 and 0.35,
    // a width of 0.3 finds 0.2, a width of 0.35 finds 0.35, and 0.1 finds none.
    auto above = m_aDistanceInfos.upper_bound(moduleWidth);
    if (above == m_aDistanceInfos.begin())
        return nullptr;
    return &std::prev(above)->second;
}

double DXPReadSituationInfo::GetModuleWidthMin() const
{
    // With no entries, the minimum falls back to the maximum; FindDistanceInfo still finds
    // nothing, so every width is refused.
    return m_aDistanceInfos.empty() ? m_dModuleWidthMax : m_aDistanceInfos.begin()->first;
}

void DXPReadSituationInfo::FillModuleWidthList(GwCore* list) const
{
    if (!list)
        return;
    // The list is cleared first, then each distinct width is added once in the map's ascending
    // order.
    list->delete_all_items();
    const double* previous = nullptr;
    for (const auto& [width, entry] : m_aDistanceInfos) {
        if (!previous || *previous != width)
            list->add_item(Number(width));
        previous = &width;
    }
}

// ---------------------------------------------------------------------------------------------
// The host's setup and the scan frequency

bool DXPReaderBasis::CheckReadSituationSetup(DXPReadSituationSetup& setup, GwString& message)
{
    const int direction = setup.GetReadDirection();
    // 0 means no direction was chosen; direction 1 needs the code height and direction 2 the code
    // length, as the completeness check below requires.
    if (direction == 0) {
        message = AssistText(kMsgNoReadDirection);
        return false;
    }
    // Only both distances missing counts as incomplete; a single missing distance is copied from
    // the other one below.
    const bool incomplete = IsMissing(setup.GetSpeed()) ||
                            (IsMissing(setup.GetMinReadingDistance()) && IsMissing(setup.GetMaxReadingDistance())) ||
                            IsMissing(setup.GetModuleWidth()) || (direction == 2 && IsMissing(setup.GetCodeLength())) ||
                            (direction == 1 && IsMissing(setup.GetCodeHeight()));
    if (incomplete) {
        message = AssistText(kMsgSituationIncomplete);
        return false;
    }
    if (IsMissing(setup.GetMinReadingDistance()))
        setup.SetMinReadingDistance(setup.GetMaxReadingDistance());
    if (IsMissing(setup.GetMaxReadingDistance()))
        setup.SetMaxReadingDistance(setup.GetMinReadingDistance());
    // Reversed distances are swapped: a minimum of 800 with a maximum of 300 becomes a minimum of
    // 300 with a maximum of 800.
    if (setup.GetMinReadingDistance() > setup.GetMaxReadingDistance()) {
        const double minimum = setup.GetMaxReadingDistance();
        setup.SetMaxReadingDistance(setup.GetMinReadingDistance());
        setup.SetMinReadingDistance(minimum);
    }
    // A speed that is no number is as far out of range as one above the limit.
    const double speed = setup.GetSpeed();
    if (!(speed >= kSpeedMin && speed <= kSpeedMax)) {
        message = AssistText(kMsgSpeedOutside, kSpeedMinText, kSpeedMaxText);
        return false;
    }
    // A successful check leaves an empty message, so the caller can tell it from an earlier
    // failure text.
    message = GwString();
    return true;
}

double DXPReaderBasis::GetReadingFieldHeight(const DXPReadSituationSetup& setup, const DXPReadSituationInfo& info)
{
    // The field's height at the near distance is 2·d·tan(half angle); kHalfDegreeInRadians turns
    // the aperture angle into that half angle in radians.
    return 2 * setup.GetMinReadingDistance() * std::tan(info.GetApertureAngle() * kHalfDegreeInRadians);
}

long DXPReaderBasis::ComputeMaxScanFrequency(const DXPReadSituationSetup& setup, const DXPReadSituationInfo& info)
{
    // A zero, negative or NaN denominator returns 0, which ComputeScanFrequency reports as a
    // frequency that is too low.
    const double denominator = (setup.GetMaxReadingDistance() + info.GetInternalLightWay()) * kTwelvePi;
    if (!(denominator > 0))
        return 0;
    // The ratio is scaled by 1,000,000 and given a 5% margin, and the +0.5 makes the later cast
    // round to the nearest value. Example: a ratio of 0.0005 gives 475 + 0.5 = 475.5, which
    // becomes 475.
    const double frequency = setup.GetModuleWidth() * info.GetAmplifierBandwidth() * GetNrOfFacets() * 2 /
                                 denominator * 1000000 * 0.95 +
                             0.5;
    // A result no long can hold is no frequency: 0 lets the caller report it as too low.
    if (!std::isfinite(frequency) || frequency >= static_cast<double>(std::numeric_limits<long>::max()) ||
        frequency <= static_cast<double>(std::numeric_limits<long>::min()))
        return 0;
    return static_cast<long>(frequency);
}

bool DXPReaderBasis::ComputeScanFrequency(DXPReadSituationSetup& setup, long& frequency, double& ratio,
                                          GwString& message)
{
    // The check may fill in or swap the setup's distances, so every value read below sees the
    // corrected setup.
    if (!CheckReadSituationSetup(setup, message))
        return false;
    DXPReadSituationInfo info;
    GetReadSituationInfo(info);
    // The outputs start at the unset markers, so a failure before the frequency step leaves
    // recognisable values in them.
    frequency = kFrequencyUnset;
    ratio = kRatioUnset;

    const double width = setup.GetModuleWidth();
    const DXPReadSituationDistanceInfo* entry = info.FindDistanceInfo(width);
    // A model without distance entries has no width it can read.
    if (width < info.GetModuleWidthMin() || width > info.GetModuleWidthMax() || !entry) {
        message = AssistText(kMsgModuleWidthOutside, Number(info.GetModuleWidthMin()), Number(info.GetModuleWidthMax()));
        return false;
    }
    // The asked distance range must lie entirely inside the matched entry's range.
    if (entry->GetMinDistance() > setup.GetMinReadingDistance() ||
        entry->GetMaxDistance() < setup.GetMaxReadingDistance()) {
        message = AssistText(kMsgDistancesOutside, Number(entry->GetMinDistance()), Number(entry->GetMaxDistance()));
        return false;
    }

    const long lowest = info.GetFrequencyMin();
    frequency = ComputeMaxScanFrequency(setup, info);
    if (frequency < lowest) {
        message = AssistText(kMsgFrequencyTooLow, GwString::number(lowest), GwString::number(info.GetFrequencyMax()));
        return false;
    }
    // The frequency is clamped to the maximum, then rounded down onto the step grid that starts at
    // the lowest value. Example: lowest 300, step 50 and a computed 487 give 300 + 187/50·50 =
    // 450.
    frequency = std::min(frequency, info.GetFrequencyMax());
    // A step of at least 1 keeps the integer division from dividing by zero.
    const long step = std::max(info.GetFrequencyStepWidth(), 1L);
    frequency = lowest + (frequency - lowest) / step * step;

    int scans = 0;
    if (setup.GetReadDirection() == 1) {
        // Direction 1 counts scans over the code height: 450 · 20 · 0.001 / 2 = 4.5, which gives 4
        // scans.
        scans = ClampedIntegerPart<int>(frequency * setup.GetCodeHeight() * 0.001 / setup.GetSpeed());
    } else {
        // In the other direction the code moves through the field, so only the field height minus
        // the code length is usable; this is truncated before it is scaled.
        const int height = ClampedIntegerPart<int>(GetReadingFieldHeight(setup, info) - setup.GetCodeLength());
        scans = ClampedIntegerPart<int>(height * static_cast<double>(frequency) * 0.001 / setup.GetSpeed());
    }
    // No minimum asks for at least one scan; a ratio never divides by zero.
    const int wanted = std::max(setup.GetScansPerReadingWindowMin(), 1);
    // Example: 4 scans with a minimum of 3 give a ratio of 1.33 and succeed; a minimum of 0 is
    // treated as 1.
    ratio = static_cast<double>(scans) / wanted;
    if (ratio >= 1) {
        message = AssistText(kMsgEnoughScans, GwString::number(scans));
        return true;
    }
    message = AssistText(kMsgTooFewScans, GwString::number(scans), GwString::number(setup.GetScansPerReadingWindowMin()));
    return false;
}

long DXPReaderBasis::GetScanFrequency() { return GetScanFrequencyWithLKSx(); }

long DXPReaderBasis::GetScanFrequencyWithLKSx()
{
    const GwString value = GetScannerValue(kScanFrequencyParameter);
    // The frequency is linear in the first character's code, read as signed. An empty value counts
    // as 0 and gives -kScanFrequencyOffset.
    const signed char c = value.isEmpty() ? 0 : static_cast<signed char>(value[0]);
    return kScanFrequencyPerCharacter * c - kScanFrequencyOffset;
}

bool DXPReaderBasis::SetScanFrequencyWithLKSx(long frequency)
{
    // The display form: the profile's texts map the frequency to the device's character.
    return SetScannerValue(kScanFrequencyParameter, GwString::number(frequency), false, false, false);
}

void DXPReaderBasis::FillModuleWidthList(GwCore* list)
{
    DXPReadSituationInfo info;
    GetReadSituationInfo(info);
    info.FillModuleWidthList(list);
}

int DXPReaderBasis::GetMaxFocusPosistion()
{
    // The configuration map is built first so that the focus list exists; a model without a focus
    // list, or with an empty one, gives 0.
    InitConfigurationMap();
    const std::vector<GwString>* list = GetConfigurationList(GwString(kFocusList));
    if (!list || list->empty())
        return 0;
    // Starting from the first entry, the loop keeps the largest integer value of the list.
    int highest = (*list)[0].toInt();
    for (const GwString& value : *list)
        highest = std::max(highest, value.toInt());
    return highest;
}

bool DXPReaderBasis::SetDistanceConfigurations(int count, const int* values)
{
    // A negative count, or a null array with entries, is refused before anything is written.
    if (count < 0 || (count > 0 && !values))
        return false;
    // The count is written first, then A1F to AnF from values[0] to values[n-1]. A refusal partway
    // leaves the earlier writes in the repository.
    if (!SetScannerValue(kDistConfCountParameter, GwString::number(count), false, false, true))
        return false;
    for (int i = 1; i <= count; ++i)
        if (!SetScannerValue("A" + GwString::number(i) + "F", GwString::number(values[i - 1]), false, false, true))
            return false;
    return true;
}
