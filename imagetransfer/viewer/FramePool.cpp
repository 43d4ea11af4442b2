#include "imagetransfer/viewer/FramePool.h"

#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

struct CBuffer {
    std::unique_ptr<uchar[]> pixels;
    QSize size;
    QImage::Format format = QImage::Format_RGB32;
    std::shared_ptr<CFrameMargin> margin;
};

}  // namespace

struct CFramePool::CShared {
    std::size_t keep = 0;
    mutable std::mutex mutex;
    QSize size;  // the size and format of the frames kept
    QImage::Format format = QImage::Format_RGB32;
    std::vector<CBuffer> idle;

    // Back from the last image that used it (any thread): kept while of the current size and room.
    void Give(CBuffer buffer)
    {
        std::unique_lock lock(mutex);
        if (buffer.size == size && buffer.format == format && idle.size() < keep)
            idle.push_back(std::move(buffer));
        lock.unlock();
        // A buffer not kept is freed here, outside the lock.
    }
};

// What a frame's image carries to bring its memory back when the last copy of it goes.
struct CFramePool::CLoan {
    std::shared_ptr<CShared> pool;
    CBuffer buffer;
};

CFramePool::CFramePool(std::size_t keep) : m_shared(std::make_shared<CShared>())
{
    m_shared->keep = keep;
}

CFramePool::~CFramePool()
{
    // Frames still out come back to the shared part and are freed with it.
    std::lock_guard lock(m_shared->mutex);
    m_shared->keep = 0;
    m_shared->idle.clear();
}

CFramePool::CFrame CFramePool::Take(const QSize& size, QImage::Format format)
{
    if (size.isEmpty() || (format != QImage::Format_RGB32 && format != QImage::Format_Grayscale8))
        return {};
    // Rows start on 32-bit boundaries, as QImage lays its own out.
    const int depth = format == QImage::Format_RGB32 ? 32 : 8;
    const qsizetype bytesPerLine = ((static_cast<qsizetype>(size.width()) * depth + 31) / 32) * 4;
    CBuffer buffer;
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->size != size || m_shared->format != format) {
            m_shared->idle.clear();
            m_shared->size = size;
            m_shared->format = format;
        }
        if (!m_shared->idle.empty()) {
            buffer = std::move(m_shared->idle.back());
            m_shared->idle.pop_back();
        }
    }
    if (!buffer.pixels) {
        const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
        buffer.pixels.reset(new (std::nothrow) uchar[bytes]);
        if (!buffer.pixels)
            return {};
        buffer.size = size;
        buffer.format = format;
        buffer.margin = std::make_shared<CFrameMargin>();
        buffer.margin->bits = buffer.pixels.get();
    }
    uchar* pixels = buffer.pixels.get();
    std::shared_ptr<CFrameMargin> margin = buffer.margin;
    auto loan = std::make_unique<CLoan>(CLoan{m_shared, std::move(buffer)});
    const auto giveBack = [](void* info) {
        std::unique_ptr<CLoan> back(static_cast<CLoan*>(info));
        back->pool->Give(std::move(back->buffer));
    };
    QImage image(pixels, size.width(), size.height(), bytesPerLine, format, giveBack, loan.get());
    if (image.isNull())
        return {};  // the loan frees the buffer
    loan.release();  // the image owns it now, and calls giveBack once its last copy goes
    return {std::move(image), std::move(margin)};
}

std::size_t CFramePool::Idle() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->idle.size();
}
