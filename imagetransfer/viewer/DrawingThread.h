#pragma once
// The Tunnel View's drawing thread ("DrawingThread"): draws each cell's image, shrunk to fit and
// centred, with its diagnostic overlay and rotation, and hands the job back with the picture and the
// image's size. A job always comes back, also for a file that can't be decoded (placeholder 278 with
// its frame, size 0 x 0), so the view's count of jobs under way always drops.

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/HandBack.h"
#include "imagetransfer/viewer/JobThread.h"
#include "imagetransfer/viewer/TunnelCell.h"

#include "imagetransfer/viewer/ImageCodec.h"

#include <QImage>

class QPainter;

#include <functional>
#include <memory>


namespace drawingthread {
inline constexpr int kWmUser = 0x400;
inline constexpr int kDrawCell = kWmUser + 211;
inline constexpr int kCellDrawn = kWmUser + 212;
inline constexpr int kReloadSettings = kWmUser + 213;
}  // namespace drawingthread

using CellDrawn = std::function<void(std::unique_ptr<CTunnelCell>)>;

// The placeholders: 277 for a cell without an account, 278 for one still waiting for its image.
struct CCellPlaceholders {
    QImage noAccount;
    QImage waiting;
};

// Draws one job into its bitmap (steps 1 to 8); the thread and the tests call it.
// Where an image of that size goes in a cell: larger images shrink by the smaller axis ratio and are
// centred on the other axis; smaller ones are centred unscaled.
struct CCellPlacement {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    float scale = 1.0f;
};
CCellPlacement PlaceInCell(std::int32_t imageWidth, std::int32_t imageHeight, std::int32_t cellWidth, std::int32_t cellHeight);
// Draws the diagnostic overlay of the image's XML file (if it has one) over the placed image.
void DrawPlacedOverlay(QPainter& painter, const std::string& imagePath, const CDecodedImage& decoded,
                       const CCellPlacement& place, CDiagOverlay& overlay, diagxml::CXmlFile& xml);
void DrawTunnelCell(CTunnelCell& job, const CCellPlaceholders& placeholders, CDiagOverlay& overlay, diagxml::CXmlFile& xml);

struct CDrawingThreadJob {
    int message = 0;
    std::unique_ptr<CTunnelCell> cell;
    int flag = 0;
};

class CDrawingThread : public CJobThread<CDrawingThreadJob> {
public:
    // Made on the owner's thread; drawn runs there, through its event loop.
    CDrawingThread(CellDrawn drawn, CCellPlaceholders placeholders);
    ~CDrawingThread() override;

    // WM_USER+211; the cell's width and height are the cell's size. False when not running.
    bool PostDrawCell(std::unique_ptr<CTunnelCell> job);
    // WM_USER+213
    void ReloadSettings(int flag);

protected:
    void Handle(CDrawingThreadJob& job) override;

private:
    CCellPlaceholders m_placeholders;
    CDiagOverlay m_overlay;
    diagxml::CXmlFile m_xml;
    CHandBackQueue<std::unique_ptr<CTunnelCell>> m_drawn;
};
