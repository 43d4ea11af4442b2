#include "imagetransfer/viewer/Thumbnail.h"

#include "imagetransfer/viewer/DrawingThread.h"
#include "imagetransfer/viewer/ImageCodec.h"
#include "imagetransfer/viewer/NearestScale.h"

#include <QPainter>

namespace {

// Larger images shrink by the smaller axis ratio, centred on the other axis; smaller ones are
// centred unscaled. The products are single-precision, as the ratios: 500 × 0.2f is exactly 100.
CCellPlacement PlaceInSquare(int w, int h, int size)
{
    CCellPlacement p;
    const float s = static_cast<float>(size);
    const float sx = w > size ? s / static_cast<float>(w) : 1.0f;
    const float sy = h > size ? s / static_cast<float>(h) : 1.0f;
    if (sx > sy) {
        p.scale = sy;
        p.left = static_cast<std::int32_t>((s - static_cast<float>(w) * sy) * 0.5f);
    } else if (sx < 1.0f) {
        p.scale = sx;
        p.top = static_cast<std::int32_t>((s - static_cast<float>(h) * sx) * 0.5f);
    } else {
        p.left = (size - w) / 2;
        p.top = (size - h) / 2;
    }
    p.width = static_cast<std::int32_t>(static_cast<float>(w) * p.scale);
    p.height = static_cast<std::int32_t>(static_cast<float>(h) * p.scale);
    return p;
}

}  // namespace

QImage MakeThumbnail(const std::string& path, int size, CDiagOverlay* overlay, diagxml::CXmlFile* xml)
{
    QImage thumbnail(size, size, QImage::Format_RGB32);
    if (thumbnail.isNull())
        return thumbnail;
    thumbnail.fill(Qt::white);
    CDecodeLimits limits;
    // Without an overlay, whose coordinates need the full image, a JPEG may decode at a reduced scale.
    if (!overlay)
        limits.jpegFitSquare = static_cast<std::uint32_t>(size);
    const CDecodedImage decoded = DecodeImageFile(path, limits);
    if (!decoded.IsValid())
        return thumbnail;  // an image of no pixels: nothing to draw, no overlay
    // Placed by the image's own size; a reduced decode fills the same rectangle.
    const CCellPlacement place = PlaceInSquare(decoded.fullSize.width(), decoded.fullSize.height(), size);
    DrawImageNearest(thumbnail, decoded.image, place.left, place.top, place.width, place.height);
    if (overlay && xml) {
        QPainter painter(&thumbnail);
        DrawPlacedOverlay(painter, path, decoded, place, *overlay, *xml);
    }
    return thumbnail;
}
