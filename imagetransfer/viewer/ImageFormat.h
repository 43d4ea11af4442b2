#pragma once
// What an image file holds: its container and the bits per pixel the file stores (not those of the
// decoded QImage, which Qt picks).

enum class ImageContainer { None, Jpeg, Bmp, Tiff, Png, Memory, Other };

struct CImageFormatInfo {
    ImageContainer container = ImageContainer::None;
    int fileBitsPerPixel = 0;
};
