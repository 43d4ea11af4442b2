#pragma once
// CEditDistanceConfiguration: "Edit Distance Configurations", up to eight rows of focus and
// reading-distance settings (groups "A1" to "A8"). On the models DXQ705 and KWR755 the labels
// "<id>_R" beside the values show them converted into the device's axis system, with the unit
// in "<id>_R_L"; the conversion runs after every change of a row's focus value.

#include "pages/CDlgHandler.h"

class CEditDistanceConfiguration : public CDlgHandler {
public:
    CEditDistanceConfiguration(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                               GwCore* parent);
    ~CEditDistanceConfiguration() override;

    // Friend functions of the control views: refresh the converted labels of the whole page (the
    // widget is not used).
    static void ConvertAxesDXQ(GwView* view, GwCore* widget);
    static void ConvertAxesKWR(GwView* view, GwCore* widget);

private:
    void BindRow(int row, EwFriendViewFunc convert);
    static void ConvertAxes(GwView* view, int (*convert)(int, bool));
};
