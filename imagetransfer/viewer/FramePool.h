#pragma once
// Frames for the Image View's drawings (and buffers for its decoded pictures), kept for the next one
// of the same size once nobody holds them. A 1280 x 1024 frame is 5 MB: made fresh for every picture, its pages arrived cold and zeroed
// by the kernel before the hatch and the picture overwrote them; a kept frame is warm, and what the
// last drawing left outside its picture (the hatch) need not be drawn again.
//
// A frame from the pool is written only by the drawing that took it; whoever shows it afterwards
// (the canvas, a copy for the clipboard) only reads it, or writes to a copy of its own.

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <memory>

// What a kept frame holds outside its picture, from the drawing that last wrote it.
struct CFrameMargin {
    const uchar* bits = nullptr;  // the frame memory this describes
    QRect picture;                // the hatch, untouched, lies everywhere outside this rectangle
    bool hatched = false;         // false: the margin holds something else (a fresh frame, marks)
};

class CFramePool {
public:
    struct CFrame {
        QImage image;  // its pixels what a drawing left or not set at all
        std::shared_ptr<CFrameMargin> margin;
    };

    // keep: how many idle frames wait for the next drawing (those under way and the one shown
    // come back later).
    explicit CFramePool(std::size_t keep = 4);
    ~CFramePool();
    CFramePool(const CFramePool&) = delete;
    CFramePool& operator=(const CFramePool&) = delete;

    // A frame of the size and format (32 or 8 bits a pixel): a kept one when one is idle, else a new
    // one (a null image when there is no memory for it). Frames of another size or format are let
    // go. Any thread.
    CFrame Take(const QSize& size, QImage::Format format = QImage::Format_RGB32);
    // For tests: how many frames are idle in the pool.
    std::size_t Idle() const;

private:
    struct CShared;
    struct CLoan;
    std::shared_ptr<CShared> m_shared;  // also held by every frame out, which comes back to it
};
