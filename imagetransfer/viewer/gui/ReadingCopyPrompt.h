#pragma once
// What Copy Files of the search and Copy Images of the tunnel share: the destination asked for, the
// readings copied there, and the count told to the user.

#include "imagetransfer/viewer/ReadingCopy.h"

#include <functional>
#include <string>

class QWidget;

struct CopiedReadings {
    int images = 0;
    int xmls = 0;
};

// Asks for a folder, starting at `lastFolder`, which then keeps the choice; `copyAll` copies the
// readings with a copier into it and counts them, and a box tells the counts. Cancelled, nothing
// is copied and `lastFolder` stays.
void CopyReadingsToChosenFolder(QWidget* parent, std::string& lastFolder,
                                const std::function<void(const CReadingCopier&, CopiedReadings&)>& copyAll);
