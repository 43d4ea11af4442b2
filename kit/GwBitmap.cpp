/*
 * Handles share one immutable deep copy of an image among all their copies. A bitmap holds a
 * QImage and can register it by name in a process-wide map guarded by a mutex. Saving writes BMP
 * through a save file that replaces the target only after a complete write.
 */
#include "kit/GwBitmap.h"

#include "kit/GwQt.h"

#include <QImageWriter>
#include <QSaveFile>

#include <map>
#include <mutex>

namespace {

// Pictures registered by name; only the GUI thread registers, but the lock keeps a stray caller safe.
std::mutex g_registryLock;
std::map<GwString, QImage>& registry()
{
    static std::map<GwString, QImage> pictures;
    return pictures;
}

}  // namespace

GwBitmapHandle::GwBitmapHandle(const QImage& image)
{
    if (!image.isNull())
        m_pImage = std::make_shared<const QImage>(image.copy());  // copy(): our own pixels
}

GwBitmapHandle GwBitmapHandle::load(const GwString& path)
{
    QImage image;
    if (!image.load(GwToQString(path)))
        return {};
    return GwBitmapHandle(image);
}

GwBitmapHandle GwBitmapHandle::load_bmp(const GwString& path)
{
    QImage image;
    if (!image.load(GwToQString(path), "BMP"))
        return {};
    return GwBitmapHandle(image);
}

QImage GwBitmapHandle::image() const
{
    return m_pImage ? *m_pImage : QImage();
}

GwBitmap::GwBitmap(const GwBitmapHandle& handle, int /*flag*/, const GwString& name)
    : m_oImage(handle.image()), m_sName(name)
{
    if (m_oImage.isNull() || name.isEmpty())
        return;
    std::lock_guard lock(g_registryLock);
    // A second picture under the same name replaces the first; the map keeps its own QImage, so
    // the picture stays after this GwBitmap goes.
    registry()[name] = m_oImage;
}

QImage GwBitmap::registered(const GwString& name)
{
    std::lock_guard lock(g_registryLock);
    auto it = registry().find(name);
    return it == registry().end() ? QImage() : it->second;
}

void GwBitmap::clear_registered()
{
    std::lock_guard lock(g_registryLock);
    registry().clear();
}

bool GwBitmap::save(const GwString& path) const
{
    if (m_oImage.isNull() || path.isEmpty())
        return false;
    QSaveFile file(GwToQString(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "BMP");
    // After cancelWriting, commit is never reached and the target file is not replaced, so any old
    // file survives.
    if (!writer.write(m_oImage)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool GwBitmap::pixel_rgb(int x, int y, int* red, int* green, int* blue) const
{
    // valid() checks both coordinates against the bounds; on false the three outputs are left
    // untouched.
    if (!m_oImage.valid(x, y))
        return false;
    // The alpha part of the pixel is dropped; only red, green and blue are handed back.
    const QRgb rgb = m_oImage.pixel(x, y);
    *red = qRed(rgb);
    *green = qGreen(rgb);
    *blue = qBlue(rgb);
    return true;
}

GwBitmap GwBitmap::scaled(int width, int height) const
{
    // The copy carries no name and is never registered.
    GwBitmap copy;
    if (m_oImage.isNull() || width < 1 || height < 1)
        return copy;
    // IgnoreAspectRatio gives exactly width x height even when the aspect changes.
    copy.m_oImage = m_oImage.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return copy;
}
