#pragma once
// The page factory: one class per page of the device families, created in a fixed order, and the
// auto-setup result dialog created last. Each class binds its dialog's widgets in its constructor.

#include "pages/CDlgHandler.h"

class CDocumentSeam;
class EwRepository;
class GwCore;

struct PageFactoryRow {
    const char* className;
    const char* dialogName;
    CDlgHandler* (*create)(EwRepository* repository, const char* dialogName, CDocumentSeam* document,
                           GwCore* parent);
};

// The pages of the families, and after them the network controller's member page.
inline constexpr int kPageFactoryCount = 68;
extern const PageFactoryRow kPageFactory[kPageFactoryCount];

// The auto-setup result dialog ("AutoSetup_Finish"), bound and filled.
GwView* CreateAutoSetupFinish(EwRepository* repository, CDocumentSeam* document, GwCore* parent);
