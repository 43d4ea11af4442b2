/*
 * Wraps the kit's splash window: creation loads the bitmap "SPLASH", text is drawn at fixed
 * coordinates in Arial, and centring is left to the kit.
 */
#include "app/CSplash.h"

#include "app/AppConstants.h"

CSplash* g_pcoSplash = nullptr;

int CSplash::Create()
{
    return m_window.create("SPLASH") ? 1 : 0;
}

void CSplash::SetText(const GwString& text)
{
    m_window.draw_text(text, app::kSplashTextX, app::kSplashTextY, app::kSplashTextAngle, app::kSplashTextHeight,
                       "Arial");
}

void CSplash::Destroy()
{
    m_window.destroy();
}

void CSplash::CenterOnDesktop(int width, int height, int* x, int* y)
{
    GwSplash::center_on_desktop(width, height, x, y);
}
