#pragma once
// The Image View's decoding thread: reads and decodes the image files the page is about to show, so
// that a large picture, or tens of them a second, never hold up the window. Each request carries its
// serial and goes back with it through the owner's event loop; the page takes only the result of the
// request it still waits for and drops any other. The picture's diagnostic XML, when it is known, is
// read, parsed and built into an overlay alongside the decoding, so that it costs the picture no time.

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/HandBack.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/JobThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct CDecodeRequest {
    std::uint64_t serial = 0;
    std::string path;
    CDecodeLimits limits;
    // The picture's XML (empty: none), and the page's settings its overlay is built with.
    std::string xmlPath{};
    CVisibilityMap visibility{};
    int fontScale = 100;
    // Runs on the reading worker with the parsed document, before the overlay is built: the drawing
    // thread can build its own from it meanwhile. Any thread may run it.
    std::function<void(std::shared_ptr<const diagxml::CXmlObject>)> xmlRead{};
};

struct CDecodeResult {
    std::uint64_t serial = 0;
    std::string path;
    bool missing = false;  // no file at the path: nothing was decoded
    CDecodedImage decoded;
    // The request's XML read without an error, or null (not asked for, or it failed: read it again to
    // report); the overlay built from it with the request's settings, and those settings.
    std::string xmlPath;
    std::shared_ptr<diagxml::CXmlFile> xmlFile;
    std::unique_ptr<CDiagOverlay> overlay;
    CVisibilityMap builtWith;
    int builtFontScale = 100;
};

// Reads and decodes one file, and reads its XML on a worker meanwhile: on the thread, and on the page's
// own where it must have the picture at once.
CDecodeResult DecodeForView(const CDecodeRequest& request);

class CDecodeThread : public CJobThread<CDecodeRequest> {
public:
    using Finished = std::function<void(CDecodeResult)>;

    // Make it on the owner's thread: finished runs there, through its event loop. Starts the thread.
    explicit CDecodeThread(Finished finished);
    ~CDecodeThread() override;

    // False when the thread isn't running (nothing will come back).
    bool PostDecode(CDecodeRequest request) { return Post(std::move(request)); }
    // For tests: runs on the thread before each decoding (a test holds one there). Any thread.
    void SetBeforeDecode(std::function<void(const CDecodeRequest&)> hook);

protected:
    void Handle(CDecodeRequest& request) override;

private:
    // Made before the thread starts; the thread only pushes into it.
    std::unique_ptr<CHandBackQueue<CDecodeResult>> m_pFinished;
    std::mutex m_hookMutex;
    std::function<void(const CDecodeRequest&)> m_beforeDecode;
};
