#pragma once
// The Image View's drawing thread ("ImageThread"): draws each request of the page into its off-screen
// frame (the hatch, the image at its offset and scale, the diagnostic overlay and the test-pattern
// marks) and hands the request back to the page through the page's own event loop.
//
// The page makes a request, the thread draws into it, the page deletes it: the only thing the two
// share meanwhile is the decoded image, an implicitly shared QImage the thread only reads.

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/FramePool.h"
#include "imagetransfer/viewer/GlyphCache.h"
#include "imagetransfer/viewer/HandBack.h"
#include "imagetransfer/viewer/ImageFormat.h"
#include "imagetransfer/viewer/JobThread.h"
#include "imagetransfer/viewer/ViewGeometry.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QObject;

namespace imagethread {
// The messages of the Image View and its thread (WM_USER + n), named for the traces and the tests.
inline constexpr int kWmUser = 0x400;
inline constexpr int kReloadSettings = kWmUser + 213;
inline constexpr int kDraw = kWmUser + 214;
inline constexpr int kDrawFinished = kWmUser + 215;
inline constexpr int kSetOwner = kWmUser + 216;
inline constexpr int kPrepareOverlay = kWmUser + 217;
// Status of a finished request: 0 drawn; 7 the image or its frame could not be drawn.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusInvalid = 7;
// The hatch behind the image: white diagonal crosses on the dialog grey.
inline const QColor kHatchForeground{255, 255, 255};
inline const QColor kHatchBackground{212, 208, 200};
}  // namespace imagethread

// A test-pattern mark: a colour and four corners in full-image pixels, drawn as a closed quadrilateral.
struct CPatternMark {
    std::uint32_t argb = 0xFF000000;
    std::array<CViewPoint, 4> points{};
};

struct CDrawRequest {
    static constexpr std::int32_t kNoCrop = std::numeric_limits<std::int32_t>::max();

    // The off-screen frame of the canvas's size; a null frame (no memory for it) comes back with
    // status 7.
    QImage frame;
    // What a kept frame still holds outside its picture (from CFramePool); null for a frame of
    // its own, whose every pixel is drawn.
    std::shared_ptr<CFrameMargin> frameMargin;
    QRect rect;                // the canvas rectangle the frame belongs to
    QImage image;              // shared with the page; may be null
    CImageFormatInfo format;   // what the overlay needs of the file kind
    std::int32_t crop[4] = {kNoCrop, kNoCrop, 0, 0};  // left, top, right, bottom (full-image pixels)
    bool cropApplied = false;
    std::vector<CPatternMark> marks;
    std::string imagePath;
    // The picture's diagnostic XML as the page read it, shared and never changed again; null: no
    // overlay from XML. The thread builds its overlay from it once, not at every drawing.
    std::shared_ptr<const diagxml::CXmlObject> xml;
    CViewPoint offset;
    std::int32_t displayWidth = 0, displayHeight = 0;
    float s = 1.0f, z = 1.0f;
    // Which request this is (counting up per page) and which picture of the page it draws: a result
    // is shown only while the page still shows that picture and nothing newer was shown before it.
    std::uint64_t serial = 0;
    std::uint64_t picture = 0;

    // A frame for a canvas of the size, its pixels not yet set: DrawImageRequest sets every one.
    static QImage MakeFrame(const QSize& size);
    // The frame from a pool, with what it still holds.
    void SetFrame(CFramePool::CFrame pooled)
    {
        frame = std::move(pooled.image);
        frameMargin = std::move(pooled.margin);
    }
};

// What the drawing thread keeps from one request to the next: the overlay with the settings, built
// from the last document drawn (a zoom or a scroll of the same picture draws it again as it is), and
// the texts laid out; and the overlay of the next picture, built while that picture still decodes.
struct CDrawState {
    CDiagOverlay overlay;
    std::shared_ptr<const diagxml::CXmlObject> builtFrom;  // the document the overlay holds, or null
    CDiagOverlay next;
    std::shared_ptr<const diagxml::CXmlObject> nextFrom;
    CGlyphCache glyphs;

    // After the settings changed: the overlay is built anew (which names show decides what it holds).
    void Invalidate()
    {
        builtFrom.reset();
        nextFrom.reset();
    }
};

// Builds the overlay of a document a request will bring soon, with the settings of the thread's
// overlay, so that the drawing only takes it.
void PrepareOverlay(std::shared_ptr<const diagxml::CXmlObject> document, CDrawState& state);
// Draws one request with the thread's state; gives the status.
int DrawImageRequest(CDrawRequest& request, CDrawState& state);

using DrawFinished = std::function<void(std::unique_ptr<CDrawRequest>, int status)>;

struct CImageThreadJob {
    int message = 0;
    std::unique_ptr<CDrawRequest> request;
    bool hasOwner = false;
    int flag = 0;
    std::shared_ptr<const diagxml::CXmlObject> document{};  // for kPrepareOverlay
};

class CImageThread : public CJobThread<CImageThreadJob> {
public:
    CImageThread() : CJobThread("ImageThread") {}
    ~CImageThread() override;

    // Where finished requests go (WM_USER+216): finished runs on owner's thread, through its event
    // loop. Call it on the owner's thread, once, before the first request.
    void SetOwner(QObject* owner, DrawFinished finished);
    // WM_USER+214; false when the thread isn't running (the request is then freed).
    bool PostDraw(std::unique_ptr<CDrawRequest> request);
    // WM_USER+217: build the overlay of the document ahead of the request that draws it. Any thread.
    bool PostPrepare(std::shared_ptr<const diagxml::CXmlObject> document);
    // WM_USER+213: the overlay reads the visual settings again (flag 0) or writes them (1).
    void ReloadSettings(int flag);
    // For tests: runs on the thread before each drawing (a test holds a drawing there). Any thread.
    void SetBeforeDraw(std::function<void(const CDrawRequest&)> hook);

protected:
    void Handle(CImageThreadJob& job) override;

private:
    using Finished = std::pair<std::unique_ptr<CDrawRequest>, int>;

    // Touched by the thread only.
    bool m_bHasOwner = false;
    CDrawState m_state;
    // Made on the owner's thread before the thread hears of the owner.
    std::unique_ptr<CHandBackQueue<Finished>> m_pFinished;
    std::mutex m_hookMutex;
    std::function<void(const CDrawRequest&)> m_beforeDraw;
};
