// picturedrop-render: draws an image with the diagnostic XML its camera sent into a PNG, the way the
// viewer pages draw it.
//   picturedrop-render <image> [<xml>] <out.png> [<xml> <out.png>...] [--scale S] [--settings ini]

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/ImageVariants.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace diagxml;

namespace {

// Upper bound for --scale, checked in main together with scale > 0.
constexpr double kMaxScale = 16.0;
// 2^28 = 268,435,456 pixels; at the 4 bytes per pixel of Format_ARGB32_Premultiplied that is a 1
// GiB canvas at most.
constexpr qint64 kMaxOutputPixels = qint64{1} << 28;

// Returns 2 so that main can return it directly as the exit code for bad arguments.
int Usage()
{
    std::fprintf(stderr, "usage: picturedrop-render <image> [<xml>] <out.png> [<xml> <out.png>...] [--scale S] "
                         "[--settings ini]\n");
    return 2;
}

// Draws the image, with the overlay of the XML when one is named, into a PNG; 0 when written.
int Render(const CDecodedImage& decoded, const std::string& imagePath, const std::string& xmlPath,
           const std::string& outPath, double scale, const std::string& settings)
{
    // Rounded to the nearest pixel: a 640-wide image at scale 1.5 gives 960, while a 3-wide image
    // at 0.1 gives lround(0.3) = 0, which the next check rejects.
    const int width = static_cast<int>(std::lround(decoded.image.width() * scale));
    const int height = static_cast<int>(std::lround(decoded.image.height() * scale));
    // The product is taken in qint64 so it cannot overflow int: 16 times a 5000 x 5000 image is
    // 80000 x 80000 = 6.4e9 pixels, far past 2^28 and past int range.
    if (width < 1 || height < 1 || qint64{width} * height > kMaxOutputPixels) {
        std::fprintf(stderr, "output size %d x %d out of range\n", width, height);
        return 1;
    }

    CDiagOverlay overlay;
    // The settings file is read again on every call, since main may call Render once per pair.
    if (!settings.empty() && !overlay.LoadSettingsFile(settings, false)) {
        std::fprintf(stderr, "cannot read %s\n", settings.c_str());
        return 1;
    }
    overlay.Clear();
    CXmlFile xml;
    bool drawOverlay = false;
    if (!xmlPath.empty()) {
        xml.m_sPath = xmlPath;
        // A parse that reports success but still leaves an error text also counts as a failure,
        // and in both cases that text is printed.
        if (!xml.ReadAndParse() || !xml.GetLastError().empty()) {
            std::fprintf(stderr, "%s\n", xml.GetLastError().c_str());
            return 1;
        }
        // A truncated tree is only a warning; the overlay is still drawn from what was read.
        if (xml.IsTruncated())
            std::fprintf(stderr, "%s: too deep or too many elements, drawn as far as read\n", xmlPath.c_str());
        // The overlay keeps a pointer to this local xml, so it is only valid inside this call.
        overlay.m_pXmlFile = &xml;
        overlay.ReadElementTree(xml.m_document.GetRoot(), nullptr);
        drawOverlay = true;
    }
    overlay.SetImageFormat(&decoded.format);
    // A zero return from SetOverlayVariantScale drops the overlay, but the image is still drawn
    // and saved.
    if (drawOverlay)
        drawOverlay = SetOverlayVariantScale(overlay, imagePath) != 0;

    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // The decoded image is stretched to fill the scaled canvas.
    painter.drawImage(QRect(0, 0, width, height), decoded.image);
    if (drawOverlay) {
        overlay.m_fS = static_cast<float>(scale);
        overlay.m_fZ = 1.0f;
        // The destination rectangle is the whole canvas, starting at the origin.
        overlay.m_nDestLeft = 0;
        overlay.m_nDestTop = 0;
        overlay.m_nDestWidth = width;
        overlay.m_nDestHeight = height;
        CPainterSurface surface(painter);
        overlay.SetGraphics(&surface);
        // The overlay is given the unscaled image size, while the destination above uses the
        // scaled size.
        overlay.m_nImageWidth = decoded.image.width();
        overlay.m_nImageHeight = decoded.image.height();
        overlay.Draw();
        // The surface is destroyed at the end of this block, so the overlay's pointer to it is
        // cleared first.
        overlay.m_pSurface = nullptr;
    }
    // The painter is ended before the canvas is saved, so no painting is still active on the
    // image.
    painter.end();
    std::string error;
    if (!SaveImagePng(canvas, outPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the tool runs without a display; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<std::string> files;
    double scale = 1.0;
    std::string settings;
    // --scale and --settings take the next argument. Given last with no value, either one falls
    // through to the '-' check and prints usage. A non-numeric scale becomes 0 through atof and is
    // rejected below.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--scale" && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (arg == "--settings" && i + 1 < argc)
            settings = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            files.push_back(arg);
    }
    // The image and its PNG, or the image and pairs of an XML and its PNG.
    const bool plain = files.size() == 2;
    // Two files mean the image and its PNG; an odd count of three or more means the image followed
    // by XML/PNG pairs, so four files are rejected. Writing !(scale > 0.0) also rejects NaN.
    if (!(plain || (files.size() >= 3 && files.size() % 2 == 1)) || !(scale > 0.0 && scale <= kMaxScale))
        return Usage();
    const std::string& imagePath = files.front();
    // The image is decoded once and shared by every pair.
    const CDecodedImage decoded = DecodeImageFile(imagePath, CDecodeLimits{});
    if (!decoded.IsValid()) {
        std::fprintf(stderr, "%s\n", decoded.error.c_str());
        return 1;
    }
    if (plain)
        return Render(decoded, imagePath, "", files[1], scale, settings);
    // Stops at the first pair that fails; PNGs written for earlier pairs stay on disk.
    for (std::size_t i = 1; i + 1 < files.size(); i += 2)
        if (const int code = Render(decoded, imagePath, files[i], files[i + 1], scale, settings); code != 0)
            return code;
    return 0;
}
