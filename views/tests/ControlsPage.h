#pragma once
// The sample dialog "Controls" of the DXP73x family as a page: every widget with its control view.

#include "kit/GwCore.h"
#include "views/EwComplexListCtrl.h"
#include "views/EwGraph.h"
#include "views/EwIntArrayCont.h"
#include "views/EwRadioCont.h"
#include "views/EwScaledCtrlVw.h"
#include "views/EwScrolledTable.h"
#include "views/GwView.h"

// The sample page: one control view per widget, as the family's page classes bind them.
class ControlsPage : public GwView {
public:
    ControlsPage(GwCore* parent, EwRepository* repo) : GwView("Controls", parent, repo, nullptr)
    {
        if (!dialog())
            return;
        AddCtrlVw(new EwRadioCont(child("SZE")));
        AddCtrlVw(new EwCORadioCont(child("COaL")));
        for (const char* name : {"LKX", "LKY"})
            AddCtrlVw(new EwScaledEdtBtn(child(name), 2540.0, "1/100mm", "inch", 4, 1.0));
        AddCtrlVw(new EwIntArrayCont(child("LKL"), 2));
        AddCtrlVw(new EwDigitArrayCont(child("LTW")));
        AddCtrlVw(new EwCEeCCont(child("TFE")));
        AddCtrlVw(new EwComplexListCtrl(child("MJC"), "Issuing Agencies", 300, 3, 0, '\0'));
        AddCtrlVw(new EwComplexListCtrl(child("MOC"), "Data identifier", 300, 3, 0, 'J'));
        auto* table = new EwScrolledTable(child("TFI"));
        AddCtrlVw(table);
        GwCore* companion = child("TFI_D");
        for (int i = 0; companion && i < companion->child_count(); ++i)
            AddCtrlVw(new EwTableDescr(companion->nth_child(i), table));
        AddCtrlVw(new EwGraph(child("CURVE"), nullptr, nullptr, 1.0, 0.1, 1.0, 2.54, "mm", "inch", 2, false, false));
        for (const char* name : {"TFA", "TFT", "TFP", "TFM"})
            AddCtrlVw(new EwCtrlVw(child(name)));
        AddItems(repo);
    }
};

