#pragma once
// The diagnostic data of one image and its drawing over that image: the code outlines, code-position
// ranges and segmentation lines of the line-scan camera, and the camera's own primitives, with the
// user's visual settings (which named primitives show, how large texts are).
//
// Calling order for one image: Clear; read the XML and ReadElementTree from its root with no parent;
// SetImageFormat; set S, Z and the destination rectangle, SetGraphics, set the image size, Draw.

#include "imagetransfer/base/IniFile.h"
#include "imagetransfer/viewer/DiagRecords.h"
#include "imagetransfer/viewer/DiagSurface.h"
#include "imagetransfer/viewer/ImageFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace diagxml {
class CXmlElement;
class CXmlFile;
}  // namespace diagxml

// Names of the camera's primitives and whether they show, in the order they were first met.
class CVisibilityMap {
public:
    // Enough for every name a camera family uses; bounds what a hostile file can add.
    static constexpr std::size_t kMaxNames = 1024;

    // The value of name, or nullptr when absent.
    const int* Find(const std::string& name) const;
    // Sets or adds; false when the pair can't be stored (see IsStorable) or the map is full.
    bool Set(const std::string& name, int value);
    // A name with its value that the settings file can hold, the name as written or escaped, on a line
    // the reader takes.
    static bool IsStorable(const std::string& name, int value);

    const std::vector<std::pair<std::string, int>>& Entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, int>> m_entries;
};

class CDiagOverlay {
public:
    enum ImageKind { kKindOther = 0, kKindBitmap8 = 1, kKindBitmap32 = 2, kKindJpeg = 3, kKindTiff = 4 };

    CDiagOverlay() = default;
    CDiagOverlay(const CDiagOverlay&) = delete;
    CDiagOverlay& operator=(const CDiagOverlay&) = delete;
    // An overlay read elsewhere (on a worker) takes the place of this one, settings included.
    CDiagOverlay(CDiagOverlay&&) = default;
    CDiagOverlay& operator=(CDiagOverlay&&) = default;
    // Takes what an overlay read elsewhere drew from its XML; what this one read of the settings file
    // (the file and its damage) stays, for it is this overlay's file that the user's OK replaces.
    void TakeDrawing(CDiagOverlay&& drawn);

    void Clear();
    // Back to the state Clear leaves, the data read kept: what a drawing sets comes from the drawing.
    void ResetView();
    void ReadElementTree(const diagxml::CXmlElement& element, CDiagElement* parent);
    CDiagElement* ReadElement(const diagxml::CXmlElement& element, CDiagElement* parent);
    void SetImageFormat(const CImageFormatInfo* format);
    void ApplyScaling();
    void SetGraphics(IDiagSurface* surface);
    void Draw();
    void DrawBox(const CDiagBox& box);

    void CollectSymbols(std::vector<std::unique_ptr<CDiagSymbol>>& out) const;
    void CopyParcels(std::vector<std::unique_ptr<CDiagParcel>>& out) const;

    // "VisualSettings.ini" in the application-data folder; see LoadSettingsFile.
    bool LoadSettings(bool save, bool deliberate = false);
    // save false: reads the file; false when it can't be read, and nothing changes. Of a damaged file
    // only the sections read whole are taken, and SettingsErrors says what was not; lines of a person's
    // own cost only themselves (SettingsNotes). save true: writes the settings as a fresh file,
    // replacing the old one atomically; a damaged file, or one with such lines, is left as it is unless
    // the save is deliberate (the user's OK), which keeps its bytes beside it first.
    bool LoadSettingsFile(const std::string& path, bool save, bool deliberate = false);
    // The lines the last reading could not take, those it passed over or joined, and the file read.
    const std::vector<CIniFileError>& SettingsErrors() const { return m_settingsRead.errors; }
    const std::vector<CIniFileError>& SettingsNotes() const { return m_settingsRead.notes; }
    const std::string& SettingsPath() const { return m_settingsRead.path; }
    void GetItemNames(std::vector<std::string>& names) const;

    // Mapping of image coordinates to the surface, exposed for the tests.
    float MapX(std::int64_t x) const;
    float MapY(std::int64_t y) const;
    float MapRange(std::int32_t column) const;

    diagxml::CXmlFile* m_pXmlFile = nullptr;
    IDiagSurface* m_pSurface = nullptr;
    CVisibilityMap m_visibility;
    std::vector<std::unique_ptr<CDiagShape>> m_outlines;
    std::vector<std::unique_ptr<CDiagShape>> m_edges;  // DMxVEdge: read, never drawn
    CDiagCamera m_camera;
    std::vector<std::unique_ptr<CDiagDot>> m_dots;
    std::vector<std::unique_ptr<CDiagCross>> m_crosses;
    std::vector<std::unique_ptr<CDiagLine>> m_lines;
    std::vector<std::unique_ptr<CDiagBox>> m_boxes;
    std::vector<std::unique_ptr<CDiagText>> m_texts;
    int m_nImageKind = kKindOther;
    int m_nFontScale = 100;
    // What the last read of the settings file found; an overlay taken over keeps it whole.
    struct SettingsRead {
        std::string path;
        std::vector<CIniFileError> errors;
        std::vector<CIniFileError> notes;
    };
    SettingsRead m_settingsRead;
    std::int32_t m_nImgStartPos = 0;
    std::int32_t m_nImgStopPos = 0;
    std::uint32_t m_nSegPos1D = 0;
    std::uint32_t m_nSegPosDMx = 0;
    std::uint32_t m_nSegPosOmni = 0;
    std::int32_t m_nCP2DFirst = -1, m_nCP2DLast = -1;
    std::int32_t m_nCP1DFirst = -1, m_nCP1DLast = -1;
    std::int32_t m_nScaleVelo = 1;
    std::int32_t m_nBinShift = 0;
    std::int32_t m_nB = 1;
    std::int32_t m_nA = 0;
    std::int32_t m_nImageWidth = 0;
    std::int32_t m_nImageHeight = 0;
    std::int32_t m_nDestLeft = 0, m_nDestTop = 0, m_nDestWidth = 0, m_nDestHeight = 0;
    float m_fF = 1.0f;
    float m_fScaleBmp = 1.0f;
    float m_fS = 1.0f;
    float m_fZ = 1.0f;

private:
    template <class Record>
    void AddPrimitive(const diagxml::CXmlElement& element, std::vector<std::unique_ptr<Record>>& list);
    void AddShape(const diagxml::CXmlElement& element, int kind, std::size_t numbers, std::size_t points);
    bool ReadGeometryValue(const diagxml::CXmlElement& element);
    void DrawOutlines(int kind, std::uint32_t argb, bool lPattern);
    void DrawRange(std::int32_t first, std::int32_t last, bool codePosition1D);
    void DrawSegmentation(std::uint32_t position, std::int32_t first, std::int32_t last, IDiagSurface::DashStyle style);
    void ClampRange(std::int32_t first, std::int32_t last, float& from, float& to) const;
    void DrawText(const CDiagText& text);
    // The names of one section of the settings file into the map; the number of names it held.
    int LoadTags(CIniFile& ini, const char* section, bool escaped);
};
