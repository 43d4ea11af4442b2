/*
 * Builds a drawable overlay from a parsed diagnostic XML tree and paints it over the picture.
 * ReadElementTree walks the elements, and ReadElement sorts each by name into one of four kinds: a
 * geometry value, an outline shape, a named primitive filtered by the visibility map, or a record
 * whose children are then read into it (parcel, symbol and its parts, image info). SetImageFormat
 * and ApplyScaling choose the factors that MapX, MapY and MapRange use to turn image coordinates
 * into the destination area, and SetGraphics hands over the surface Draw paints on. The visibility
 * map and font scale are read from and written to an INI settings file, with plain names in one
 * section and escaped names in another.
 */
#include "imagetransfer/viewer/DiagOverlay.h"

#include "imagetransfer/base/AppPaths.h"
#include "imagetransfer/base/IniDamage.h"
#include "imagetransfer/base/IniEscapedName.h"
#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/viewer/DiagXml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

using namespace diagxml;

namespace {

// The element names the reader knows, in the order they are compared; "msg" at 0 is never compared.
enum ElementIndex {
    // Each value indexes kElementNames, so the two lists must stay in the same order.
    kMsg, kCodeDMx, kCode1D, kScaleBmp, kScaleVelo, kQualityJpeg, kTrayIndex, kCP1D, kCP2D, kSegPosDMx, kSegPos1D,
    kSegPosOmni, kBinShift, kDMxArea, kDMxLPat, kDMxVEdge, kOmniArea, kImgStartPos, kImgStopPos, kDot, kCross,
    kLine, kBox, kText, kCamera, kImage, kParcel, kSymbol, kSymbolInfo, kVerifier, kEccInfo, kModuleInfo,
    kImageInfo, kElementCount
};

constexpr std::array<std::string_view, kElementCount> kElementNames{
    "msg", "CodeDMx", "Code1D", "ScaleBmp", "ScaleVelo", "QualityJpeg", "trayindex", "CP1D", "CP2D", "SegPosDMx",
    "SegPos1D", "SegPosOmni", "BinShift", "DMxArea", "DMxLPat", "DMxVEdge", "OmniArea", "ImgStartPos",
    "ImgStopPos", "dot", "cross", "line", "box", "text", "camera", "image", "parcel", "symbol", "symbolinfo",
    "verifier", "eccinfo", "moduleinfo", "imageinfo"};

// Exact, case-sensitive match starting at index 1: "line" gives kLine, while "msg" and any unknown
// name give -1, which no case handles.
int FindElementIndex(std::string_view name)
{
    for (int i = 1; i < kElementCount; ++i)
        if (kElementNames[i] == name)
            return i;
    return -1;
}

// Pen colours as ARGB with full alpha.
constexpr std::uint32_t kOrange = 0xFFFFC800;
constexpr std::uint32_t kRedPen = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kViolet = 0xFFB400FF;
constexpr std::uint32_t kBlue = 0xFF0000FF;
// Text whose size falls below the first bound is not drawn; larger text is cut to the second.
constexpr float kMinFontPixels = 1.0f;
constexpr float kMaxFontPixels = 4096.0f;
constexpr const char* kSettingsFile = "VisualSettings.ini";
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kTagsSection = "XML-Tags";
// The names that would not read back from "XML-Tags" as written, escaped. A section of their own:
// every name the older program wrote to "XML-Tags" keeps reading back there as it always did.
constexpr const char* kEscapedTagsSection = "XML-Tags-Escaped";
// Used when the settings hold no font scale, or 0.
constexpr int kDefaultFontScale = 100;

std::int32_t Wrap32(std::int64_t value)
{
    // Keeps the low 32 bits as a signed value: 2147483648 gives -2147483648, and 4294967301 gives
    // 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A child element of a symbol, parcel or one of a symbol's parts, stored into that parent.
void ReadUnitValue(const CXmlElement& element, std::string& value, std::string& unit)
{
    // The element's text is the value and its "unit" attribute the unit.
    value = element.m_sValue;
    ReadString(element.m_sAttributes, "unit", unit);
}

void ReadSymbolInfoChild(CDiagSymbolInfo& info, const CXmlElement& element)
{
    const std::string& name = element.m_sName;
    // Child names not listed here are passed over.
    if (name == "width") ReadUnitValue(element, info.m_sWidth, info.m_sWidthUnit);
    else if (name == "height") ReadUnitValue(element, info.m_sHeight, info.m_sHeightUnit);
    else if (name == "ratio") info.m_sRatio = element.m_sValue;
    else if (name == "angle") ReadUnitValue(element, info.m_sAngle, info.m_sAngleUnit);
    else if (name == "elevation") ReadUnitValue(element, info.m_sElevation, info.m_sElevationUnit);
    else if (name == "resolution") ReadUnitValue(element, info.m_sResolution, info.m_sResolutionUnit);
    else if (name == "decot") ReadUnitValue(element, info.m_sDecot, info.m_sDecotUnit);
    else if (name == "dimension") {
        ReadString(element.m_sAttributes, "dx", info.m_sDx);
        ReadString(element.m_sAttributes, "dy", info.m_sDy);
    }
}

void ReadChildInto(CDiagElement& parent, const CXmlElement& element)
{
    const std::string& name = element.m_sName;
    const std::string& attributes = element.m_sAttributes;
    // Which child names count depends on the parent's type; a name the parent doesn't know is
    // passed over.
    if (auto* symbol = dynamic_cast<CDiagSymbol*>(&parent)) {
        if (name == "result") {
            symbol->m_sContent = element.m_sValue;
            ReadString(attributes, "length", symbol->m_sLength);
            ReadString(attributes, "coding", symbol->m_sCoding);
            ReadString(attributes, "status", symbol->m_sStatus);
        } else if (name == "angle") {
            symbol->m_sAngle = element.m_sValue;
        }
    } else if (auto* parcel = dynamic_cast<CDiagParcel*>(&parent)) {
        if (name == "dimension") {
            ReadString(attributes, "length", parcel->m_sLength);
            ReadString(attributes, "width", parcel->m_sWidth);
            ReadString(attributes, "height", parcel->m_sHeight);
            ReadString(attributes, "unit", parcel->m_sDimensionUnit);
        } else if (name == "volume") {
            ReadString(attributes, "value", parcel->m_sVolume);
            ReadString(attributes, "unit", parcel->m_sVolumeUnit);
        }
    } else if (auto* info = dynamic_cast<CDiagSymbolInfo*>(&parent)) {
        ReadSymbolInfoChild(*info, element);
    } else if (auto* verifier = dynamic_cast<CDiagVerifier*>(&parent)) {
        // The grade index is the position of the child's name in kGradeNames; a grade child
        // without attributes leaves that grade as it was.
        for (std::size_t i = 0; i < CDiagVerifier::kGradeNames.size(); ++i)
            if (name == CDiagVerifier::kGradeNames[i] && !attributes.empty())
                verifier->m_grades[i].ParseAttributes(attributes);
    } else if (auto* ecc = dynamic_cast<CDiagEccInfo*>(&parent)) {
        if (name == "ecl") ecc->m_sEcl = element.m_sValue;
        else if (name == "errors") ecc->m_sErrors = element.m_sValue;
        else if (name == "errorsmax") ecc->m_sErrorsMax = element.m_sValue;
    } else if (auto* module = dynamic_cast<CDiagModuleInfo*>(&parent)) {
        if (name == "width") ReadUnitValue(element, module->m_sWidth, module->m_sWidthUnit);
        else if (name == "height") ReadUnitValue(element, module->m_sHeight, module->m_sHeightUnit);
        else if (name == "ratio") module->m_sRatio = element.m_sValue;
    } else if (auto* image = dynamic_cast<CDiagImageInfo*>(&parent)) {
        if (name == "scale") {
            image->m_sScale = element.m_sValue;
        } else if (name == "size") {
            ReadInt(attributes, "width", image->m_nWidth);
            ReadInt(attributes, "length", image->m_nLength);
        }
    }
}

bool IsChildParent(const CDiagElement* parent)
{
    // The same seven record types ReadChildInto handles; any other element takes no children.
    return dynamic_cast<const CDiagSymbol*>(parent) || dynamic_cast<const CDiagParcel*>(parent) ||
           dynamic_cast<const CDiagSymbolInfo*>(parent) || dynamic_cast<const CDiagVerifier*>(parent) ||
           dynamic_cast<const CDiagEccInfo*>(parent) || dynamic_cast<const CDiagModuleInfo*>(parent) ||
           dynamic_cast<const CDiagImageInfo*>(parent);
}

}  // namespace

const int* CVisibilityMap::Find(const std::string& name) const
{
    // Linear and case-sensitive; null when the name was never set.
    for (const auto& entry : m_entries)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

// A name is storable only when its whole settings line fits one line of the file: "Info" with
// value 0 makes 4 + 1 + 1 + 1 = 7 bytes.
bool CVisibilityMap::IsStorable(const std::string& name, int value)
{
    if (name.empty())
        return false;
    // The name counts as it will be written: as is when it reads back that way, otherwise escaped.
    const std::size_t stored =
        iniescapedname::ReadsBackAsWritten(name) ? name.size() : iniescapedname::Escape(name).size();
    // The line as written: name, "=", value and the CR of its line end.
    return stored + 1 + std::to_string(value).size() + 1 <= CIniFile::kMaxLineBytes;
}

bool CVisibilityMap::Set(const std::string& name, int value)
{
    // An unstorable name is neither updated nor added, so it never reaches the settings file.
    if (!IsStorable(name, value))
        return false;
    for (auto& entry : m_entries)
        if (entry.first == name) {
            entry.second = value;
            return true;
        }
    // The cap holds only for new names; existing ones are always updated.
    if (m_entries.size() >= kMaxNames)
        return false;
    m_entries.emplace_back(name, value);
    return true;
}

// Resets the drawing to values that draw nothing, since DrawRange and DrawSegmentation skip -1
// ranges and zero positions. The visibility map and font scale are kept.
void CDiagOverlay::Clear()
{
    m_outlines.clear();
    m_edges.clear();
    m_camera.Clear();
    m_dots.clear();
    m_crosses.clear();
    m_lines.clear();
    m_boxes.clear();
    m_texts.clear();
    m_pXmlFile = nullptr;
    m_nImgStartPos = m_nImgStopPos = 0;
    m_nSegPos1D = m_nSegPosDMx = m_nSegPosOmni = 0;
    m_nCP2DFirst = m_nCP2DLast = m_nCP1DFirst = m_nCP1DLast = -1;
    m_nScaleVelo = 1;
    m_nBinShift = 0;
    m_fScaleBmp = 1.0f;
    ResetView();
}

void CDiagOverlay::TakeDrawing(CDiagOverlay&& drawn)
{
    // Moving the whole object would replace the settings read with those of the drawn overlay, so
    // they are set aside and put back.
    SettingsRead read = std::move(m_settingsRead);
    *this = std::move(drawn);
    m_settingsRead = std::move(read);
}

void CDiagOverlay::ResetView()
{
    m_pSurface = nullptr;
    m_nImageKind = kKindOther;
    // 1, not 0, because m_nB divides every mapped coordinate.
    m_nB = 1;
    m_nA = 0;
    m_nImageWidth = m_nImageHeight = 0;
    m_nDestLeft = m_nDestTop = 0;
    m_fF = m_fS = m_fZ = 1.0f;
}

void CDiagOverlay::ReadElementTree(const CXmlElement& element, CDiagElement* parent)
{
    // The reader bounds the depth (CXmlLimits::kMaxDepth), so this recursion is bounded too.
    CDiagElement* record = ReadElement(element, parent);
    // Children attach to the record this element opened, or to none when it opened nothing.
    for (const auto& child : element.m_children)
        ReadElementTree(*child, record);
}

template <class Record>
void CDiagOverlay::AddPrimitive(const CXmlElement& element, std::vector<std::unique_ptr<Record>>& list)
{
    auto record = std::make_unique<Record>();
    // The element's text is preferred; the attributes are read only when it has none.
    if (!element.m_sValue.empty())
        record->ParseAttributes(element.m_sValue);
    else if (!element.m_sAttributes.empty())
        record->ParseAttributes(element.m_sAttributes);
    // A name switched off in the settings is dropped, while an unknown name is stored as shown, so
    // it appears in GetItemNames.
    if (const int* shown = m_visibility.Find(record->m_sName)) {
        if (*shown == 0)
            return;
    } else {
        // A name the settings file can't hold is drawn and never stored.
        m_visibility.Set(record->m_sName, 1);
    }
    list.push_back(std::move(record));
}

void CDiagOverlay::AddShape(const CXmlElement& element, int kind, std::size_t numbers, std::size_t points)
{
    // At most 16 numbers, two per point; unread slots stay 0.
    std::array<std::int32_t, 16> values{};
    ReadNumberList(element.m_sValue, values.data(), numbers);
    auto shape = std::make_unique<CDiagShape>();
    shape->m_nKind = kind;
    for (std::size_t i = 0; i < points; ++i) {
        // Through uint32, a negative number becomes a large positive coordinate: -1 gives
        // 4294967295.
        shape->m_x[i] = static_cast<float>(static_cast<std::uint32_t>(values[2 * i]));
        shape->m_y[i] = static_cast<float>(static_cast<std::uint32_t>(values[2 * i + 1]));
    }
    (kind == CDiagShape::kDMxVEdge ? m_edges : m_outlines).push_back(std::move(shape));
}

// Returns true for the values that set the mapping or the camera's data, so ReadElement stops
// there; any other name returns false.
bool CDiagOverlay::ReadGeometryValue(const CXmlElement& element)
{
    const std::string& text = element.m_sValue;
    CDiagData& data = m_camera.m_data;
    switch (FindElementIndex(element.m_sName)) {
    case kScaleBmp:
        data.m_sScaleBmp = text;
        // An empty text is still stored but keeps the current scale.
        if (!text.empty())
            m_fScaleBmp = static_cast<float>(ToInt(text));
        return true;
    case kScaleVelo: m_nScaleVelo = ToInt(text); return true;
    case kBinShift: m_nBinShift = ToInt(text); return true;
    case kImgStartPos: m_nImgStartPos = ToInt(text); return true;
    case kImgStopPos: m_nImgStopPos = ToInt(text); return true;
    case kSegPosDMx: m_nSegPosDMx = ToUnsigned32(text); return true;
    case kSegPos1D: m_nSegPos1D = ToUnsigned32(text); return true;
    case kSegPosOmni: m_nSegPosOmni = ToUnsigned32(text); return true;
    case kQualityJpeg: data.m_sQualityJpeg = text; return true;
    case kTrayIndex: data.m_sTrayIndex = text; return true;
    case kCP1D: {
        // The range starts from the current bounds, which stand for any slot the list does not
        // overwrite.
        std::int32_t range[2] = {m_nCP1DFirst, m_nCP1DLast};
        ReadNumberList(text, range, 2);
        m_nCP1DFirst = range[0];
        m_nCP1DLast = range[1];
        return true;
    }
    case kCP2D: {
        std::int32_t range[2] = {m_nCP2DFirst, m_nCP2DLast};
        ReadNumberList(text, range, 2);
        m_nCP2DFirst = range[0];
        m_nCP2DLast = range[1];
        return true;
    }
    default: return false;
    }
}

CDiagElement* CDiagOverlay::ReadElement(const CXmlElement& element, CDiagElement* parent)
{
    // Geometry values are tried first; they open no record.
    if (ReadGeometryValue(element))
        return nullptr;
    CDiagData& data = m_camera.m_data;
    const std::string& attributes = element.m_sAttributes;
    switch (FindElementIndex(element.m_sName)) {
    case kCodeDMx: AddShape(element, CDiagShape::kCodeDMx, 8, 4); return nullptr;
    // The shape kinds differ in how many numbers they read and how many points they keep: DMxLPat
    // reads 16 numbers but keeps 3 points.
    case kCode1D: AddShape(element, CDiagShape::kCode1D, 16, 4); return nullptr;
    case kDMxArea: AddShape(element, CDiagShape::kDMxArea, 16, 4); return nullptr;
    case kDMxLPat: AddShape(element, CDiagShape::kDMxLPat, 16, 3); return nullptr;
    case kOmniArea: AddShape(element, CDiagShape::kOmniArea, 8, 4); return nullptr;
    case kDMxVEdge: AddShape(element, CDiagShape::kDMxVEdge, 4, 2); return nullptr;
    case kDot: AddPrimitive(element, m_dots); return nullptr;
    case kCross: AddPrimitive(element, m_crosses); return nullptr;
    case kLine: AddPrimitive(element, m_lines); return nullptr;
    case kBox: AddPrimitive(element, m_boxes); return nullptr;
    case kText: AddPrimitive(element, m_texts); return nullptr;
    case kCamera: m_camera.ParseAttributes(attributes); return nullptr;
    case kImage: data.ParseAttributes(attributes); return nullptr;
    case kParcel: {
        auto parcel = std::make_unique<CDiagParcel>();
        if (!attributes.empty())
            parcel->ParseAttributes(attributes);
        data.m_parcels.push_back(std::move(parcel));
        // The new parcel becomes the parent of the elements inside it.
        return data.m_parcels.back().get();
    }
    case kSymbol: {
        auto symbol = std::make_unique<CDiagSymbol>();
        if (!attributes.empty())
            symbol->ParseAttributes(attributes);
        CDiagSymbol* result = symbol.get();
        // A symbol inside a parcel goes to that parcel, and any other symbol to the camera's data.
        if (auto* parcel = dynamic_cast<CDiagParcel*>(parent))
            parcel->m_symbols.push_back(std::move(symbol));
        else
            data.m_symbols.push_back(std::move(symbol));
        return result;
    }
    case kSymbolInfo:
    case kVerifier:
    case kEccInfo:
    case kModuleInfo: {
        auto* symbol = dynamic_cast<CDiagSymbol*>(parent);
        // A symbol part outside a symbol is dropped, and its children are read without a parent.
        if (!symbol)
            return nullptr;
        const std::string& name = element.m_sName;
        if (name == "symbolinfo") return &symbol->m_info;
        if (name == "verifier") return &symbol->m_verifier;
        if (name == "eccinfo") return &symbol->m_ecc;
        // Only moduleinfo reaches this line.
        return &symbol->m_module;
    }
    case kImageInfo: {
        auto info = std::make_unique<CDiagImageInfo>();
        if (!attributes.empty())
            info->ParseAttributes(attributes);
        data.m_imageInfos.push_back(std::move(info));
        return data.m_imageInfos.back().get();
    }
    default:
        // Any other element under a record is a child value stored into it; returning the parent
        // makes that element's own children land there too.
        if (parent && IsChildParent(parent)) {
            ReadChildInto(*parent, element);
            return parent;
        }
        return nullptr;
    }
}

// Appends copies, top-level symbols first and then each parcel's in order; out is not cleared.
void CDiagOverlay::CollectSymbols(std::vector<std::unique_ptr<CDiagSymbol>>& out) const
{
    for (const auto& symbol : m_camera.m_data.m_symbols)
        out.push_back(symbol->CopyForPage());
    for (const auto& parcel : m_camera.m_data.m_parcels)
        for (const auto& symbol : parcel->m_symbols)
            out.push_back(symbol->CopyForPage());
}

void CDiagOverlay::CopyParcels(std::vector<std::unique_ptr<CDiagParcel>>& out) const
{
    for (const auto& parcel : m_camera.m_data.m_parcels)
        out.push_back(parcel->CopyForPage());
}

void CDiagOverlay::SetImageFormat(const CImageFormatInfo* format)
{
    // Without a format, or for a bitmap neither 8 nor 32 bits deep, the kind stays as it was; the
    // scaling is applied in every case.
    if (format) {
        switch (format->container) {
        case ImageContainer::Jpeg: m_nImageKind = kKindJpeg; break;
        case ImageContainer::Tiff: m_nImageKind = kKindTiff; break;
        case ImageContainer::Memory: m_nImageKind = kKindBitmap8; break;
        case ImageContainer::Bmp:
            if (format->fileBitsPerPixel == 8)
                m_nImageKind = kKindBitmap8;
            else if (format->fileBitsPerPixel == 32)
                m_nImageKind = kKindBitmap32;
            break;
        default: m_nImageKind = kKindOther; break;
        }
    }
    ApplyScaling();
}

// Worked: an 8-bit bitmap with ScaleBmp 2 and ScaleVelo 3 gives F 2, B 3, A 0, and a 32-bit one
// with BinShift 4 gives F 1, B 1, A 4. m_nB never ends as 0.
void CDiagOverlay::ApplyScaling()
{
    m_fF = (m_nImageKind == kKindBitmap8 && m_fScaleBmp != 0.0f) ? m_fScaleBmp : 1.0f;
    m_nB = (m_nImageKind == kKindBitmap32 || m_nScaleVelo == 0) ? 1 : m_nScaleVelo;
    m_nA = m_nImageKind == kKindBitmap32 ? m_nBinShift : 0;
}

void CDiagOverlay::SetGraphics(IDiagSurface* surface)
{
    m_pSurface = surface;
    // Null detaches the surface and sets no clip.
    if (!surface)
        return;
    const std::int64_t width = m_nDestWidth;
    const std::int64_t height = m_nDestHeight;
    // The clip reaches a tenth of the area beyond each side: left 50 with width 1000 gives x -50
    // and width 1200. The sums run in 64 bits and are then wrapped to 32.
    surface->SetClip(Wrap32(m_nDestLeft - width / 10), Wrap32(m_nDestTop - height / 10),
                     Wrap32(static_cast<std::int64_t>(std::floor(1.2 * double(width)))),
                     Wrap32(static_cast<std::int64_t>(std::floor(1.2 * double(height)))));
}

float CDiagOverlay::MapX(std::int64_t x) const
{
    float t = static_cast<float>(Wrap32(x + m_nA)) / static_cast<float>(m_nB);
    t = t / m_fF;
    if (t > 32767.0f)
        t = static_cast<float>(m_nImageWidth - 1);
    return m_fS * t + static_cast<float>(m_nDestLeft);
}

// Worked for an 8-bit bitmap with F 2, B 1 and start 100: y 300 gives 300 - 2 + 1 - 100 = 199,
// then 99.5 before scaling. Other kinds subtract only the start.
float CDiagOverlay::MapY(std::int64_t y) const
{
    // The start passes through uint32, so a negative start becomes a large one.
    const float start = static_cast<float>(static_cast<std::uint32_t>(m_nImgStartPos));
    float u = static_cast<float>(Wrap32(y));
    if (m_nImageKind == kKindBitmap8)
        u = u - m_fF / static_cast<float>(m_nB) + 1.0f - start;
    else
        u = u - start;
    float t = u / m_fF;
    if (t > 32767.0f)
        t = static_cast<float>(m_nImageHeight - 1);
    return m_fS * t + static_cast<float>(m_nDestTop);
}

float CDiagOverlay::MapRange(std::int32_t column) const
{
    // Integer division comes first and truncates towards zero: column 7 with B 2, F 1 and S 2
    // gives 3, then 6.
    const std::int64_t divided = std::int64_t{column} / m_nB;
    return static_cast<float>(divided) / m_fF * m_fS;
}

void CDiagOverlay::DrawOutlines(int kind, std::uint32_t argb, bool lPattern)
{
    m_pSurface->SetPen(argb, 1);
    m_pSurface->SetDashStyle(IDiagSurface::kSolid);
    const float start = static_cast<float>(static_cast<std::uint32_t>(m_nImgStartPos));
    // The same mapping as MapX and MapY, applied to the shape's float points, without the 32-bit
    // wrap or the 32767 pin.
    const auto map = [&](const CDiagShape& shape, int i) {
        CSurfacePoint p;
        p.x = m_fS * (((shape.m_x[i] + static_cast<float>(m_nA)) / static_cast<float>(m_nB)) / m_fF) +
              static_cast<float>(m_nDestLeft);
        float u = shape.m_y[i];
        if (m_nImageKind == kKindBitmap8)
            u = u - m_fF / static_cast<float>(m_nB) + 1.0f - start;
        else
            u = u - start;
        p.y = m_fS * (u / m_fF) + static_cast<float>(m_nDestTop);
        return p;
    };
    for (const auto& shape : m_outlines) {
        // The pass for DMx codes draws the 1D codes too, in the same green.
        const bool matches = shape->m_nKind == kind || (kind == CDiagShape::kCodeDMx && shape->m_nKind == CDiagShape::kCode1D);
        if (!matches)
            continue;
        // An L pattern is two legs from point 1 to points 0 and 2; other shapes close their four
        // points back to the first.
        if (lPattern) {
            const CSurfacePoint corner = map(*shape, 1);
            const CSurfacePoint first = map(*shape, 0);
            const CSurfacePoint third = map(*shape, 2);
            m_pSurface->DrawLine(corner.x, corner.y, first.x, first.y);
            m_pSurface->DrawLine(corner.x, corner.y, third.x, third.y);
        } else {
            std::vector<CSurfacePoint> points;
            for (int i = 0; i < 4; ++i)
                points.push_back(map(*shape, i));
            points.push_back(points.front());
            m_pSurface->DrawPolyline(points);
        }
    }
}

void CDiagOverlay::ClampRange(std::int32_t first, std::int32_t last, float& from, float& to) const
{
    from = MapRange(first);
    to = MapRange(last);
    // Only the start is held at 0 and only the end at the last destination column; the end is
    // compared after truncation.
    if (from < 0.0f)
        from = 0.0f;
    if (std::trunc(double(to)) > double(m_nDestWidth) - 1.0)
        to = static_cast<float>(std::int64_t{m_nDestWidth} - 1);
}

void CDiagOverlay::DrawRange(std::int32_t first, std::int32_t last, bool codePosition1D)
{
    // -1 marks a range that was not in the file.
    if (first == -1 || last == -1)
        return;
    float from = 0, to = 0;
    ClampRange(first, last, from, to);
    const float height = static_cast<float>(m_nImageHeight) * m_fS;
    // The 1D lines are shifted by the whole part of m_fZ, the first down and the second up; the 2D
    // lines are not shifted.
    const float z = codePosition1D ? std::trunc(m_fZ) : 0.0f;
    const float left = static_cast<float>(m_nDestLeft);
    const float top = static_cast<float>(m_nDestTop);
    m_pSurface->DrawLine(from + left, z + top, from + left, height + z + top);
    m_pSurface->DrawLine(to + left, -z + top, to + left, height - z + top);
}

void CDiagOverlay::DrawSegmentation(std::uint32_t position, std::int32_t first, std::int32_t last,
                                    IDiagSurface::DashStyle style)
{
    // Position 0 means there is no segmentation line.
    if (position == 0 || first == -1 || last == -1)
        return;
    float from = 0, to = 0;
    ClampRange(first, last, from, to);
    // Worked: position 500 with start 100, F 2 and S 0.5 gives row 400 / 2 * 0.5 = 100. Being
    // unsigned, a position below the start wraps to a large row.
    const std::uint32_t relative = position - static_cast<std::uint32_t>(m_nImgStartPos);
    const float row = std::trunc(static_cast<float>(relative) / m_fF * m_fS);
    m_pSurface->SetDashStyle(style);
    const float left = static_cast<float>(m_nDestLeft);
    const float top = static_cast<float>(m_nDestTop);
    m_pSurface->DrawLine(from + left, row + top, to + left, row + top);
}

void CDiagOverlay::DrawBox(const CDiagBox& box)
{
    if (!m_pSurface)
        return;
    m_pSurface->SetPen(ArgbFromColour(box.m_nColour), 1);
    for (int i = 0; i < 4; ++i) {
        // j wraps to 0, closing the box from the last corner back to the first.
        const int j = (i + 1) % 4;
        m_pSurface->DrawLine(MapX(box.m_pos[2 * i]), MapY(box.m_pos[2 * i + 1]), MapX(box.m_pos[2 * j]),
                             MapY(box.m_pos[2 * j + 1]));
    }
}

void CDiagOverlay::DrawText(const CDiagText& text)
{
    // Worked: font scale 150, size 20, F 1 and S 0.5 give 1.5 * 20 * 0.5 = 15 pixels.
    const float em = static_cast<float>(m_nFontScale) / 100.0f * static_cast<float>(text.m_nFontSize) / m_fF * m_fS;
    if (!(em >= kMinFontPixels))
        return;  // too small to read, negative or not a number
    const float size = std::min(em, kMaxFontPixels);
    const float x = MapX(text.m_x);
    const float y = MapY(text.m_y);
    // The bottom edge of the clip SetGraphics sets.
    const double clipBottom = double(m_nDestTop) - m_nDestHeight / 10 + std::floor(1.2 * double(m_nDestHeight));
    m_pSurface->SetFont("Arial", size);
    m_pSurface->SetBrush(ArgbFromColour(text.m_nColour));
    const std::vector<std::string> lines = text.GetLines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Lines stack one font size apart, and drawing stops at the first line that starts below
        // the clip.
        const float lineY = y + static_cast<float>(k) * size;
        if (double(lineY) > clipBottom)
            break;
        m_pSurface->DrawString(lines[k], x, lineY);
    }
}

void CDiagOverlay::Draw()
{
    if (!m_pSurface)
        return;
    // Outlines are drawn first in fixed colours, then the code position ranges in violet and the
    // segmentation lines in blue, then the named primitives.
    DrawOutlines(CDiagShape::kDMxLPat, kOrange, true);
    DrawOutlines(CDiagShape::kDMxArea, kRedPen, false);
    DrawOutlines(CDiagShape::kOmniArea, kRedPen, false);
    DrawOutlines(CDiagShape::kCodeDMx, kGreen, false);

    m_pSurface->SetPen(kViolet, 1);
    m_pSurface->SetDashStyle(IDiagSurface::kDot);
    DrawRange(m_nCP1DFirst, m_nCP1DLast, true);
    m_pSurface->SetDashStyle(IDiagSurface::kDashDot);
    DrawRange(m_nCP2DFirst, m_nCP2DLast, false);

    m_pSurface->SetPen(kBlue, 1);
    // The DMx line spans the 2D range; the Omni and 1D lines span the 1D range.
    DrawSegmentation(m_nSegPosDMx, m_nCP2DFirst, m_nCP2DLast, IDiagSurface::kSolid);
    DrawSegmentation(m_nSegPosOmni, m_nCP1DFirst, m_nCP1DLast, IDiagSurface::kDash);
    DrawSegmentation(m_nSegPos1D, m_nCP1DFirst, m_nCP1DLast, IDiagSurface::kDot);

    // Primitives are drawn only once the image kind is known.
    if (m_nImageKind == kKindOther)
        return;
    for (const auto& dot : m_dots) {
        m_pSurface->SetPen(ArgbFromColour(dot->m_nColour), 2);
        const float x = MapX(dot->m_x);
        const float y = MapY(dot->m_y);
        // A two-pixel pen over a one-pixel diagonal makes a dot.
        m_pSurface->DrawLine(x, y, x + 1.0f, y + 1.0f);
    }
    for (const auto& cross : m_crosses) {
        m_pSurface->SetPen(ArgbFromColour(cross->m_nColour), 1);
        const std::int64_t x = cross->m_x;
        const std::int64_t y = cross->m_y;
        // The arms reach two image units each way; the 64-bit sums cannot overflow before MapX and
        // MapY wrap them.
        m_pSurface->DrawLine(MapX(x - 2), MapY(y), MapX(x + 2), MapY(y));
        m_pSurface->DrawLine(MapX(x), MapY(y - 2), MapX(x), MapY(y + 2));
    }
    for (const auto& line : m_lines) {
        m_pSurface->SetPen(ArgbFromColour(line->m_nColour), 1);
        m_pSurface->DrawLine(MapX(line->m_pos[0]), MapY(line->m_pos[1]), MapX(line->m_pos[2]), MapY(line->m_pos[3]));
    }
    for (const auto& box : m_boxes)
        DrawBox(*box);
    for (const auto& text : m_texts)
        DrawText(*text);
    m_pSurface->Flush();
}

bool CDiagOverlay::LoadSettings(bool save, bool deliberate)
{
    // The settings file lives in the application's data folder.
    return LoadSettingsFile(apppaths::GetAppDataFile(kSettingsFile, false), save, deliberate);
}

bool CDiagOverlay::LoadSettingsFile(const std::string& path, bool save, bool deliberate)
{
    CIniFile ini(path);
    if (save) {
        // What the reader could not take or passed over is only in that file: the program's own saves
        // leave it, the user's OK keeps its bytes beside it first.
        if (CIniFile onDisk(path); onDisk.ReadFile() && (!onDisk.GetReadErrors().empty() || onDisk.HasHandEdits())) {
            const bool damaged = !onDisk.GetReadErrors().empty();
            // A copy that cannot be kept stops the save as well, with false.
            if (!deliberate ||
                !inidamage::KeepCopy(path, inidamage::CopySuffix(damaged)))
                return false;
        }
        // The file is written from this overlay's state: the font scale, then the names.
        ini.SetInt(kSettingsSection, "FontScale", m_nFontScale, true);
        // Plain names first, so that "XML-Tags" follows "Settings" whatever name the map met first.
        for (const auto& [name, value] : m_visibility.Entries())
            if (iniescapedname::ReadsBackAsWritten(name))
                ini.SetInt(kTagsSection, name, value, true);
        for (const auto& [name, value] : m_visibility.Entries())
            if (!iniescapedname::ReadsBackAsWritten(name))
                ini.SetInt(kEscapedTagsSection, iniescapedname::Escape(name), value, true);
        return ini.WriteFile();
    }
    // An empty path, or a file that can't be read, changes nothing and returns false.
    if (path.empty() || !ini.ReadFile())
        return false;
    // Kept so that the page can report how the file read.
    m_settingsRead = {path, ini.GetReadErrors(), inidamage::Notes(ini)};
    if (!ini.IsSectionDamaged(kSettingsSection)) {
        const int fontScale = ini.GetIntDefault(kSettingsSection, "FontScale", 0);
        // 0 also stands for a missing key, which gives 100.
        m_nFontScale = fontScale == 0 ? kDefaultFontScale : fontScale;
    }
    const bool plainWhole = !ini.IsSectionDamaged(kTagsSection);
    const bool escapedWhole = !ini.IsSectionDamaged(kEscapedTagsSection);
    const int count = (plainWhole ? LoadTags(ini, kTagsSection, false) : 0) +
        (escapedWhole ? LoadTags(ini, kEscapedTagsSection, true) : 0);
    // A damaged section may have held names: only a file read whole without any hides Info by itself.
    if (plainWhole && escapedWhole && count == 0)
        m_visibility.Set("Info", 0);
    return true;
}

int CDiagOverlay::LoadTags(CIniFile& ini, const char* section, bool escaped)
{
    const int count = ini.GetValueCount(section);
    for (int i = 0; i < count; ++i) {
        const std::string stored = ini.GetValueName(section, i);
        // Names from the escaped section are unescaped first; Set drops any that can't be stored
        // or that come past the cap.
        m_visibility.Set(escaped ? iniescapedname::Unescape(stored) : stored, ToInt(ini.GetValue(section, stored)));
    }
    // A negative count runs no loop and counts as 0.
    return std::max(count, 0);
}

void CDiagOverlay::GetItemNames(std::vector<std::string>& names) const
{
    // Appended to names in the order the names were first set.
    for (const auto& entry : m_visibility.Entries())
        names.push_back(entry.first);
}
