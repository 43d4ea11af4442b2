/*
 * Loads the image pages' pictures from the embedded Qt resources, each found by a kind and a
 * number under one resource folder. Every loader registers the resources itself, so callers need
 * no set-up call; a missing resource gives an empty strip, a null image or a plain Qt cursor.
 */
#include "imagetransfer/viewer/gui/ViewerResources.h"

#include "imagetransfer/gui/WindowUtils.h"

#include <QApplication>
#include <QPalette>

static void RegisterViewerResources()
{
    Q_INIT_RESOURCE(viewer_icons);
}

void InitViewerResources()
{
    // The static's initializer runs only on the first call, so the resources are registered once
    // however often this is called.
    static const bool done = (RegisterViewerResources(), true);
    (void)done;
}

namespace {

QString ResourcePath(const char* kind, int id)
{
    // For example, kind "strip" with id 254 gives ":/picturedrop/viewer/strip_254.png".
    return QStringLiteral(":/picturedrop/viewer/%1_%2.png").arg(QLatin1String(kind)).arg(id);
}

}  // namespace

std::vector<QPixmap> LoadToolStrip(int id)
{
    InitViewerResources();
    const QImage strip(ResourcePath("strip", id));
    if (strip.isNull())
        return {};
    return CreateImageListFromBitmap(strip, QApplication::palette().color(QPalette::Button));
}

QIcon ToolStripIcon(const std::vector<QPixmap>& shown, const std::vector<QPixmap>& disabled, std::size_t tile)
{
    QIcon icon;
    if (tile < shown.size())
        icon.addPixmap(shown[tile], QIcon::Normal);
    if (tile < disabled.size())
        icon.addPixmap(disabled[tile], QIcon::Disabled);
    return icon;
}

QImage LoadViewerBitmap(int id)
{
    InitViewerResources();
    return QImage(ResourcePath("bitmap", id));
}

QCursor LoadViewerCursor(int id)
{
    InitViewerResources();
    const QPixmap pixmap(ResourcePath("cursor", id));
    if (!pixmap.isNull())
        return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
    switch (id) {
    case 123: return QCursor(Qt::ClosedHandCursor);
    case 124: return QCursor(Qt::OpenHandCursor);
    case 178: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::CrossCursor);
    }
}
