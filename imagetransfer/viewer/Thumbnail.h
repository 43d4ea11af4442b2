#pragma once
// One square thumbnail of an image file: white, the image drawn into it nearest-neighbour (never
// enlarged), and with an overlay given, the diagnostic data of the image's XML file over it.

#include <QImage>

#include <string>

class CDiagOverlay;
namespace diagxml {
class CXmlFile;
}

// A file that cannot be read gives a plain white thumbnail; null only when no memory is left for it.
QImage MakeThumbnail(const std::string& path, int size, CDiagOverlay* overlay, diagxml::CXmlFile* xml);
