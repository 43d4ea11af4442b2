// Fuzz target: a diagnostic XML file of any content through the reader, the data model and the
// overlay drawing on a small image, at each image kind in turn.

#include "imagetransfer/viewer/DiagOverlay.h"
#include "imagetransfer/viewer/DiagXml.h"
#include "platform/fuzz/FuzzApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace diagxml;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzApplication<QGuiApplication>();  // the overlay's texts need fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXmlObject document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    static const CImageFormatInfo kFormats[] = {
        {ImageContainer::Jpeg, 8}, {ImageContainer::Bmp, 8}, {ImageContainer::Bmp, 32}, {ImageContainer::Png, 32}};
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (const auto& format : kFormats) {
        CDiagOverlay overlay;
        overlay.ReadElementTree(document.GetRoot(), nullptr);
        overlay.SetImageFormat(&format);
        overlay.m_fS = 0.75f;
        overlay.m_fZ = 2.0f;
        overlay.m_nDestLeft = 3;
        overlay.m_nDestTop = 2;
        overlay.m_nDestWidth = 48;
        overlay.m_nDestHeight = 48;
        overlay.m_nImageWidth = 64;
        overlay.m_nImageHeight = 64;
        QPainter painter(&image);
        CPainterSurface surface(painter);
        overlay.SetGraphics(&surface);
        overlay.Draw();
    }
    return 0;
}
