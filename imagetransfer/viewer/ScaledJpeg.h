#pragma once
// Thumbnails of grey JPEGs, decoded at the smallest of libjpeg-turbo's M/8 scales that still covers
// the square: the decoder skips the detail the thumbnail throws away, and nothing is scaled after the
// decode (the thumbnail takes its pixels nearest-neighbour from this image).

#include <QByteArrayView>
#include <QImage>

#include <cstdint>

// The image at reduced scale, or a null image when the data isn't a plain grey JPEG that the decoder
// reads without complaint (the caller then decodes it the ordinary way, with its error texts).
// width and height are the image's own, from its header; fit is the side of the square.
QImage DecodeScaledGreyJpeg(QByteArrayView data, std::uint32_t width, std::uint32_t height, std::uint32_t fit);
