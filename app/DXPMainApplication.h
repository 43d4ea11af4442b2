#pragma once
// DXPMainApplication: the main program's one application object, theApp. The views of the library
// ask it for the callback that opens their context pop-up.

#include "core/DXPApplication.h"

class DXPMainApplication : public DXPApplication {
public:
    DXPMainApplication() = default;

protected:
    DXPPopupCallback GetOpenPopupCallback() override;
};

extern DXPMainApplication theApp;
