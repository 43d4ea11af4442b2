#pragma once
// CSplash: the start-up picture, shown before anything else and removed by the main frame's first
// timer tick (or when the main window cannot be built). The one instance is g_pcoSplash; it is null
// whenever no splash exists.

#include "kit/GwSplash.h"
#include "kit/GwString.h"

class CSplash {
public:
    CSplash() = default;
    CSplash(const CSplash&) = delete;
    CSplash& operator=(const CSplash&) = delete;

    // Shows the bitmap "SPLASH" centred on the desktop; 0 when it cannot be loaded (no window).
    int Create();
    // Draws the line running upwards at (670, 490) of the picture.
    void SetText(const GwString& text);
    void Destroy();
    bool IsShown() const { return m_window.exists(); }
    static void CenterOnDesktop(int width, int height, int* x, int* y);
    const GwSplash& Window() const { return m_window; }

private:
    GwSplash m_window;
};

extern CSplash* g_pcoSplash;
