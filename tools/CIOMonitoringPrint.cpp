// The I/O monitoring window's print-out: the frozen chart's shape area on one page, with the
// record at the top of the lists, the selected telegram lines and the cursor measurement.

#include "tools/CIOMonitoring.h"

#include "kit/GwCore.h"
#include "kit/GwPrinterDCEx.h"
#include "kit/GwShape.h"

#include <vector>

namespace {

constexpr const char* kPrintJob = "Print Graph";

}  // namespace

// The print dialog runs before the lock; each early return undoes only what was already started:
// the page, then the document, then the lock.
int CIOMonitoring::OnPrint(GwCore*, GwEvent*, const GwUD&)
{
    GwPrinterDCEx& dc = *m_pcoPrinter;
    // A cancelled dialog leaves no printer, and the job does not start.
    const bool chosen = dc.print_dialog(nullptr);
    if (!dc.lock())
        return 1;
    if (!chosen || !dc.start_doc(kPrintJob)) {
        dc.unlock();
        return 1;
    }
    if (!dc.start_page()) {
        dc.end_doc();
        dc.unlock();
        return 1;
    }
    // The top lines of the increment and time lists are the record that a left click brought
    // there.
    auto firstVisible = [](GwCore* list) {
        return list && list->item_count() > 0 ? list->item_text(list->first_item()) : GwString();
    };
    auto textOf = [](GwCore* field) { return field ? field->text() : GwString(); };
    auto selected = [](GwCore* list) {
        const int i = list ? list->selected_item() : -1;
        return i >= 0 ? list->item_text(i) : GwString();
    };
    // Each rectangle is in the shape area's coordinates, so each text prints together with the
    // chart below the curves.
    const std::vector<std::pair<GwRectangle, GwString>> texts = {
        {{4, 364, 20, 50}, firstVisible(m_pcoIncrementList)},
        {{4, 385, 20, 50}, firstVisible(m_pcoTimeList)},
        {{4, 435, 20, 216}, "Receive: " + selected(m_pcoInputList)},
        {{220, 435, 20, 414}, "Transmit: " + selected(m_pcoOutputList)},
        {{100, 400, 20, 50}, "INCREMENT 1:"},
        {{100, 415, 20, 50}, textOf(m_pcoInc1)},
        {{180, 400, 20, 50}, "INCREMENT 2:"},
        {{180, 415, 20, 50}, textOf(m_pcoInc2)},
        {{260, 400, 20, 50}, "DELTA INC:"},
        {{260, 415, 20, 50}, textOf(m_pcoDeltaInc)},
        {{340, 400, 20, 50}, "TIME 1:"},
        {{340, 415, 20, 50}, textOf(m_pcoTime1)},
        {{420, 400, 20, 50}, "TIME 2:"},
        {{420, 415, 20, 50}, textOf(m_pcoTime2)},
        {{500, 400, 20, 50}, "DELTA TIME:"},
        {{500, 415, 20, 50}, textOf(m_pcoDeltaTime)},
    };
    // Temporary text shapes are created, filled and shown so the area prints them, and are deleted
    // once the page is done.
    std::vector<GwCore*> shapes;
    if (m_pcoShapeArea) {
        for (size_t i = 0; i < texts.size(); ++i)
            shapes.push_back(m_pcoShapeArea->create_text(
                "PRINT_TEXT_" + GwString::number(static_cast<long long>(i + 1)), texts[i].first));
        for (size_t i = 0; i < texts.size(); ++i)
            shapes[i]->set_text(texts[i].second);
        for (GwCore* shape : shapes)
            shape->show();
        const GwRectangle area = m_pcoShapeArea->rectangle();
        // Prints the whole area from its own origin, whatever its place in the window.
        m_pcoShapeArea->print(dc, GwRectangle{0, 0, area.width, area.height});
    }
    dc.end_page();
    for (GwCore* shape : shapes)
        delete shape;
    dc.end_doc();
    dc.unlock();
    return 1;
}
