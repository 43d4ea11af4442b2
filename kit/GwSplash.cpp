/*
 * Shows a splash window with a picture found through the default resource manager's bitmap lookup,
 * kept on top and centred on the primary screen. Text can be painted onto the picture afterwards,
 * and the picture can be read back for its size or saved as PNG. The window exists from a
 * successful create until destroy or destruction. Without it, draw_text does nothing, width and
 * height give 0 and save gives false.
 */
#include "kit/GwSplash.h"

#include "kit/GwQt.h"
#include "kit/GwRcMgr.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>

GwSplash::GwSplash() = default;

GwSplash::~GwSplash() = default;

bool GwSplash::create(const GwString& bitmapName)
{
    // Only a widget application can show the window; otherwise create gives false.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QPixmap picture(GwToQString(gw_def_mgr()->bitmap_path(bitmapName)));
    if (picture.isNull())
        return false;
    m_pWindow = std::make_unique<QSplashScreen>(picture, Qt::WindowStaysOnTopHint);
    int x = 0;
    int y = 0;
    center_on_desktop(picture.width(), picture.height(), &x, &y);
    m_pWindow->move(x, y);
    m_pWindow->show();
    return true;
}

void GwSplash::draw_text(const GwString& text, int x, int y, int angleDegrees, int pixelHeight, const GwString& family)
{
    if (!m_pWindow)
        return;
    // The text is painted on a copy of the pixmap. The painter's scope ends before setPixmap, so
    // painting is finished first. rotate(-angle) turns positive angles counter-clockwise.
    QPixmap picture = m_pWindow->pixmap();
    {
        QPainter painter(&picture);
        QFont font(GwToQString(family));
        font.setPixelSize(pixelHeight);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.translate(x, y);
        painter.rotate(-angleDegrees);
        painter.drawText(0, 0, GwToQString(text));
    }
    m_pWindow->setPixmap(picture);
}

void GwSplash::destroy()
{
    m_pWindow.reset();
}

bool GwSplash::exists() const
{
    return m_pWindow != nullptr;
}

int GwSplash::width() const
{
    return m_pWindow ? m_pWindow->pixmap().width() : 0;
}

int GwSplash::height() const
{
    return m_pWindow ? m_pWindow->pixmap().height() : 0;
}

void GwSplash::center_on_desktop(int width, int height, int* x, int* y)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the desktop is 0x0, so x and y come out as minus half the picture's size.
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    *x = (desktop.width() - width) / 2;
    *y = (desktop.height() - height) / 2;
}

bool GwSplash::save(const GwString& pngPath) const
{
    return m_pWindow && m_pWindow->pixmap().save(GwToQString(pngPath), "PNG");
}
