#pragma once
// The image pages' bitmaps, embedded in the library: the tool-bar strips, the logos, the cursors and
// the tunnel cells' placeholders, by the resource numbers the pages use.

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <vector>

// Registers the library's resources; safe to call more than once.
void InitViewerResources();
// A strip of 28 x 28 tiles (254 to 256, 329 to 331); empty when the resource is missing.
std::vector<QPixmap> LoadToolStrip(int id);
// A bitmap (logos 169 and 310, placeholders 277 and 278); null when missing.
QImage LoadViewerBitmap(int id);
// Cursors 123, 124, 175, 178 and 304, with a plain cursor of the same sense when one is missing.
QCursor LoadViewerCursor(int id);
