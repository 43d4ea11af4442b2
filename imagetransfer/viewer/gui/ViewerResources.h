#pragma once
// The image pages' bitmaps, embedded in the library: the tool-bar strips, the logos, the cursors and
// the tunnel cells' placeholders, by the resource numbers the pages use.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstddef>
#include <vector>

// Registers the library's resources; safe to call more than once.
void InitViewerResources();
// A strip of 28 x 28 tiles (254 to 256, 329 to 331); empty when the resource is missing.
std::vector<QPixmap> LoadToolStrip(int id);
// A tool button's icon from the tile of two strips, shown and disabled; a missing tile is left out.
QIcon ToolStripIcon(const std::vector<QPixmap>& shown, const std::vector<QPixmap>& disabled, std::size_t tile);
// A bitmap (logos 169 and 310, placeholders 277 and 278); null when missing.
QImage LoadViewerBitmap(int id);
// Cursors 123, 124, 175, 178 and 304, with a plain cursor of the same sense when one is missing.
QCursor LoadViewerCursor(int id);
