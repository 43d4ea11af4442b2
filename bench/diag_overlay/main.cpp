// bench_diag_overlay [--quick]
//   1. Per image, as the Image View shows it: the decoding thread reads a 2448 x 2048 grey JPEG file
//      and decodes it through the viewer's codec into a buffer the page keeps, while a worker reads
//      the picture's diagnostic XML (2000 primitives) and builds the page's overlay and the drawing
//      thread's from it; the page takes the overlay and fills its panes; then the drawing thread's
//      work for a 1280 x 1024 canvas, in a frame the page's pool keeps (DrawImageRequest: the grey
//      picture scaled and converted in one pass, the overlay drawn over it with the texts it laid
//      out kept). The peer is tjDecompress2 of the same bytes in memory. Target: ratio <= 1.3. A
//      breakdown of one image follows, and the overlay drawn line by line (texts laid out at every
//      call) beside it.
//   2. Reading a 4 MiB diagnostic document into the data model; the peer is libxml2's xmlReadMemory
//      of the same bytes. Target: ratio <= 1.0.
// Medians over the runs; --quick makes one run of each to prove the program works.

#include "imagetransfer/viewer/DecodeThread.h"
#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageThread.h"
#include "imagetransfer/viewer/NearestScale.h"
#include "platform/testing/TestPaths.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace diagxml;

namespace {

constexpr int kImageWidth = 2448;
constexpr int kImageHeight = 2048;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;

double MedianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A grey gradient with a fixed-seed texture, compressed at the cameras' usual quality.
std::vector<unsigned char> MakeJpeg()
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    unsigned state = 12345;
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x) {
            state = state * 1103515245u + 12345u;
            pixels[static_cast<std::size_t>(y) * kImageWidth + x] =
                static_cast<unsigned char>(((x + y) / 20) % 200 + ((state >> 16) & 31));
        }
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), kImageWidth, 0, kImageHeight, TJPF_GRAY, &jpeg, &size, TJSAMP_GRAY, 85, 0);
    std::vector<unsigned char> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool Generate(const QString& dir, const std::string& options)
{
    const std::string command = std::string(SYSTEM_PYTHON) + " '" + MAKE_DIAG_XML_PY + "' --out '" + dir.toStdString() +
                                "' --seed 1 --count 1 --width 2448 --height 2048 " + options;
    return std::system(command.c_str()) == 0;
}

double ElapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

CDrawRequest MakeRequest(CDecodedImage decoded, std::shared_ptr<const CXmlObject> document, CFramePool& frames)
{
    CDrawRequest request;
    request.SetFrame(frames.Take(QSize(kViewWidth, kViewHeight)));
    request.rect = QRect(0, 0, kViewWidth, kViewHeight);
    request.image = std::move(decoded.image);
    request.format = decoded.format;
    request.imagePath = "bench.jpg";
    request.xml = std::move(document);
    request.displayWidth = kViewWidth;
    request.displayHeight = kViewHeight;
    request.s = static_cast<float>(kViewWidth) / kImageWidth;
    return request;
}

// What the Image View does for one received image, step by step as the page takes them:
// - the decoding thread reads the JPEG file and decodes it, while a worker reads and parses the XML,
//   hands the document on to the drawing thread (which builds its overlay from it meanwhile: here the
//   worker runs that build itself, as nothing else touches the drawing state then) and builds the
//   page's overlay;
// - the page takes the picture and that overlay, and fills its panes from it;
// - the drawing thread draws the request (the overlay already built).
// The steps' times in the rounds (decoding, page, drawing), for the breakdown.
struct CStepTimes {
    std::vector<double> decoding, page, drawing;
};

