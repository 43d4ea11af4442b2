#pragma once
// GwSplash: the start-up picture, a frameless window on top of the others, centred on the desktop,
// that can take a line of text drawn at an angle. It exists only with a GUI application and a
// bitmap that loads.

#include "kit/GwString.h"

#include <memory>

class QSplashScreen;

class GwSplash {
public:
    GwSplash();
    ~GwSplash();
    GwSplash(const GwSplash&) = delete;
    GwSplash& operator=(const GwSplash&) = delete;

    // Loads the named bitmap (as the resource manager finds bitmaps) and shows it centred; false
    // when there is no GUI or the bitmap cannot be loaded (no window then).
    bool create(const GwString& bitmapName);
    // Draws the text with its baseline start at (x, y) of the picture, rotated by the angle in
    // degrees counter-clockwise (90: the text runs upwards).
    void draw_text(const GwString& text, int x, int y, int angleDegrees, int pixelHeight, const GwString& family);
    void destroy();
    bool exists() const;
    int width() const;
    int height() const;
    // The top-left corner at which a rectangle of that size is centred on the desktop.
    static void center_on_desktop(int width, int height, int* x, int* y);
    // The picture as it is now shown (texts included), for tests.
    bool save(const GwString& pngPath) const;

private:
    std::unique_ptr<QSplashScreen> m_pWindow;
};
