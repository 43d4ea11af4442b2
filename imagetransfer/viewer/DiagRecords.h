#pragma once
// The records one diagnostic XML file is read into, and the conversions of its attribute values.
// Attribute values are found by plain text search in an element's raw attribute text; names compare
// with case. Everything here keeps the lenient rules the cameras' files rely on.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diagxml {

inline constexpr std::int32_t kInfinity = 2147483647;
inline constexpr std::uint32_t kRed = 255;

// The value of key in an attribute text: the text between the next two double quotes after the key's
// first occurrence. Keys ending in '=' are searched from right after the key, others skip one
// character. nullopt when the key is absent; empty without a closing quote.
std::optional<std::string_view> FindAttribute(std::string_view text, std::string_view key);
// ASCII letters compared without case, every other byte exactly.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Like C's atoi, saturating at the int32 range.
std::int32_t ToInt(std::string_view text);
// Like a 32-bit C strtoul with base 0.
std::uint32_t ToUnsigned32(std::string_view text);
// Fields of a position value: split at single spaces, "INF" in any case is kInfinity. Fills at most
// out.size() coordinates and returns how many it filled.
std::size_t ReadPosition(std::string_view value, std::int32_t* out, std::size_t count);
// r + 256 g + 65536 b from the low 8 bits of each; missing components are 0.
std::uint32_t ReadColour(std::string_view value);
// Numbers of an element's text, separated by runs of spaces; at most count.
std::size_t ReadNumberList(std::string_view text, std::int32_t* out, std::size_t count);

// Attribute readers: leave the field alone when the key is absent (or, for numbers, empty).
void ReadString(std::string_view text, std::string_view key, std::string& field);
void ReadInt(std::string_view text, std::string_view key, std::int32_t& field);
void ReadPositionAttribute(std::string_view text, std::int32_t* out, std::size_t count);
void ReadColourAttribute(std::string_view text, std::uint32_t& field);

}  // namespace diagxml

class CDiagElement {
public:
    CDiagElement() = default;
    CDiagElement(const CDiagElement&) = default;
    CDiagElement& operator=(const CDiagElement&) = default;
    virtual ~CDiagElement() = default;
    // Reads the record's attributes; the base reads nothing and tells whether there was text.
    virtual bool ParseAttributes(std::string_view text) { return !text.empty(); }

    std::string m_sTag;
    std::string m_sName;
    std::uint32_t m_nColour = 0;
};

// The camera's own drawing primitives: image coordinates as int32.
class CDiagPrimitive : public CDiagElement {
public:
    CDiagPrimitive() { m_nColour = diagxml::kRed; }
    bool ParseAttributes(std::string_view text) override;

protected:
    virtual std::int32_t* Coordinates() = 0;
    virtual std::size_t CoordinateCount() const = 0;
};

class CDiagDot : public CDiagPrimitive {
public:
    std::int32_t m_x = 0, m_y = 0;

protected:
    std::int32_t* Coordinates() override { return &m_x; }
    std::size_t CoordinateCount() const override { return 2; }
};

class CDiagCross : public CDiagDot {};

class CDiagLine : public CDiagPrimitive {
public:
    std::array<std::int32_t, 4> m_pos{};  // x1 y1 x2 y2

protected:
    std::int32_t* Coordinates() override { return m_pos.data(); }
    std::size_t CoordinateCount() const override { return 4; }
};

class CDiagBox : public CDiagPrimitive {
public:
    std::array<std::int32_t, 8> m_pos{};  // four corners, x y each

protected:
    std::int32_t* Coordinates() override { return m_pos.data(); }
    std::size_t CoordinateCount() const override { return 8; }
};

class CDiagText : public CDiagDot {
public:
    static constexpr std::int32_t kDefaultFontSize = 24;
    bool ParseAttributes(std::string_view text) override;
    // The string cut at each backslash-n; a separator at the end adds no empty line.
    std::vector<std::string> GetLines() const;

