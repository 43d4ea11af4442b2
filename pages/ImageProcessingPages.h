#pragma once
// The code properties (image processing), object polling and scanner position pages.

#include "pages/CDlgHandler.h"

// The code properties of the camera readers: the layout follows the model, and the picture
// "PI_ILLU" shows the chosen illumination, alternating for the patterns that blink.
class CEditImageProcessing : public CDlgHandler {
public:
    CEditImageProcessing(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditImageProcessing() override;

    // A tick of the picture's timer: the next picture, and the timer started again.
    int OnChangeIllumination(GwCore* w, GwEvent* e, const GwUD& ud);

    // The picture that follows the shown one for the illumination mode at that position.
    static GwString NextIlluminationPicture(int position, const GwString& shown);

private:
    void LayOutForTwoLights(const GwString& device);
};

// The mounting position: its orientation decides the sign of the X and Y offsets.
class CEditScannerPosition : public CDlgHandler {
public:
    CEditScannerPosition(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditScannerPosition() override;

    // The widget's identifier is the orientation in degrees ("45" or "225").
    int OnOrientationChanged(GwCore* w, GwEvent* e, const GwUD& ud);
};

class CEditObjectPolling : public CDlgHandler {
public:
    CEditObjectPolling(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CEditObjectPolling() override;
};
