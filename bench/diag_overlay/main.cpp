// bench_diag_overlay [--quick]
//   1. Per image: decode a 2448 x 2048 grey JPEG with QImageReader, scale it nearest-neighbour to
//      1280 x 1024, read and draw a diagnostic XML with 2000 primitives over it; the peer is
//      tjDecompress2 of the same bytes. Target: ratio <= 1.5.
//   2. Reading a 4 MiB diagnostic document into the data model; the peer is libxml2's xmlReadMemory
//      of the same bytes. Target: ratio <= 1.0.
// Medians over the runs; --quick makes one run of each to prove the program works.

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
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

// Milliseconds of the steps of the last DrawImage: decode, scale, read, draw.
double g_steps[4];

double Lap(std::chrono::steady_clock::time_point& mark)
{
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

void DrawImage(const QByteArray& jpeg, CXmlFile& xml, CDiagOverlay& overlay)
{
    auto mark = std::chrono::steady_clock::now();
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QImage decoded = reader.read();
    g_steps[0] = Lap(mark);
    QImage view = decoded.scaled(kViewWidth, kViewHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    g_steps[1] = Lap(mark);
    overlay.Clear();
    xml.ReadAndParse();
    overlay.m_pXmlFile = &xml;
    overlay.ReadElementTree(xml.m_document.GetRoot(), nullptr);
    g_steps[2] = Lap(mark);
    const CImageFormatInfo format{ImageContainer::Jpeg, 8};
    overlay.SetImageFormat(&format);
    overlay.m_fS = static_cast<float>(kViewWidth) / kImageWidth;
    overlay.m_nDestWidth = kViewWidth;
    overlay.m_nDestHeight = kViewHeight;
    QPainter painter(&view);
    CPainterSurface surface(painter);
    overlay.SetGraphics(&surface);
    overlay.m_nImageWidth = decoded.width();
    overlay.m_nImageHeight = decoded.height();
    overlay.Draw();
    overlay.m_pSurface = nullptr;
    g_steps[3] = Lap(mark);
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
    CXmlFile xml;
    xml.m_sPath = (dir.path() + "/image/diag_1.xml").toStdString();
    CDiagOverlay overlay;
    const double ours = MedianMs(runs, [&] { DrawImage(jpegBytes, xml, overlay); });
    std::vector<unsigned char> grey(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    tjhandle handle = tjInitDecompress();
    const double peer = MedianMs(runs, [&] {
        tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), grey.data(), kImageWidth, 0,
                      kImageHeight, TJPF_GRAY, 0);
    });
    tjDestroy(handle);
    const std::size_t primitives = overlay.m_dots.size() + overlay.m_crosses.size() + overlay.m_lines.size() +
                                   overlay.m_boxes.size() + overlay.m_texts.size();
    std::printf("image: decode+scale+read+draw %.2f ms (%zu primitives), tjDecompress2 %.2f ms, ratio %.2f (target <= 1.5)\n",
                ours, primitives, peer, ours / peer);
    std::printf("  last run: decode %.2f, scale %.2f, read %.2f, draw %.2f ms\n", g_steps[0], g_steps[1], g_steps[2], g_steps[3]);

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