    std::string m_sString;
    std::int32_t m_nFontSize = kDefaultFontSize;
};

// A code outline located by the decoder: four points as float, from unsigned 32-bit integers.
class CDiagShape : public CDiagElement {
public:
    enum Kind { kCodeDMx = 1, kCode1D = 2, kDMxArea = 13, kDMxLPat = 14, kDMxVEdge = 15, kOmniArea = 16 };
    int m_nKind = 0;
    std::array<float, 4> m_x{};
    std::array<float, 4> m_y{};
};

class CDiagGrade : public CDiagElement {
public:
    bool ParseAttributes(std::string_view text) override;
    std::string m_sValue, m_sGrade, m_sDesc;
};

class CDiagSymbolInfo : public CDiagElement {
public:
    std::string m_sWidth, m_sWidthUnit, m_sHeight, m_sHeightUnit, m_sRatio, m_sAngle, m_sAngleUnit;
    std::string m_sElevation, m_sElevationUnit, m_sResolution, m_sResolutionUnit, m_sDecot, m_sDecotUnit;
    std::string m_sDx, m_sDy;
};

class CDiagVerifier : public CDiagElement {
public:
    static constexpr std::array<std::string_view, 10> kGradeNames{
        "uec", "sc", "pg", "anu", "da", "osg", "csg", "iso15415_fpd", "iso15415_mod", "iso15415_gnu"};
    std::array<CDiagGrade, 10> m_grades;
};

class CDiagEccInfo : public CDiagElement {
public:
    std::string m_sEcl, m_sErrors, m_sErrorsMax;
};

class CDiagModuleInfo : public CDiagElement {
public:
    std::string m_sWidth, m_sWidthUnit, m_sHeight, m_sHeightUnit, m_sRatio;
};

class CDiagSymbol : public CDiagElement {
public:
    CDiagSymbol();
    bool ParseAttributes(std::string_view text) override;
    // The copy the pages own: no tag, name, index or colour.
    std::unique_ptr<CDiagSymbol> CopyForPage() const;

    std::string m_sType, m_sIndex;
    std::array<std::int32_t, 8> m_pos{};
    std::string m_sContent, m_sLength, m_sCoding, m_sStatus, m_sAngle;
    CDiagSymbolInfo m_info;
    CDiagVerifier m_verifier;
    CDiagEccInfo m_ecc;
    CDiagModuleInfo m_module;
};

class CDiagParcel : public CDiagElement {
public:
    CDiagParcel() { m_sTag = "parcel"; }
    bool ParseAttributes(std::string_view text) override;
    std::unique_ptr<CDiagParcel> CopyForPage() const;

    std::array<std::int32_t, 8> m_pos{};
    std::string m_sObjectId;
    std::string m_sLength, m_sWidth, m_sHeight, m_sDimensionUnit;
    std::string m_sVolume, m_sVolumeUnit;
    std::vector<std::unique_ptr<CDiagSymbol>> m_symbols;
};

class CDiagImageInfo : public CDiagElement {
public:
    CDiagImageInfo() { m_sTag = "imageinfo"; }
    bool ParseAttributes(std::string_view text) override;
    std::string m_sType, m_sScale;
    std::int32_t m_nWidth = 0, m_nLength = 0;
};

class CDiagData : public CDiagElement {
public:
    bool ParseAttributes(std::string_view text) override;
    void Clear();
    std::string m_sObjectId, m_sTrayIndex, m_sQualityJpeg, m_sScaleBmp;
    std::vector<std::unique_ptr<CDiagParcel>> m_parcels;
    std::vector<std::unique_ptr<CDiagSymbol>> m_symbols;  // those outside any parcel
    std::vector<std::unique_ptr<CDiagImageInfo>> m_imageInfos;
};

class CDiagCamera : public CDiagElement {
public:
    bool ParseAttributes(std::string_view text) override;
    void Clear();
    std::string m_sCameraName, m_sCompany, m_sDevice;
    CDiagData m_data;
};