void ShowImage(const std::string& jpegPath, const std::string& xmlPath, CDiagOverlay& page, CDrawState& state,
               CFramePool& frames, const CDecodeLimits& limits, CStepTimes& times)
{
    auto start = std::chrono::steady_clock::now();
    CDecodeRequest decode{1, jpegPath, limits};
    decode.xmlPath = xmlPath;
    decode.visibility = page.m_visibility;
    decode.fontScale = page.m_nFontScale;
    decode.xmlRead = [&state](std::shared_ptr<const CXmlObject> document) { PrepareOverlay(std::move(document), state); };
    CDecodeResult result = DecodeForView(decode);
    if (!result.xmlFile || !result.overlay)
        std::abort();  // the bench's own files: never
    times.decoding.push_back(ElapsedMs(start));
    start = std::chrono::steady_clock::now();
    page = std::move(*result.overlay);
    std::vector<std::unique_ptr<CDiagSymbol>> symbols;
    std::vector<std::unique_ptr<CDiagParcel>> parcels;
    page.CollectSymbols(symbols);
    page.CopyParcels(parcels);
    page.SetImageFormat(&result.decoded.format);
    std::shared_ptr<const CXmlObject> document(result.xmlFile, &result.xmlFile->m_document);
    CDrawRequest request = MakeRequest(std::move(result.decoded), std::move(document), frames);
    times.page.push_back(ElapsedMs(start));
    start = std::chrono::steady_clock::now();
    DrawImageRequest(request, state);
    times.drawing.push_back(ElapsedMs(start));
}

