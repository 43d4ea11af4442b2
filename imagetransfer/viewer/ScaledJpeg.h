#pragma once
// Grey JPEGs straight through libjpeg-turbo, the library behind Qt's JPEG reader too, without the
// reader's plug-in and device layers: the same pixels (the same library, the same default DCT), at
// full size or, for thumbnails, at the smallest of its M/8 scales that still covers the square. There
// the decoder skips the detail the thumbnail throws away, and nothing is scaled after the decode (the
// thumbnail takes its pixels nearest-neighbour from this image).

#include <QByteArrayView>
#include <QImage>

#include <cstdint>

class CFramePool;

// The image, or a null image when the data isn't a plain grey JPEG that the decoder reads without
// complaint (the caller then decodes it the ordinary way, with its error texts). width and height are
// the image's own, from its header; fit is the side of the square, 0 for the full size. A full-size
// image takes its memory from pool when one is given.
QImage DecodeGreyJpeg(QByteArrayView data, std::uint32_t width, std::uint32_t height, std::uint32_t fit,
                      CFramePool* pool = nullptr);
