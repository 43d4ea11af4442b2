// The depth-of-field table of a focusing device and the chain of distance configurations computed
// from it: focus positions whose reading bands overlap by a security margin and cover the range.
#include "readerbasis/DXPReaderBasis.h"

#include "readerbasis/ReaderBasisSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

using namespace readerbasis;

namespace {

// The starting share of a band's depth kept as overlap. A depth of 100 gives a first-step shift of
// 0.2 * 100 * 0.5 = 10.
constexpr double kSecurityOverlapStart = 0.2;
constexpr int kStepLimit = 5000;  // steps of all passes together: the computation ends, whatever the table
// A gap of 500 raises the overlap by 0.005; a gap of -300 lowers it by 0.003.
constexpr double kGapCorrection = 0.00001;
constexpr double kShortChainCorrection = 0.0001;
// Tolerance is a tenth of GetDOFFromFocusPos(end).
constexpr double kToleranceShare = 0.1;

int ClampToInt(std::int64_t value)
{
    // Clamps to the int range instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void CDepthOfFieldInfo::AddFocusOnRdMinEntry(int focus, int distance, double moduleWidth)
{
    m_aRdMin.emplace(moduleWidth, CDOFRelation{focus, distance});
}

void CDepthOfFieldInfo::AddFocusOnRdMaxEntry(int focus, int distance, double moduleWidth)
{
    m_aRdMax.emplace(moduleWidth, CDOFRelation{focus, distance});
}

const CDOFResult* CDepthOfFieldInfo::Result(int n) const
{
    auto it = m_aResults.find(n);
    return it == m_aResults.end() ? nullptr : &it->second;
}

int CDepthOfFieldInfo::GetResultFocus(int n) const { return Result(n) ? Result(n)->focus : 0; }
int CDepthOfFieldInfo::GetResultMinRead(int n) const { return Result(n) ? Result(n)->minRead : 0; }
int CDepthOfFieldInfo::GetResultMaxRead(int n) const { return Result(n) ? Result(n)->maxRead : 0; }

bool CDepthOfFieldInfo::SetUsedModuleWidth(double moduleWidth)
{
    // Picks the largest width in the min table that is not above the request. With widths 0.25,
    // 0.35 and 0.5, a request of 0.4 picks 0.35. A request of 0.2 returns false and leaves the
    // used width unchanged.
    auto above = m_aRdMin.upper_bound(moduleWidth);
    if (above == m_aRdMin.begin())
        return false;
    m_dUsedModuleWidth = std::prev(above)->first;
    return true;
}

int CDepthOfFieldInfo::LinearInterExtraPolate(int x, int x1, int x2, int y1, int y2)
{
    // Two base points with equal x would divide by zero, so y1 is returned instead.
    if (x1 == x2)
        return y1;
    // The product is 64-bit so large values cannot overflow; the division truncates toward zero.
    // For x=150 between (100,10) and (200,30): 10 + 50 * 20 / 100 = 20.
    const std::int64_t product = (static_cast<std::int64_t>(x) - x1) * (static_cast<std::int64_t>(y2) - y1);
    return ClampToInt(y1 + product / (static_cast<std::int64_t>(x2) - x1));
}

int CDepthOfFieldInfo::GetValFromBasePoints(const CDOFRelation& first, const CDOFRelation& second, int x,
                                            bool byDistance)
{
    if (byDistance)
        return LinearInterExtraPolate(x, first.distance, second.distance, first.focus, second.focus);
    return LinearInterExtraPolate(x, first.focus, second.focus, first.distance, second.distance);
}

int CDepthOfFieldInfo::GetValFromMap(const Table& table, double moduleWidth, int x, bool byDistance)
{
    const auto [begin, end] = table.equal_range(moduleWidth);
    // A width with no entries gives 0.
    if (begin == end)
        return 0;
    if (std::next(begin) == end)
        return byDistance ? begin->second.focus : begin->second.distance;
    const CDOFRelation* lower = nullptr;
    const CDOFRelation* upper = nullptr;
    // The scan stops once both points are set. For distances 100, 200 and 300 with x=250, lower
    // becomes 100 and then 200, and upper becomes 300.
    for (auto it = begin; it != end && !(lower && upper); ++it) {
        const int compared = byDistance ? it->second.distance : it->second.focus;
        if (compared < x)
            lower = &it->second;
        else
            upper = &it->second;
    }
    // For x=50 every point is at or above x, so the line through the first two points
    // extrapolates.
    if (!lower) {  // below all points: the line through the first two
        lower = &begin->second;
        upper = &std::next(begin)->second;
    } else if (!upper) {  // above all points: the line through the last two
        upper = &std::prev(end)->second;
        lower = &std::prev(end, 2)->second;
    }
    return GetValFromBasePoints(*lower, *upper, x, byDistance);
}

int CDepthOfFieldInfo::GetFocusPosFromRdMin(int distance) const
{
    return GetValFromMap(m_aRdMin, m_dUsedModuleWidth, distance, true);
}

int CDepthOfFieldInfo::GetFocusPosFromRdMax(int distance) const
{
    return GetValFromMap(m_aRdMax, m_dUsedModuleWidth, distance, true);
}

int CDepthOfFieldInfo::GetRdMinFromFocusPos(int focus) const
{
    return GetValFromMap(m_aRdMin, m_dUsedModuleWidth, focus, false);
}

int CDepthOfFieldInfo::GetRdMaxFromFocusPos(int focus) const
{
    return GetValFromMap(m_aRdMax, m_dUsedModuleWidth, focus, false);
}

int CDepthOfFieldInfo::GetDOFFromFocusPos(int focus) const
{
    // The depth of field is the maximum reading distance minus the minimum one at the same focus.
    return ClampToInt(static_cast<std::int64_t>(GetRdMaxFromFocusPos(focus)) - GetRdMinFromFocusPos(focus));
}

double CDepthOfFieldInfo::GetSecOvlpFromDOF(int depth) const { return depth * m_dSecurityOverlap; }

double CDepthOfFieldInfo::GetSecOvlpFromFocusPos(int focus) const
{
    return GetSecOvlpFromDOF(GetDOFFromFocusPos(focus));
}

void CDepthOfFieldInfo::AddResult(int n, int maxDistance)
{
    m_aResults.erase(n);
    const int focus = GetFocusPosFromRdMax(maxDistance);
    // The focus is derived from the given maximum distance, which is stored unchanged, not
    // recomputed from the focus.
    m_aResults[n] = CDOFResult{focus, GetRdMinFromFocusPos(focus), maxDistance};
}

void CDepthOfFieldInfo::CleanupResults() { m_aResults.clear(); }

bool CDepthOfFieldInfo::Compute(double moduleWidth, double minDistance, double maxDistance, int wanted)
{
    // The result is ignored, so the width used last is kept when no width fits.
    SetUsedModuleWidth(moduleWidth);
    m_dSecurityOverlap = kSecurityOverlapStart;
    const bool callerGaveNumber = wanted != 0;
    if (!callerGaveNumber)
        wanted = m_nDistConf;
    const int start = ClampedIntegerPart<int>(minDistance);
    const int end = ClampedIntegerPart<int>(maxDistance);
    int steps = 0;
    while (true) {
        CleanupResults();
        m_nNeededDistConf = 0;
        int distance = start;
        int number = 0;
        int gap = 0;
        int tolerance = 0;
        bool reached = false;
        bool positive = false;
        bool close = false;
        // Each step looks up the focus whose minimum reading distance is the distance reached so
        // far. It moves that focus back by the overlap share of its depth, halved on the first
        // step, and takes the maximum reading distance of the moved focus as the next distance.
        while (!reached && !close && !positive) {
            const int focus = GetFocusPosFromRdMin(distance);
            int shift = ClampedIntegerPart<int>(m_dSecurityOverlap * GetDOFFromFocusPos(focus));
            if (number == 0)
                shift = ClampedIntegerPart<int>(shift * 0.5);
            distance = GetRdMaxFromFocusPos(ClampToInt(static_cast<std::int64_t>(focus) - shift));
            // The target is end plus half the overlap share of end. With end 1000 and overlap 0.2
            // the target is 1100, and a distance of 1150 gives a gap of 50.
            gap = ClampedIntegerPart<int>(distance - (end + 0.5 * m_dSecurityOverlap * end));
            AddResult(++number, distance);
            reached = number == wanted;
            positive = gap > 0;
            tolerance = ClampedIntegerPart<int>(kToleranceShare * GetDOFFromFocusPos(end));
            close = std::llabs(static_cast<long long>(gap)) <= tolerance;
            // The step count runs across all passes; on the limit, the partial results of the last
            // pass stay.
            if (++steps == kStepLimit)
                return false;
        }
        // Otherwise the overlap is raised on overshoot and lowered on shortfall, and the next pass
        // starts over.
        if (!close)
            m_dSecurityOverlap += gap * kGapCorrection;
        else if (callerGaveNumber && number < wanted)
            m_dSecurityOverlap += tolerance * kShortChainCorrection;
        else {
            // Success keeps this pass's results and records how many configurations were needed.
            m_nNeededDistConf = number;
            return true;
        }
    }
}

bool CDepthOfFieldInfo::CheckResults(DXPReaderBasis* model)
{
    if (m_aResults.empty() || !model)
        return false;
    // The last result is the one with the highest number.
    const int last = m_aResults.rbegin()->second.focus;
    const int highest = model->GetMaxFocusPosistion();
    if (last <= highest)
        return true;
    const int depth = GetDOFFromFocusPos(last);
    if (depth <= 0)
        return false;
    // The share by which the last focus exceeds the device maximum, in units of its depth: last
    // 1100, highest 1000 and depth 500 give 0.2. Each result's focus moves back by that share of
    // its own depth.
    const double share = (static_cast<double>(last) - highest) / depth;
    const int count = static_cast<int>(m_aResults.size());
    for (int n = 1; n <= count; ++n) {
        const int focus = GetResultFocus(n);
        const int moved = ClampedIntegerPart<int>(focus - GetDOFFromFocusPos(focus) * share);
        // AddResult derives the focus again from the new distance, so the stored focus can differ
        // from moved through rounding in the interpolation.
        AddResult(n, GetRdMaxFromFocusPos(moved));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The model's side

bool DXPReaderBasis::ComputeDistConf(CDepthOfFieldInfo& table, DXPReadSituationSetup* setup, int wanted)
{
    if (!setup)
        return false;
    // The table is filled from the model before the computation.
    GetDepthOfFieldInfo(table);
    return table.Compute(setup->GetModuleWidth(), ClampedIntegerPart<int>(setup->GetMinReadingDistance()),
                         ClampedIntegerPart<int>(setup->GetMaxReadingDistance()), wanted);
}

int DXPReaderBasis::GetNrOfDistanceConfigurations()
{
    CDepthOfFieldInfo table;
    // A fresh table filled from the model; nothing is computed.
    GetDepthOfFieldInfo(table);
    return table.GetNumberOfDistConf();
}
