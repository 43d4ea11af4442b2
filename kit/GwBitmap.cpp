#include "kit/GwBitmap.h"

#include "kit/GwQt.h"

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
