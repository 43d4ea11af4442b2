/*
 * Turns one chart result into grades and the dialog's value texts, and turns a list of results
 * into the CR LF text report that WriteGridcheckReport saves. GradeResult works out the rotation
 * deviation first, because that value decides two things: whether distortion is graded, and
 * whether the resolution, focus and module-width texts for each direction are written. The overall
 * grade then combines only the distortion and illumination grades. The report is built line by
 * line in an in-memory ReportWriter, whose Group writes one direction's block, and it is saved
 * through QSaveFile so the target changes only on commit.
 */
#include "imagetransfer/viewer/GridcheckGrades.h"

#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>

namespace gridgrade {

namespace {

// The columns of the focus and module-width rows: edge-contrast groups of 10, 8.3 and 6.7 mils and
// the module widths in inches.
constexpr std::size_t kFocusGroups[3] = {6, 7, 8};
// Paired by position with kFocusGroups, whose entries 6, 7 and 8 are the contrast indices that the
// report prints under 10, 8.3 and 6.7 Mils.
constexpr double kModuleInches[3] = {0.01, 0.0083, 0.0067};

// Both overloads keep at most 63 characters; snprintf cuts longer output short instead of
// overrunning the buffer.
std::string FormatGrade(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatGrade(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Gives the distance from the nearest quarter turn, 0 to 45, for either sign. For -100: -100 % 360
// is -100, plus 360 is 260, % 90 is 80, and 90 - 80 = 10 is the smaller, so the result is 10.
int Deviation(int rotation)
{
    const int m = ((rotation % 360) + 360) % 360 % 90;
    return m < 90 - m ? m : 90 - m;
}

// The bounds are strict on the horizontal-to-vertical ratio: 1.01 is green, 1.03 amber, exactly
// 1.02 amber and exactly 0.95 red.
int DistortionGrade(double q)
{
    if (q > 0.98 && q < 1.02)
        return kGreen;
    if (q > 0.95 && q < 1.05)
        return kAmber;
    return kRed;
}

// The bounds are inclusive: 206 and 214 are green, 196 and 224 amber, 195 red.
int IlluminationGrade(int illumination)
{
    const auto value = static_cast<unsigned>(illumination);  // a negative level is out of every range
    if (value >= 206 && value <= 214)
        return kGreen;
    if (value >= 196 && value <= 224)
        return kAmber;
    return kRed;
}

// Writes 7 consecutive texts starting at first: the resolution, three focus contrasts, then three
// module widths (resolution times kModuleInches, so 200 gives 2.00, 1.66 and 1.34).
void FillDirection(Texts& texts, int first, int resolution, const std::array<double, CGridcheckResult::kGroups>& contrast)
{
    // A zero or negative resolution writes nothing, so these 7 texts keep whatever the caller's
    // array held.
    if (resolution <= 0)
        return;
    texts[static_cast<std::size_t>(first)] = FormatGrade("%i", resolution);
    for (std::size_t k = 0; k < 3; ++k) {
        texts[static_cast<std::size_t>(first) + 1 + k] = FormatGrade("%.2f", contrast[kFocusGroups[k]]);
        texts[static_cast<std::size_t>(first) + 4 + k] = FormatGrade("%.2f", resolution * kModuleInches[k]);
    }
}

}  // namespace

Texts EmptyTexts()
{
    Texts texts;
    texts.fill(kNoValue);
    return texts;
}

std::uint32_t OutlineColour(int overall)
{
    switch (overall) {
    case kGreen: return 0xFF00FF00;
    case kAmber: return 0xFFFFFF00;
    default: return 0xFFFF0000;
    }
}

Grading GradeResult(const CGridcheckResult& r, Texts& texts)
{
    Grading g;
    g.deviation = Deviation(r.m_nRotation);
    const int h = r.m_nResolutionH, v = r.m_nResolutionV;
    // Distortion is graded only with both resolutions positive and the rotation acceptable.
    // Otherwise it stays kNotGraded, which is below kAmber, so the overall grade can then only be
    // red.
    if (h > 0 && v > 0 && g.deviation <= kMostDeviation) {
        const double q = static_cast<double>(h) / v;
        texts[kDistortion] = FormatGrade("%.3f", q);
        g.distortionGrade = DistortionGrade(q);
    } else {
        texts[kDistortion] = kNoValue;
        g.distortionGrade = kNotGraded;
    }
    g.illuminationGrade = IlluminationGrade(r.m_nIllumination);
    texts[kIllumination] = FormatGrade("%i", r.m_nIllumination);
    texts[kContrast] = FormatGrade("%.2f", r.m_fContrast);
    texts[kNoiseWhite] = FormatGrade("%.2f", r.m_fNoiseWhite);
    texts[kNoiseBlack] = FormatGrade("%.2f", r.m_fNoiseBlack);
    texts[kPosition] = std::to_string(r.m_nCentreX) + ", " + std::to_string(r.m_nCentreY);
    texts[kRotation] = FormatGrade("%i", g.deviation);
    if (g.deviation > kMostDeviation) {
        g.rotationMessage = FormatGrade("Rotation > %i\u00b0", kMostDeviation);
    } else {
        FillDirection(texts, kResolutionH, h, r.m_edgeContrastH);
        FillDirection(texts, kResolutionV, v, r.m_edgeContrastV);
    }
    // Green needs both grades green. Amber needs both at least amber. An ungraded distortion or a
    // red illumination gives red.
    if (g.distortionGrade == kGreen && g.illuminationGrade == kGreen)
        g.overall = kGreen;
    else if (g.distortionGrade >= kAmber && g.illuminationGrade >= kAmber)
        g.overall = kAmber;
    else
        g.overall = kRed;
    g.outlineArgb = OutlineColour(g.overall);
    return g;
}

namespace {

// Line ends every line with CR LF, so the bytes are the same on every platform.
class ReportWriter {
public:
    void Line(const std::string& text = {}) { m_out << text << "\r\n"; }
    std::string Number(double value) const { return FormatGrade("%.2f", value); }
    std::string Text() const { return m_out.str(); }

    // Writes one direction's block: horizontal values under "[Camera]", vertical values under
    // "[Belt]". A resolution of exactly 0 prints "Fail"; any other value prints as a number.
    // Contrast indices 0-5 go on the first focus line and 6-10 on the second.
    void Group(bool horizontal, const CGridcheckResult& r)
    {
        const int resolution = horizontal ? r.m_nResolutionH : r.m_nResolutionV;
        const auto& contrast = horizontal ? r.m_edgeContrastH : r.m_edgeContrastV;
        Line(horizontal ? "******** Horizontal Properties [Camera] ********" : "******** Vertical Properties [Belt] ********");
        Line(resolution == 0 ? std::string("Resolution: Fail") : "Resolution: " + std::to_string(resolution) + " Pixels");
        Line(std::string("Focus: ") + (horizontal ? r.m_szFocusH : r.m_szFocusV) + " Mils");
        Line("---  Table of Normalized Average Edge Contrast [NAEC]  ---");
        Line("---Grade of Black EC (<15%) = 0 or F (ANSI/CEN EN 1635)---");
        Line("Focus:  20 Mils,  18 Mils,  16 Mils,  14 Mils,  12 Mils,  11 Mils");
        Values(contrast, 0, 6);
        Line("Focus:  10 Mils, 8.3 Mils, 6.7 Mils, 5.0 Mils, 3.3 Mils");
        Values(contrast, 6, 11);
        Line();
        Line("High Frequency Noise [White]: " + Number(horizontal ? r.m_fHfNoiseWhiteH : r.m_fHfNoiseWhiteV) +
             " Gradient/Pixel*Pixel");
        Line("High Frequency Noise [Black]: " + Number(horizontal ? r.m_fHfNoiseBlackH : r.m_fHfNoiseBlackV) +
             " Gradient/Pixel*Pixel");
    }

private:
    // Prints indices from `from` up to but not including `to`, each one as three spaces, the
    // "%.2f" number, "%" and a space.
    void Values(const std::array<double, CGridcheckResult::kGroups>& contrast, std::size_t from, std::size_t to)
    {
        std::string line = "Value:";
        for (std::size_t k = from; k < to; ++k)
            line += "   " + Number(contrast[k]) + "% ";
        Line(line);
    }

    std::ostringstream m_out;
};

}  // namespace

// Writes the header, then one block per result with status 1. Other results are skipped without a
// trace, so an empty or all-failed list gives only the three header lines and a blank one.
std::string GridcheckReportText(const ReportHeader& header, const std::vector<CGridcheckResult>& results)
{
    ReportWriter w;
    std::ostringstream time;
    time.imbue(std::locale::classic());  // month names in English whatever the user's locale
    time << std::put_time(&header.time, "%b %d %Y %H:%M:%S");
    w.Line("Time of Report: " + time.str());
    w.Line("Image File: " + header.imagePath);
    w.Line("Image Size: Width=" + std::to_string(header.width) + ", Height=" + std::to_string(header.height));
    w.Line();
    for (const CGridcheckResult& r : results) {
        if (r.m_nStatus != 1)
            continue;
        w.Line();
        w.Line(std::string(69, '-'));
        w.Line("Pattern Position [Center]: x=" + std::to_string(r.m_nCentreX) + "    y=" + std::to_string(r.m_nCentreY));
        w.Line();
        w.Line("******** Common Properties ********");
        w.Line("Illumination: " + std::to_string(r.m_nIllumination) + " Gray Level");
        w.Line("Contrast: " + w.Number(r.m_fContrast) + "%");
        w.Line("General Noise [White]: " + w.Number(r.m_fNoiseWhite) + " Deviation");
        w.Line("General Noise [Black]: " + w.Number(r.m_fNoiseBlack) + " Deviation");
        w.Line("Rotation Angle: " + std::to_string(r.m_nRotation));
        w.Line();
        w.Group(true, r);
        w.Line();
        w.Group(false, r);
    }
    return w.Text();
}

// The text is built completely before the file opens. Any return before commit leaves the target
// as it was, because QSaveFile discards an uncommitted temporary file.
bool WriteGridcheckReport(const std::string& path, const ReportHeader& header,
                          const std::vector<CGridcheckResult>& results)
{
    const std::string text = GridcheckReportText(header, results);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure, just like a write error.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return false;
    return file.commit();
}

}  // namespace gridgrade
