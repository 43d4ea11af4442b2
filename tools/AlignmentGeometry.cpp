// The alignment check's geometry: from the scanner position S, two points P1, P2 of the scan line
// and their scan angles, the deviation of the opening angle, the scan plane, the centre beam (the
// beam of scan angle 0) and the mounting angles. Lengths are millimetres, scan angles tenths of a
// degree as the device reports them, computed angles degrees.

#include "tools/CAlignmentCheck.h"

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "kit/GwCore.h"
#include "tools/AlignmentConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace al = tools::alignment;

namespace {

using Vec = std::array<double, 3>;

constexpr double kPi = 3.141592653589793;

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec plus(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec times(double k, const Vec& a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double sinDegrees(double degrees) { return std::sin(degrees * kPi / 180.0); }

// A number read from a field: what is no finite number counts as 0.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

GwString numberText(double value)
{
    return GwString::fromDouble(value == 0.0 ? 0.0 : value);  // never "-0"
}

GwString errorText(unsigned number, const GwString& argument = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionErrors, argument);
}

}  // namespace

// Rounds half upward through floor(x * p + 0.5), so halves go toward plus infinity, not away from
// zero: x = -1.25, n = 1 gives floor(-12.5 + 0.5) / 10 = -1.2.
double CAlignmentCheck::RoundToDecimals(double x, int n)
{
    const double p = std::pow(10.0, n);
    return std::floor(x * p + 0.5) / p;
}

// Empties the three angle fields and zeroes the points and scan angles, so a calculation refused
// later leaves no earlier values on screen or in the members; the stored angles themselves are not
// reset.
int CAlignmentCheck::ClearResults()
{
    for (GwCore* field : {m_pcoGamma, m_pcoBeta, m_pcoAlpha})
        if (field)
            field->set_text("");
    m_adPoint1 = {};
    m_adPoint2 = {};
    m_adScanner = {};
    m_dPo1 = 0;
    m_dPo2 = 0;
    return 1;
}

// Stores all three points and both scan angles before checking the range, so a refused input still
// leaves its values in the members; returns 0 only for a scan angle beyond the limit.
int CAlignmentCheck::ReadInputs()
{
    auto point = [this](const char* x, const char* y, const char* z) {
        return Vec{finiteOrZero(value(x).toDouble()), finiteOrZero(value(y).toDouble()),
                   finiteOrZero(value(z).toDouble())};
    };
    // The fields hold degrees and the members tenths, as the device reports them: a field reading
    // 12.5 gives 125; a missing field gives 0.
    auto po = [](GwCore* field) { return field ? finiteOrZero(field->text().toDouble()) * 10.0 : 0.0; };
    m_adScanner = point("Fmexs", "Fmeys", "Fmezs");
    m_adPoint1 = point("Fmex1", "Fmey1", "Fmez1");
    m_dPo1 = po(m_pcoPo1);
    m_adPoint2 = point("Fmex2", "Fmey2", "Fmez2");
    m_dPo2 = po(m_pcoPo2);
    for (double angle : {m_dPo1, m_dPo2})
        if (angle > al::kPoLimit || angle < -al::kPoLimit) {
            ErrorHandler::show_error(errorText(al::kErrAngleRange));
            return 0;
        }
    return 1;
}

namespace {

// The clamped cosine's angle in degrees, positive; the cosine is kept in *kept.
double angleStep(double cosine, double* kept)
{
    *kept = std::clamp(cosine, -1.0, 1.0);
    // acos yields 0 to 180 degrees; clamping first keeps a cosine pushed just past plus or minus 1
    // by rounding from turning into NaN.
    return std::fabs(std::acos(*kept) / kPi * 180.0);
}

// Maps 0..180 onto 0..90 by taking the supplement: 120 becomes 60, 45 stays 45.
double folded(double angle) { return angle > 90.0 ? 180.0 - angle : angle; }

}  // namespace

// Compares the angle the device swept between the points with the angle the coordinates give at S:
// Po1 = 300 and Po2 = -200 give 50 degrees, and an opening of 49.8 leaves a deviation of 0.2. The
// error is shown only when m_bReportDeviation is set.
int CAlignmentCheck::CheckDeviation()
{
    m_adVecA = minus(m_adPoint2, m_adScanner);
    m_adVecB = minus(m_adPoint1, m_adScanner);
    // The callers check GeometryUsable first, so neither length is zero here; A and B are
    // overwritten again by ComputeScanPlane.
    const double opening = angleStep(dot(m_adVecA, m_adVecB) / (length(m_adVecA) * length(m_adVecB)), &m_dCosine);
    m_dDeviation = std::fabs(m_dPo1 - m_dPo2) * 0.1 - opening;
    if ((m_dDeviation > al::kDeviationLimit || m_dDeviation < -al::kDeviationLimit) && m_bReportDeviation)
        ErrorHandler::show_error(errorText(al::kErrDeviationLarge, numberText(RoundToDecimals(m_dDeviation, 2))));
    return 1;
}

int CAlignmentCheck::ComputeScanPlane()
{
    m_adVecA = minus(m_adPoint2, m_adPoint1);
    m_adVecB = minus(m_adScanner, m_adPoint1);
    m_adVecC = minus(m_adScanner, m_adPoint2);
    // n = (S - P2) x (S - P1) is perpendicular to both differences, so the plane n . X = n . S
    // holds S, P1 and P2 alike.
    const Vec n = cross(m_adVecC, m_adVecB);
    m_adPlane = {n[0], n[1], n[2], dot(n, m_adScanner)};
    // A, B and C are kept in the members because ComputeCentreBeam reads them afterwards.
    return ReducePlaneCoefficients();
}

// Divides all four coefficients by each common divisor from kLargestDivisor down to 2, several
// passes over: (6, -4, 2, 8) becomes (3, -2, 1, 4). A zero coefficient never blocks a division,
// since 0 % d is 0.
int CAlignmentCheck::ReducePlaneCoefficients()
{
    // Coefficients that are no whole 32-bit numbers stay as they are.
    for (double c : m_adPlane)
        if (!std::isfinite(c) || std::fabs(c) > std::numeric_limits<std::int32_t>::max()
            || c != static_cast<double>(static_cast<std::int32_t>(c)))
            return 1;
    std::array<std::int32_t, 4> whole{};
    auto truncate = [&] {
        for (std::size_t i = 0; i < whole.size(); ++i)
            whole[i] = static_cast<std::int32_t>(m_adPlane[i]);
    };
    truncate();
    for (int pass = 0; pass < al::kReductionPasses; ++pass)
        for (int divisor = al::kLargestDivisor; divisor >= 2; --divisor) {
            if (!std::all_of(whole.begin(), whole.end(), [divisor](std::int32_t c) { return c % divisor == 0; }))
                continue;
            for (double& c : m_adPlane)
                c /= divisor;
            // The division was exact, so truncating again keeps whole equal to the reduced plane
            // for the smaller divisors tried later in the pass.
            truncate();
        }
    return 1;
}

int CAlignmentCheck::ComputeScanNormal()
{
    const Vec toP1 = minus(m_adScanner, m_adPoint1);
    const Vec toP2 = minus(m_adScanner, m_adPoint2);
    // Swapping the factors flips the normal, so its direction follows which point has the larger
    // scan angle, not which is called P1; equal angles take the second form.
    m_adScanNormal = m_dPo1 > m_dPo2 ? cross(toP1, toP2) : cross(toP2, toP1);
    return 1;
}

// In the triangle S, P1, P2, the law of sines finds where the beam of scan angle 0 meets the line
// P1P2. With S at 1000 from P1, a right angle at P1 and Po1 = 300, the distance along the line is
// 1000 * sin 30 / sin 60 = 577.35. z1 and z2 estimate that crossing from either end, and the beam
// aims at their midpoint.
int CAlignmentCheck::ComputeCentreBeam()
{
    // A, B and C as the scan plane left them: P2 - P1, S - P1, S - P2.
    const Vec& a = m_adVecA;
    const Vec& b = m_adVecB;
    const Vec& c = m_adVecC;
    const double lengthA = length(a);
    const Vec middle = times(0.5, plus(m_adPoint1, m_adPoint2));

    // Where the beam of scan angle 0 crosses the line P1P2, seen from each point.
    auto crossing = [](double lengthToS, double po, double cornerAngle, bool inner) {
        const double angle = std::fabs(po * 0.1);
        if (inner)
            return -lengthToS * sinDegrees(angle) / sinDegrees(180.0 - (angle + (180.0 - cornerAngle)));
        return lengthToS * sinDegrees(angle) / sinDegrees(180.0 - (angle + cornerAngle));
    };
    const double corner1 = angleStep(dot(a, b) / (length(b) * lengthA), &m_dCosine);
    // When P1 lies on the same side as P2 and nearer angle 0, the crossing lies beyond P1, away
    // from P2, so the distance turns negative and the corner is taken against the opposite
    // direction.
    const bool inner1 = (0 < m_dPo1 && m_dPo1 < m_dPo2) || (m_dPo2 < m_dPo1 && m_dPo1 < 0);
    const Vec z1 = plus(m_adPoint1, times(crossing(length(b), m_dPo1, corner1, inner1) / lengthA, a));
    const double corner2 = angleStep(-dot(a, c) / (length(c) * lengthA), &m_dCosine);
    const bool inner2 = (0 < m_dPo2 && m_dPo2 < m_dPo1) || (m_dPo1 < m_dPo2 && m_dPo2 < 0);
    const Vec z2 = minus(m_adPoint2, times(crossing(length(c), m_dPo2, corner2, inner2) / lengthA, a));

    const Vec w = minus(times(0.5, plus(z1, z2)), m_adScanner);
    // Projects the midpoint of P1P2 onto the line S + lambda * w, so the beam's length is the
    // distance from S to the foot of that projection.
    const double lambda = (dot(w, middle) - dot(w, m_adScanner)) / dot(w, w);
    m_adCentre = plus(m_adScanner, times(lambda, w));
    m_adBeam = minus(m_adCentre, m_adScanner);
    return 1;
}

int CAlignmentCheck::ComputeGamma()
{
    const Vec& u = m_adBeam;
    const Vec& v = m_adScanNormal;
    // A beam without Y and Z to two decimals runs along X; the angle then comes from the scan
    // normal, and m_bBeamAlongX tells ComputeBeta and ComputeAlpha to take their fixed cases.
    if (RoundToDecimals(u[1], 2) == 0 && RoundToDecimals(u[2], 2) == 0) {
        const double g = folded(angleStep(v[2] / std::sqrt(v[1] * v[1] + v[2] * v[2]), &m_dCosine));
        if (v[2] >= 0)
            m_dGamma = v[1] >= 0 ? 360.0 - g : g;
        else
            m_dGamma = v[1] >= 0 ? 180.0 + g : 180.0 - g;
        m_bBeamAlongX = true;
        return 1;
    }
    if (u[1] == 0)
        m_dGamma = u[2] < 0 ? 0.0 : 180.0;
    else
        m_dGamma = (u[1] > 0 ? 90.0 : 270.0) + std::atan(u[2] / u[1]) * 180.0 / kPi;
    return 1;
}

int CAlignmentCheck::ComputeBeta()
{
    if (m_bBeamAlongX) {
        m_dBeta = 90.0;
        return 1;
    }
    const Vec& u = m_adBeam;
    const bool alongZ = RoundToDecimals(u[2], 5) != 0;
    // The vector (u1 / u2, 1) runs parallel or opposite to the beam's Y-Z part; a flip does not
    // matter, because folded drops the sign of the angle.
    const double w1 = alongZ ? u[1] / u[2] : 1.0;
    const double w2 = alongZ ? 1.0 : 0.0;
    const Vec normal{m_adPlane[0], m_adPlane[1], m_adPlane[2]};
    const double g = folded(angleStep((w1 * normal[1] + w2 * normal[2]) / (length(normal) * std::sqrt(w1 * w1 + w2 * w2)),
                                      &m_dCosine));
    const double r = 90.0 - g;
    // r is the angle between that direction and the plane; the X signs of the beam and the scan
    // normal decide whether it is taken as r or as 360 - r.
    m_dBeta = (u[0] < 0) == (m_adScanNormal[0] < 0) ? r : 360.0 - r;
    return 1;
}

int CAlignmentCheck::ComputeAlpha()
{
    const Vec& u = m_adBeam;
    if (m_bBeamAlongX) {
        m_dAlpha = u[0] < 0 ? 90.0 : 270.0;
        return 1;
    }
    const Vec normal{m_adPlane[0], m_adPlane[1], m_adPlane[2]};
    const double g = folded(angleStep((u[1] * normal[2] - u[2] * normal[1])
                                          / (length(normal) * std::sqrt(u[1] * u[1] + u[2] * u[2])),
                                      &m_dCosine));
    // The point on the ray from S through P2 as far from S as P1 is.
    const Vec toP1 = minus(m_adScanner, m_adPoint1);
    const Vec toP2 = minus(m_adScanner, m_adPoint2);
    // toP2 is S - P2, so S - k * toP2 lies on the ray from S through P2; only its X coordinate is
    // compared with that of P1.
    const double x = m_adScanner[0] - (length(toP1) / length(toP2)) * toP2[0];
    double delta = x - m_adPoint1[0];
    if (m_dPo1 >= m_dPo2)
        delta = -delta;
    if (m_adScanNormal[0] <= 0)
        m_dAlpha = delta <= 0 ? 180.0 - g : g;
    else
        m_dAlpha = delta <= 0 ? 180.0 + g : 360.0 - g;
    return 1;
}

int CAlignmentCheck::ShowAngles()
{
    // An angle that shows as 360.0 at one decimal is moved below zero: 359.96 becomes -0.04.
    for (double* angle : {&m_dGamma, &m_dBeta, &m_dAlpha})
        if (RoundToDecimals(*angle, 1) == 360.0)
            *angle -= 360.0;
    const std::pair<GwCore*, double> shown[] = {{m_pcoGamma, m_dGamma}, {m_pcoBeta, m_dBeta}, {m_pcoAlpha, m_dAlpha}};
    for (const auto& [field, angle] : shown)
        if (field)
            field->set_text(numberText(angle));
    return 1;
}

// Needs S, P1 and P2 distinct and not on one line; only an exact zero counts, so nearly collinear
// points pass. The finiteness test catches an overflowing cross product.
bool CAlignmentCheck::GeometryUsable() const
{
    const Vec toP1 = minus(m_adPoint1, m_adScanner);
    const Vec toP2 = minus(m_adPoint2, m_adScanner);
    const Vec line = minus(m_adPoint2, m_adPoint1);
    const double normal = length(cross(toP1, toP2));
    return length(toP1) > 0 && length(toP2) > 0 && length(line) > 0 && normal > 0 && std::isfinite(normal);
}

GwString CAlignmentCheck::PlaneText() const
{
    // Each coefficient is rounded to a whole number; a negative one follows its "+" as it stands.
    auto whole = [](double c) { return numberText(RoundToDecimals(c, 0)); };
    return whole(m_adPlane[0]) + " * X + " + whole(m_adPlane[1]) + " * Y + " + whole(m_adPlane[2]) + " * Z = "
           + whole(m_adPlane[3]);
}

// ---------------------------------------------------------------------------------------------
// the bodies of the geometry's buttons

int CAlignmentCheck::OnCalculate(GwCore*, GwEvent*, const GwUD&)
{
    // The order matters: the plane sets A, B and C for the centre beam, the scan normal comes
    // before gamma, and gamma sets m_bBeamAlongX, which is reset just before it.
    m_bReportDeviation = true;
    // Copying the angles needs a completed calculation: a refused one leaves nothing to copy.
    EnableChild(al::kCopyAngles, 0);
    ClearResults();
    if (!ReadInputs())
        return 1;
    if (!GeometryUsable()) {
        ErrorHandler::show_error(errorText(al::kErrDegenerate));
        return 1;
    }
    CheckDeviation();
    ComputeScanPlane();
    m_bBeamAlongX = false;
    ComputeScanNormal();
    ComputeCentreBeam();
    ComputeGamma();
    ComputeBeta();
    ComputeAlpha();
    // Input that passes GeometryUsable can still yield NaN, such as a scan normal without Y and Z;
    // such a calculation is refused like a degenerate one.
    if (!std::isfinite(m_dGamma) || !std::isfinite(m_dBeta) || !std::isfinite(m_dAlpha)) {
        ErrorHandler::show_error(errorText(al::kErrDegenerate));
        return 1;
    }
    ShowAngles();
    EnableChild(al::kCopyAngles, 1);
    return 1;
}

int CAlignmentCheck::OnShowDeviation(GwCore*, GwEvent*, const GwUD&)
{
    // CheckDeviation then keeps its error to itself, and the deviation is shown once below.
    // ReadInputs' refusal is ignored, so an angle out of range is reported and the deviation is
    // still shown.
    m_bReportDeviation = false;
    ReadInputs();
    if (!GeometryUsable()) {
        ErrorHandler::show_error(errorText(al::kErrDegenerate));
        return 1;
    }
    CheckDeviation();
    ErrorHandler::show_data(errorText(al::kErrDeviation, numberText(RoundToDecimals(m_dDeviation, 2))));
    return 1;
}

int CAlignmentCheck::OnShowScanplane(GwCore*, GwEvent*, const GwUD&)
{
    // Neither the inputs' result nor GeometryUsable is checked: points on one line give a plane of
    // four zeros.
    ReadInputs();
    ComputeScanPlane();
    ErrorHandler::show_data(errorText(al::kErrPlane) + PlaneText());
    return 1;
}

int CAlignmentCheck::OnPositionToParameter(GwCore*, GwEvent*, const GwUD&)
{
    // Copies the input text as it stands, without the zero substitution ReadInputs applies, and
    // marks the parameters changed; the reverse copy below leaves that flag alone.
    set_value(value("Fmexs"), "OPX");
    set_value(value("Fmeys"), "OPY");
    set_value(value("Fmezs"), "OPZ");
    UpdateButtons();
    m_bParametersChanged = true;
    return 1;
}

int CAlignmentCheck::OnPositionToInput(GwCore*, GwEvent*, const GwUD&)
{
    set_value(value("OPX"), "Fmexs");
    set_value(value("OPY"), "Fmeys");
    set_value(value("OPZ"), "Fmezs");
    UpdateButtons();
    return 1;
}

int CAlignmentCheck::OnAnglesToParameter(GwCore*, GwEvent*, const GwUD&)
{
    // This changes the members for good: 359.6 rounds to 360, is stored as -0.4, and is written as
    // 0.
    for (double* angle : {&m_dGamma, &m_dBeta, &m_dAlpha})
        if (RoundToDecimals(*angle, 0) == 360.0)
            *angle -= 360.0;
    set_value(numberText(RoundToDecimals(m_dAlpha, 0)), "OPW");
    set_value(numberText(RoundToDecimals(m_dBeta, 0)), "OPD");
    set_value(numberText(RoundToDecimals(m_dGamma, 0)), "OPG");
    m_bParametersChanged = true;
    return 1;
}
