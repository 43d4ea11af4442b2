/*
 * Turns a symbol record from the diagnostic file into the cells of the Code Information list. Two
 * tables give each camera type's columns in display order with their captions, and two more give
 * the columns shown when no column state is saved. kGradeFields lists the fields that show a
 * verifier grade; a field's position in it is the index into the symbol's grades. FieldText
 * answers grade fields from the verifier and joins the symbol's other strings with their units,
 * while DecodeCodeContent turns the stored content into printable text.
 */
#include "imagetransfer/viewer/CodeInfoRows.h"

#include "imagetransfer/base/FileUtils.h"
#include "imagetransfer/viewer/DiagRecords.h"

#include <algorithm>
#include <cstdio>

namespace codeinfo {
namespace {

using F = Field;

// Camera type 0's columns. Type 1 adds coding, status, rotation angle, the symbol's measures,
// decoding time and decodability, and lacks fixed pattern damage, modulation and grid
// nonuniformity.
constexpr Column kType0[] = {
    {"Code Type", F::kCodeType}, {"Code Content", F::kCodeContent}, {"Code Length", F::kCodeLength},
    {"Symbol Size", F::kSymbolSize}, {"Symbol Aspect Ratio", F::kSymbolAspectRatio},
    {"Module Width / Height", F::kModuleWidthHeight}, {"Module Aspect Ratio", F::kModuleAspectRatio},
    {"Errors in Symbol", F::kErrors}, {"Max. Allowed Errors", F::kMaxErrors}, {"Error Correction Level", F::kEcl},
    {"Symbol Contrast", F::kSymbolContrast}, {"UEC - Unused Error Correction", F::kUec},
    {"Print Growth", F::kPrintGrowth}, {"ANU - Axial Nonuniformity", F::kAnu},
    {"OSG - Overall Symbol Grade", F::kOsg}, {"CSG - Custom. Symbol Grade", F::kCsg},
    {"Fixed Pattern Damage", F::kFixedPatternDamage}, {"Modulation", F::kModulation},
    {"Grid Nonuniformity", F::kGridNonuniformity},
};
constexpr Column kType1[] = {
    {"Code Type", F::kCodeType}, {"Code Content", F::kCodeContent}, {"Coding", F::kCoding},
    {"Code Length", F::kCodeLength}, {"Rotation Angle", F::kRotationAngle}, {"Status", F::kStatus},
    {"Symbol Width / Height", F::kSymbolWidthHeight}, {"Symbol Aspect Ratio", F::kSymbolAspectRatio},
    {"Symbol Size", F::kSymbolSize}, {"Elevation", F::kElevation}, {"Resolution", F::kResolution},
    {"Decoding Time", F::kDecodingTime}, {"Symbol Contrast", F::kSymbolContrast}, {"Print Growth", F::kPrintGrowth},
    {"Decodability", F::kDecodability}, {"UEC - Unused Error Correction", F::kUec},
    {"ANU - Axial Nonuniformity", F::kAnu}, {"OSG - Overall Symbol Grade", F::kOsg},
    {"CSG - Custom. Symbol Grade", F::kCsg}, {"ECL - Error Corr. Level", F::kEcl}, {"Errors in Symbol", F::kErrors},
    {"Max. Allowed Errors", F::kMaxErrors}, {"Module Width / Height", F::kModuleWidthHeight},
    {"Module Aspect Ratio", F::kModuleAspectRatio},
};
// Six columns per type show when the settings hold no column state.
constexpr Field kDefault0[] = {F::kCodeType, F::kCodeContent, F::kSymbolSize, F::kSymbolContrast, F::kModuleWidthHeight, F::kEcl};
constexpr Field kDefault1[] = {F::kCodeType, F::kCodeContent, F::kCoding, F::kCodeLength, F::kRotationAngle, F::kStatus};
// The grade fields in the order of the verifier's grades: uec, sc, pg, anu, da, osg, csg, fpd, mod, gnu.
constexpr Field kGradeFields[] = {F::kUec, F::kSymbolContrast, F::kPrintGrowth, F::kAnu, F::kDecodability,
                                  F::kOsg, F::kCsg, F::kFixedPatternDamage, F::kModulation, F::kGridNonuniformity};

// Neither part is checked: an empty unit leaves a trailing space and an empty value a leading one.
std::string WithUnit(const std::string& value, const std::string& unit)
{
    return value + " " + unit;
}

// One pair as C's "%x" reads it: the low eight bits of the number read; 0 when none can be read.
unsigned char ReadHexPair(const std::string& pair)
{
    // sscanf reads as many hex digits as it can: "41" gives 0x41, "4Z" gives 4, and "ZZ" reads
    // nothing and gives 0.
    unsigned value = 0;
    if (std::sscanf(pair.c_str(), "%x", &value) != 1)
        return 0;
    return static_cast<unsigned char>(value & 0xFF);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The next search starts after the inserted text, so a replacement is not matched again in the
    // same pass: replacing "&amp;" in "&amp;amp;" gives "&amp;".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Copies the static table, so callers may change the vector freely.
std::vector<Column> ColumnsOf(int cameraType)
{
    if (cameraType == 0)
        return {std::begin(kType0), std::end(kType0)};
    if (cameraType == 1)
        return {std::begin(kType1), std::end(kType1)};
    return {};
}

bool IsVisibleByDefault(int cameraType, Field field)
{
    const auto has = [field](const auto& set) { return std::find(std::begin(set), std::end(set), field) != std::end(set); };
    // Any camera type other than 0 and 1 shows no column by default.
    return cameraType == 0 ? has(kDefault0) : cameraType == 1 && has(kDefault1);
}

std::optional<int> GradeOf(Field field)
{
    // The position in kGradeFields is the grade index: kAnu gives 3, and a field not in the list
    // gives none.
    for (int i = 0; i < 10; ++i)
        if (kGradeFields[i] == field)
            return i;
    return std::nullopt;
}

std::string FieldText(const CDiagSymbol& s, Field field)
{
    const CDiagSymbolInfo& i = s.m_info;
    const CDiagModuleInfo& m = s.m_module;
    // Grade fields are answered first, from the verifier, as value, grade and description joined
    // by two spaces each.
    if (const auto grade = GradeOf(field)) {
        const CDiagGrade& g = s.m_verifier.m_grades[static_cast<std::size_t>(*grade)];
        return g.m_sValue + "  " + g.m_sGrade + "  " + g.m_sDesc;
    }
    switch (field) {
    case F::kCodeType: return s.m_sType;
    case F::kCodeContent: return DecodeCodeContent(s.m_sContent, s.m_sCoding);
    case F::kCoding: return s.m_sCoding;
    case F::kCodeLength: return s.m_sLength;
    case F::kStatus: return s.m_sStatus;
    // The symbolinfo angle with its unit wins; without it, the symbol's own angle child shows as
    // written.
    case F::kRotationAngle: return i.m_sAngle.empty() ? s.m_sAngle : WithUnit(i.m_sAngle, i.m_sAngleUnit);
    case F::kSymbolWidthHeight:
        // Both measures hinge on the width: without one the cell stays empty even when a height
        // was read.
        return i.m_sWidth.empty() ? std::string() : WithUnit(i.m_sWidth, i.m_sWidthUnit) + " / " + WithUnit(i.m_sHeight, i.m_sHeightUnit);
    case F::kSymbolAspectRatio: return i.m_sRatio;
    // Shown as "dx x dy" once dx is known.
    case F::kSymbolSize: return i.m_sDx.empty() ? std::string() : i.m_sDx + " x " + i.m_sDy;
    case F::kElevation: return WithUnit(i.m_sElevation, i.m_sElevationUnit);
    case F::kResolution: return WithUnit(i.m_sResolution, i.m_sResolutionUnit);
    case F::kDecodingTime: return WithUnit(i.m_sDecot, i.m_sDecotUnit);
    case F::kModuleWidthHeight: return WithUnit(m.m_sWidth, m.m_sWidthUnit) + " / " + WithUnit(m.m_sHeight, m.m_sHeightUnit);
    case F::kModuleAspectRatio: return m.m_sRatio;
    case F::kEcl: return s.m_ecc.m_sEcl;
    case F::kErrors: return s.m_ecc.m_sErrors;
    case F::kMaxErrors: return s.m_ecc.m_sErrorsMax;
    default: return {};
    }
}

std::string DecodeCodeContent(const std::string& content, const std::string& coding)
{
    std::string decoded;
    // Each two characters make one byte; an odd last character is read alone, so "414" gives "A"
    // followed by byte 4.
    if (EqualNoCase(coding, "HexAscii")) {
        for (std::size_t at = 0; at < content.size(); at += 2)
            decoded += static_cast<char>(ReadHexPair(content.substr(at, 2)));
    } else {
        decoded = content;
        // One after the other over the whole text: "&amp;lt;" ends as "<".
        ReplaceAll(decoded, "&amp;", "&");
        ReplaceAll(decoded, "&lt;", "<");
        ReplaceAll(decoded, "&gt;", ">");
        ReplaceAll(decoded, "&apos;", "'");
        ReplaceAll(decoded, "&quot;", "\"");
    }
    std::string shown;
    for (char c : decoded) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL show as bracketed hex, so "AB\n" ends as "AB[0A]"; bytes from 128
        // up pass unchanged.
        if (byte < 32 || byte == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "[%02X]", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace codeinfo
