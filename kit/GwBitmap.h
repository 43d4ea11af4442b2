#pragma once
// GwBitmapHandle and GwBitmap: pictures handed between a plug-in and its host.
//
// A handle owns its own copy of the pixels, so a picture made by a plug-in outlives the library
// that made it (a Qt resource of a plug-in goes away with dlclose). A GwBitmap is the picture as
// the host keeps it; one made with a name is registered under that name, so a control whose
// bitmap is that name shows it.

#include "kit/GwString.h"

#include <QImage>

#include <memory>

class GwBitmapHandle {
public:
    // The null handle: no picture.
    GwBitmapHandle() = default;
    // A deep copy of the image; a null image gives the null handle.
    explicit GwBitmapHandle(const QImage& image);
    // The image of a file or a Qt resource path (":/..."); null when it cannot be read.
    static GwBitmapHandle load(const GwString& path);
    // The picture of a BMP file, whatever its name ends in; null when it is none.
    static GwBitmapHandle load_bmp(const GwString& path);

    bool isNull() const { return !m_pImage; }
    explicit operator bool() const { return !isNull(); }
    // The picture; a null QImage for the null handle.
    QImage image() const;

private:
    std::shared_ptr<const QImage> m_pImage;
};

class GwBitmap {
public:
    // The empty picture.
    GwBitmap() = default;
    // The handle's picture. The flag is kept for callers that pass one (1: the picture is the
    // caller's to keep); a non-empty name registers the picture under that name.
    GwBitmap(const GwBitmapHandle& handle, int flag, const GwString& name);

    bool isEmpty() const { return m_oImage.isNull(); }
    int width() const { return m_oImage.width(); }
    int height() const { return m_oImage.height(); }
    const GwString& name() const { return m_sName; }
    const QImage& image() const { return m_oImage; }

    // Writes the picture as a BMP file at its own size (a temporary file renamed over the name, so
    // a failed write leaves the old file); false when it cannot be written.
    bool save(const GwString& path) const;
    // The colour of the pixel at (x, y), counted from the top-left; false outside the picture.
    bool pixel_rgb(int x, int y, int* red, int* green, int* blue) const;
    // A copy stretched to width x height with smoothing; empty when the copy cannot be made.
    GwBitmap scaled(int width, int height) const;

    // The picture registered under the name; a null image when none is.
    static QImage registered(const GwString& name);
    // Forgets every registered picture (between tests).
    static void clear_registered();

private:
    QImage m_oImage;
    GwString m_sName;
};
