#pragma once
// For the fuzz targets of readers that show message boxes: the kit's test driver records each box
// and answers it without building its window, which would cost more than the reading itself. Set
// up once per process. Include this header from the one source file of a fuzz target only.
//
//   FuzzDriveBoxes();   // first thing in LLVMFuzzerTestOneInput

#include "kit/GwTest.h"
#include "platform/fuzz/FuzzApplication.h"

#include <QApplication>

inline void FuzzDriveBoxes()
{
    static const bool driven = [] {
        FuzzApplication<QApplication>();
        GwTest::enable();
        GwTest::set_boxes_unbuilt(true);
        return true;
    }();
    (void)driven;
}