// The steps of ShowImage one by one, and the overlay drawn per primitive for comparison.
void PrintBreakdown(const QByteArray& jpeg, const std::string& xmlPath, int runs)
{
    const CDecodedImage decoded = DecodeImageData(QByteArrayView(jpeg), CDecodeLimits{});
    QImage frame(kViewWidth, kViewHeight, QImage::Format_RGB32);
    const double scale = MedianMs(runs, [&] { DrawImageNearest(frame, decoded.image, 0, 0, kViewWidth, kViewHeight); });
    CXmlFile xml;
    xml.m_sPath = xmlPath;
    CDiagOverlay overlay;
    const double read = MedianMs(runs, [&] {
        overlay.Clear();
        xml.ReadAndParse();
        overlay.ReadElementTree(xml.m_document.GetRoot(), nullptr);
    });
    overlay.SetImageFormat(&decoded.format);
    overlay.m_fS = static_cast<float>(kViewWidth) / kImageWidth;
    overlay.m_nDestWidth = kViewWidth;
    overlay.m_nDestHeight = kViewHeight;
    overlay.m_nImageWidth = kImageWidth;
    overlay.m_nImageHeight = kImageHeight;
    CGlyphCache glyphs;
    const auto draw = [&](CPainterSurface::Batching batching) {
        return MedianMs(runs, [&] {
            QPainter painter(&frame);
            // Line by line is the old way throughout: texts laid out at every call.
            CPainterSurface surface(painter, batching, batching == CPainterSurface::kBatched ? &glyphs : nullptr);
            overlay.SetGraphics(&surface);
            overlay.Draw();
            overlay.m_pSurface = nullptr;
        });
    };
    const double batched = draw(CPainterSurface::kBatched);
    const double single = draw(CPainterSurface::kPerPrimitive);
    std::printf("  one image: scale+convert %.2f, read %.2f, draw %.2f ms (line by line %.2f ms)\n", scale, read, batched, single);
    // Where the drawing goes: the texts alone, then everything but the texts.
    std::vector<std::unique_ptr<CDiagText>> texts = std::move(overlay.m_texts);
    const double withoutTexts = draw(CPainterSurface::kBatched);
    overlay.m_texts = std::move(texts);
    std::printf("  drawing: %zu texts %.2f ms, the rest %.2f ms\n", overlay.m_texts.size(), batched - withoutTexts, withoutTexts);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = quick ? 1 : 15;
    QTemporaryDir dir;
    // The generator writes into existing folders only.
    QDir().mkpath(dir.path() + "/image");
    QDir().mkpath(dir.path() + "/large");
    if (!Generate(dir.path() + "/image", "--primitives 2000") || !Generate(dir.path() + "/large", "--primitives 0 --size 4194304")) {
        std::fprintf(stderr, "make_diag_xml.py failed\n");
        return 1;
    }

    // 1. One image as the viewer shows it.
    const std::vector<unsigned char> jpeg = MakeJpeg();
    const QByteArray jpegBytes(reinterpret_cast<const char*>(jpeg.data()), static_cast<qsizetype>(jpeg.size()));
    const std::string xmlPath = (dir.path() + "/image/diag_1.xml").toStdString();
    const std::string jpegPath = (dir.path() + "/image/bench.jpg").toStdString();
    {
        std::ofstream out(jpegPath, std::ios::binary);
        out.write(jpegBytes.constData(), jpegBytes.size());
    }
    CDiagOverlay page;  // the page's overlay, with the default settings
    CDrawState state;
    CFramePool frames;  // the page's frames, kept between drawings
    CDecodeLimits limits;  // and its buffers for the decoded pictures
    limits.pixels = std::make_shared<CFramePool>(2);
    std::vector<unsigned char> grey(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    tjhandle handle = tjInitDecompress();
    // Rounds of ours and the peer's in turn, so that a burst of load elsewhere hits both.
    std::vector<double> ours, peer, ratios;
    CStepTimes steps;
    for (int round = 0; round < runs; ++round) {
        auto start = std::chrono::steady_clock::now();
        ShowImage(jpegPath, xmlPath, page, state, frames, limits, steps);
        ours.push_back(ElapsedMs(start));
        start = std::chrono::steady_clock::now();
        tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), grey.data(), kImageWidth, 0,
                      kImageHeight, TJPF_GRAY, 0);
        peer.push_back(ElapsedMs(start));
        ratios.push_back(ours.back() / peer.back());
    }
    tjDestroy(handle);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const CDiagOverlay& overlay = state.overlay;
    const std::size_t primitives = overlay.m_dots.size() + overlay.m_crosses.size() + overlay.m_lines.size() +
                                   overlay.m_boxes.size() + overlay.m_texts.size();
    std::printf("image: decode+draw %.2f ms (%zu primitives), tjDecompress2 %.2f ms, ratio %.2f (median of rounds %.2f, target <= 1.3)\n",
                median(ours), primitives, median(peer), median(ours) / median(peer), median(ratios));
    std::printf("  in the rounds: decoding with the XML alongside %.2f, page %.2f, drawing %.2f ms\n", median(steps.decoding),
                median(steps.page), median(steps.drawing));
    const double decode = MedianMs(runs, [&] { DecodeImageData(QByteArrayView(jpegBytes), limits); });
    const double decodeFile = MedianMs(runs, [&] { DecodeForView({1, jpegPath, limits}); });
    CDrawState ahead;
    const double decodeXml = MedianMs(runs, [&] {
        CDecodeRequest request{1, jpegPath, limits};
        request.xmlPath = xmlPath;
        request.xmlRead = [&ahead](std::shared_ptr<const CXmlObject> document) { PrepareOverlay(std::move(document), ahead); };
        DecodeForView(request);
    });
    std::printf("  one image: decode %.2f ms; from the file %.2f ms, with the XML alongside %.2f ms\n", decode, decodeFile, decodeXml);
    PrintBreakdown(jpegBytes, xmlPath, runs);

    // 2. A large document into the model.
    const std::string large = ReadAll((dir.path() + "/large/diag_1.xml").toStdString());
    CXmlObject document;
    CDiagOverlay model;
    const double reading = MedianMs(runs, [&] {
        document.Parse(large.data(), large.size());
        model.Clear();
        model.ReadElementTree(document.GetRoot(), nullptr);
    });
    const double libxml = MedianMs(runs, [&] {
        xmlDocPtr doc = xmlReadMemory(large.data(), static_cast<int>(large.size()), "diag.xml", nullptr, XML_PARSE_NONET);
        xmlFreeDoc(doc);
    });
    std::printf("reading: %.1f MiB into the model %.2f ms, xmlReadMemory %.2f ms, ratio %.2f (target <= 1.0)\n",
                large.size() / 1048576.0, reading, libxml, reading / libxml);
    return 0;
}
